// Fire-and-forget analytics events, their sinks, and the local JSON-lines file sink.
#pragma once

#include "platform/core/Log.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Write floats with an `f` ({"Speed", 2.5f}): a double literal narrows to no
// alternative and does not compile.
using AnalyticsValue = std::variant<std::string, float, int32_t, bool>;

struct AnalyticsParam {
  std::string key;
  AnalyticsValue value;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParam> params;  // in the order added
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink();
  virtual void send(const AnalyticsEvent& event) = 0;
};

// Hands each event to every sink in the order added. Nothing comes back to the
// caller: a sink that throws is skipped and the others still get the event.
class Analytics {
 public:
  void customEvent(std::string name, std::vector<AnalyticsParam> params = {});
  void addSink(std::shared_ptr<AnalyticsSink> sink);
  void clearSinks();

 private:
  std::vector<std::shared_ptr<AnalyticsSink>> m_sinks;
};

// Keeps every event in memory, for tests.
class AnalyticsRecorder : public AnalyticsSink {
 public:
  void send(const AnalyticsEvent& event) override;
  const std::vector<AnalyticsEvent>& events() const;
  // The events' names, oldest first.
  std::vector<std::string> names() const;
  void clear();

 private:
  std::vector<AnalyticsEvent> m_events;
};

// One event as one line of JSON, without the line end:
//   {"name":"CreateObject","params":{"Mass":250,"Is Solar System":false}}
// Keys keep their order; floats are written with the shortest text that reads
// back as the same float (0.03f as 0.03), non-finite ones as null.
std::string analyticsJsonLine(const AnalyticsEvent& event);

// Appends one analyticsJsonLine per event to `path`. The file and its parent
// directories are created at the first event. The file is opened without
// blocking and kept only when it is a regular file (a FIFO would stall the
// game at its first event). Each record goes out in one write; a write that
// fails or lands short is cut back off the file, so a reader never sees part
// of a record. Any of these failures turns the sink off with one line in `log`
// (when given) and the game goes on without analytics.
class JsonLinesAnalyticsSink : public AnalyticsSink {
 public:
  explicit JsonLinesAnalyticsSink(std::string path, Log* log = nullptr);
  ~JsonLinesAnalyticsSink() override;
  JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
  JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;

  void send(const AnalyticsEvent& event) override;

 private:
  void open();
  void stop(const std::string& problem);

  std::string m_path;
  Log* m_log = nullptr;
  int m_fd = -1;
  bool m_stopped = false;
};

// The JSON-lines file of this user: $XDG_STATE_HOME/accretion/analytics.jsonl,
// else $HOME/.local/state/accretion/analytics.jsonl, else "" (no home known).
std::string defaultAnalyticsPath();

}  // namespace platform
