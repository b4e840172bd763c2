// The runtime's log: levels, entries, and the sinks every entry fans out to.
#pragma once

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

// "info" or "error": the word that starts each written line.
std::string_view logLevelName(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;  // as given, newlines included
};

class LogSink {
 public:
  virtual ~LogSink();
  virtual void write(const LogEntry& entry) = 0;
};

// Fans each entry out to its sinks in the order they were added. With no sinks
// a write costs nothing. Not thread-safe; a sink must not add or remove sinks
// from inside write().
class Log {
 public:
  void info(std::string_view text);
  void error(std::string_view text);
  void write(LogLevel level, std::string_view text);

  void addSink(std::shared_ptr<LogSink> sink);
  // Removes that sink (every time it was added); unknown sinks are ignored.
  void removeSink(const LogSink* sink);
  void clearSinks();

 private:
  std::vector<std::shared_ptr<LogSink>> m_sinks;
};

// Writes "info text" / "error text" lines to a C stream it does not own (e.g.
// stderr), flushing each one. A null stream writes nothing.
class StreamLogSink : public LogSink {
 public:
  explicit StreamLogSink(std::FILE* stream);
  void write(const LogEntry& entry) override;

 private:
  std::FILE* m_stream = nullptr;
};

// Truncates the file at `path` and writes one "level text" line per entry,
// flushed at once so that a crash loses nothing. When the file cannot be
// opened, entries are dropped.
class FileLogSink : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  bool isOpen() const;
  void write(const LogEntry& entry) override;

 private:
  std::ofstream m_file;
};

// Keeps every entry in memory, for tests that check what was logged.
class LogRecorder : public LogSink {
 public:
  void write(const LogEntry& entry) override;

  const std::vector<LogEntry>& entries() const;
  // Whether / how many entries of `level` have `text` somewhere in their text
  // (a substring match, so tests need not repeat whole messages).
  bool contains(LogLevel level, std::string_view text) const;
  std::size_t count(LogLevel level, std::string_view text) const;
  void clear();

 private:
  std::vector<LogEntry> m_entries;
};

}  // namespace platform
