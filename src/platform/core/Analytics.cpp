// Analytics fan-out, the in-memory recorder and the JSON-lines file sink.
#include "platform/core/Analytics.hpp"

#include "platform/math/FloatText.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The float's shortest round-trip decimal, read back as the double nearest to
// that decimal, so the JSON writer prints 0.03f as 0.03 rather than as the
// float's exact binary value 0.029999999329447746.
nlohmann::ordered_json floatNumber(float value) {
  if (!std::isfinite(value)) return nullptr;
  return shortestDouble(value);
}

nlohmann::ordered_json toJson(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
          return floatNumber(v);
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

std::string analyticsJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const AnalyticsParam& param : event.params) params[param.key] = toJson(param.value);
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["name"] = event.name;
  line["params"] = std::move(params);
  // Invalid UTF-8 in a name or string is replaced rather than thrown about.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

AnalyticsSink::~AnalyticsSink() = default;

void Analytics::customEvent(std::string name, std::vector<AnalyticsParam> params) {
  if (m_sinks.empty()) return;
  const AnalyticsEvent event{std::move(name), std::move(params)};
  for (const auto& sink : m_sinks) {
    try {
      sink->send(event);
    } catch (...) {
      // Analytics must never disturb the game: a failing sink just misses the event.
    }
  }
}

void Analytics::addSink(std::shared_ptr<AnalyticsSink> sink) {
  if (sink) m_sinks.push_back(std::move(sink));
}

void Analytics::clearSinks() { m_sinks.clear(); }

void AnalyticsRecorder::send(const AnalyticsEvent& event) { m_events.push_back(event); }

const std::vector<AnalyticsEvent>& AnalyticsRecorder::events() const { return m_events; }

std::vector<std::string> AnalyticsRecorder::names() const {
  std::vector<std::string> names;
  names.reserve(m_events.size());
  for (const AnalyticsEvent& event : m_events) names.push_back(event.name);
  return names;
}

void AnalyticsRecorder::clear() { m_events.clear(); }

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::string path, Log* log) : m_path(std::move(path)), m_log(log) {}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
  if (m_fd >= 0) ::close(m_fd);
}

void JsonLinesAnalyticsSink::stop(const std::string& problem) {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_stopped = true;
  if (m_log) m_log->info("analytics: " + m_path + ": " + problem + "; usage events are not recorded");
}

void JsonLinesAnalyticsSink::open() {
  if (m_path.empty()) {
    m_stopped = true;  // no home to keep the file in: nothing to say
    return;
  }
  std::error_code ignored;
  const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  struct stat status {};
  if (::stat(m_path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return stop("not a regular file");
  // O_NONBLOCK and the second look: something put there since the first look
  // is still refused, and a FIFO nobody reads fails at once instead of waiting.
  m_fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (m_fd < 0) return stop(std::strerror(errno));
  if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) return stop("not a regular file");
  // Writes to a regular file never block; the flag is dropped to keep them whole.
  ::fcntl(m_fd, F_SETFL, O_APPEND);
}

void JsonLinesAnalyticsSink::send(const AnalyticsEvent& event) {
  if (m_stopped) return;
  if (m_fd < 0) {
    open();
    if (m_stopped) return;
  }
  const std::string line = analyticsJsonLine(event) + '\n';
  const off_t before = ::lseek(m_fd, 0, SEEK_END);
  const ssize_t written = ::write(m_fd, line.data(), line.size());
  if (written == static_cast<ssize_t>(line.size())) return;
  std::string problem = "cannot write (" + std::string(written < 0 ? std::strerror(errno) : "the disk is full") + ")";
  // Cut off the part of the record that did get written.
  if (written > 0 && (before < 0 || ::ftruncate(m_fd, before) != 0)) problem += ", a part of a record is left";
  stop(problem);
}

std::string defaultAnalyticsPath() {
  const char* stateHome = std::getenv("XDG_STATE_HOME");
  if (stateHome && *stateHome) return std::string(stateHome) + "/accretion/analytics.jsonl";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/state/accretion/analytics.jsonl";
  return {};
}

}  // namespace platform
