// Tests of the log's fan-out and of its stream, file and in-memory sinks.
#include "platform/core/Log.hpp"

#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

// Records "<tag>:<level>:<text>" into a shared list, to see the order across sinks.
class TaggedSink : public LogSink {
 public:
  // The list is held by reference and must outlive the sink. Sinks that are given the same list
  // show their relative order in it.
  TaggedSink(std::string tag, std::vector<std::string>& out) : m_tag(std::move(tag)), m_out(out) {}
  void write(const LogEntry& entry) override {
    m_out.push_back(m_tag + ":" + std::string(logLevelName(entry.level)) + ":" + entry.text);
  }

 private:
  std::string m_tag;
  std::vector<std::string>& m_out;
};

using testing_support::readFile;
using testing_support::ScratchDir;

TEST(LogTest, LevelNames) {
  EXPECT_EQ(logLevelName(LogLevel::Info), "info");
  EXPECT_EQ(logLevelName(LogLevel::Error), "error");
}

// Each entry goes through the sinks in turn before the next entry is written, so the result
// alternates between a and b.
TEST(LogTest, WritesReachEverySinkInTheOrderAdded) {
  std::vector<std::string> seen;
  Log log;
  log.addSink(std::make_shared<TaggedSink>("a", seen));
  log.addSink(nullptr);  // ignored
  log.addSink(std::make_shared<TaggedSink>("b", seen));

  log.info("hello");
  log.error("bad");
  // A line break does not split an entry: both sinks get the text whole, in one call.
  log.write(LogLevel::Info, "two\nlines");

  EXPECT_EQ(seen, (std::vector<std::string>{"a:info:hello", "b:info:hello", "a:error:bad", "b:error:bad",
                                            "a:info:two\nlines", "b:info:two\nlines"}));
}

TEST(LogTest, RemovingAndClearingSinks) {
  std::vector<std::string> seen;
  Log log;
  auto a = std::make_shared<TaggedSink>("a", seen);
  auto b = std::make_shared<TaggedSink>("b", seen);
  log.addSink(a);
  log.addSink(b);

  // Sinks are identified by address. The local shared pointer keeps the sink alive, so the address
  // stays valid.
  log.removeSink(a.get());
  log.removeSink(nullptr);  // unknown: nothing happens
  log.info("one");
  EXPECT_EQ(seen, (std::vector<std::string>{"b:info:one"}));

  log.clearSinks();
  log.info("two");
  // Still the one entry from before; a log without sinks accepts writes and drops them.
  EXPECT_EQ(seen.size(), 1u);
}

TEST(LogTest, RecorderMatchesLevelAndSubstring) {
  LogRecorder recorder;
  recorder.write({LogLevel::Error, "assets/tiers.json: tiers[3].minMass: expected a number"});
  recorder.write({LogLevel::Error, "assets/tiers.json: tiers[4].minMass: expected a number"});
  recorder.write({LogLevel::Info, "loaded tiers"});

  ASSERT_EQ(recorder.entries().size(), 3u);
  EXPECT_EQ(recorder.entries()[2].text, "loaded tiers");
  EXPECT_TRUE(recorder.contains(LogLevel::Error, "tiers[3]"));
  // Level and text must match in the same entry: "tiers[3]" was recorded, but as an error.
  EXPECT_FALSE(recorder.contains(LogLevel::Info, "tiers[3]"));
  EXPECT_FALSE(recorder.contains(LogLevel::Error, "loaded"));
  EXPECT_EQ(recorder.count(LogLevel::Error, "expected a number"), 2u);
  // An empty substring is found in every text, so this counts the entries of that level.
  EXPECT_EQ(recorder.count(LogLevel::Info, ""), 1u);

  recorder.clear();
  EXPECT_TRUE(recorder.entries().empty());
  EXPECT_FALSE(recorder.contains(LogLevel::Error, "tiers"));
}

TEST(LogTest, StreamSinkWritesLevelWordAndText) {
  // The temporary file is open for writing and reading and is removed when it is closed.
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  StreamLogSink sink(stream);
  sink.write({LogLevel::Info, "started"});
  sink.write({LogLevel::Error, "two\nlines"});

  // C requires a repositioning between writing and reading the same stream; rewind also flushes
  // what the sink wrote.
  std::rewind(stream);
  char buffer[128] = {};
  const std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, stream);
  std::fclose(stream);
  // The line break inside the second text is written as it is, so its second line carries no level
  // word.
  EXPECT_EQ(std::string(buffer, read), "info started\nerror two\nlines\n");

  StreamLogSink nowhere(nullptr);
  nowhere.write({LogLevel::Info, "dropped"});  // must not crash
}

TEST(LogTest, FileSinkTruncatesAndFlushesEachLine) {
  ScratchDir dir;
  const std::string path = dir.file("game.log");
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the sink opens the file.
  std::ofstream(path) << "left over from the last run\n";

  FileLogSink sink(path);
  ASSERT_TRUE(sink.isOpen());
  sink.write({LogLevel::Info, "first"});
  // Read while the sink is still open: the line must already be on disk.
  EXPECT_EQ(readFile(path), "info first\n");
  sink.write({LogLevel::Error, ""});
  // An empty text still gives a full line: the level word, the space and the line break.
  EXPECT_EQ(readFile(path), "info first\nerror \n");
}

TEST(LogTest, FileSinkThatCannotOpenDropsEntries) {
  ScratchDir dir;
  // The parent directory is missing and the sink does not create it, as the last check confirms.
  FileLogSink sink(dir.file("no-such-dir/game.log"));
  EXPECT_FALSE(sink.isOpen());
  sink.write({LogLevel::Error, "dropped"});
  EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-dir")));
}

}  // namespace
}  // namespace platform
