// Log fan-out and the stream, file and in-memory sinks.
#include "platform/core/Log.hpp"

#include <algorithm>

namespace platform {

// Passes each log entry to the registered sinks, which write it to a C stream, write it to a file
// or keep it in memory. info and error both go through Log::write, which builds one entry and
// hands it to each sink in turn. The stream and file sinks start their lines with the level word
// from here.
std::string_view logLevelName(LogLevel level) {
  return level == LogLevel::Error ? "error" : "info";
}

LogSink::~LogSink() = default;

void Log::info(std::string_view text) { write(LogLevel::Info, text); }

void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
  // Leaves before the text is copied into an entry.
  if (m_sinks.empty()) return;
  const LogEntry entry{level, std::string(text)};
  for (const auto& sink : m_sinks) sink->write(entry);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
  // Null sinks are dropped here because write() calls through each pointer unchecked.
  if (sink) m_sinks.push_back(std::move(sink));
}

void Log::removeSink(const LogSink* sink) {
  // Compares addresses only; a removed sink lives on while someone else shares it.
  std::erase_if(m_sinks, [sink](const auto& held) { return held.get() == sink; });
}

void Log::clearSinks() { m_sinks.clear(); }

StreamLogSink::StreamLogSink(std::FILE* stream) : m_stream(stream) {}

void StreamLogSink::write(const LogEntry& entry) {
  if (!m_stream) return;
  const std::string_view name = logLevelName(entry.level);
  // Written by length, since a string_view need not end in a null character.
  std::fwrite(name.data(), 1, name.size(), m_stream);
  std::fputc(' ', m_stream);
  std::fwrite(entry.text.data(), 1, entry.text.size(), m_stream);
  std::fputc('\n', m_stream);
  std::fflush(m_stream);
}

FileLogSink::FileLogSink(const std::string& path) : m_file(path, std::ios::out | std::ios::trunc) {}

bool FileLogSink::isOpen() const { return m_file.is_open(); }

void FileLogSink::write(const LogEntry& entry) {
  if (!m_file.is_open()) return;
  m_file << logLevelName(entry.level) << ' ' << entry.text << '\n';
  m_file.flush();
}

void LogRecorder::write(const LogEntry& entry) { m_entries.push_back(entry); }

const std::vector<LogEntry>& LogRecorder::entries() const { return m_entries; }

bool LogRecorder::contains(LogLevel level, std::string_view text) const { return count(level, text) > 0; }

// Counts entries, not occurrences: an entry "grid grid" counts once for "grid". An empty text
// matches every entry of the level.
std::size_t LogRecorder::count(LogLevel level, std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const LogEntry& entry) {
    return entry.level == level && entry.text.find(text) != std::string::npos;
  }));
}

void LogRecorder::clear() { m_entries.clear(); }

}  // namespace platform
