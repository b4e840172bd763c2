// Tests of analytics fan-out, the recorder, the JSON-lines file and its default path.
#include "platform/core/Analytics.hpp"

#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

class ThrowingSink : public AnalyticsSink {
 public:
  // The exception has to be caught for each sink separately, or the sinks added after this one
  // would miss the event.
  void send(const AnalyticsEvent&) override { throw std::runtime_error("network down"); }
};

using testing_support::readFile;
using testing_support::ScratchDir;

// Sets (or with nullopt unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied into a string, because the pointer from `getenv` may no longer be
  // valid after `setenv`. The name is kept as a bare pointer, so it has to outlive this object;
  // string literals do.
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }

 private:
  const char* m_name;
  // Holds nothing when the variable was not set, so the destructor can tell that apart from a
  // variable that was set and unset it again.
  std::optional<std::string> m_old;
};

// The one line a fresh sink writes for `event`.
std::string lineFor(const AnalyticsEvent& event) {
  ScratchDir dir;
  JsonLinesAnalyticsSink sink(dir.file("events.jsonl"));
  sink.send(event);
  // Read while the sink is still alive, so `send` must have handed the whole line to the file by
  // the time it returns.
  return readFile(dir.file("events.jsonl"));
}

TEST(AnalyticsTest, EventsReachEverySinkEvenPastAFailingOne) {
  Analytics analytics;
  auto before = std::make_shared<AnalyticsRecorder>();
  auto after = std::make_shared<AnalyticsRecorder>();
  analytics.addSink(before);
  // Sits between the two recorders: the first shows that earlier sinks are unaffected, the second
  // that delivery goes on after the exception.
  analytics.addSink(std::make_shared<ThrowingSink>());
  analytics.addSink(after);

  analytics.customEvent("CreateObject", {{"Mass", 250}, {"Speed", 2.5f}, {"Kind", "Planet"}, {"Is Solar System", false}});
  analytics.customEvent("Quit");

  for (const auto& recorder : {before, after}) {
    EXPECT_EQ(recorder->names(), (std::vector<std::string>{"CreateObject", "Quit"}));
    const auto& params = recorder->events()[0].params;
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0].key, "Mass");
    EXPECT_EQ(params[0].value, AnalyticsValue(int32_t{250}));
    EXPECT_EQ(params[1].value, AnalyticsValue(2.5f));
    // The string literal has to arrive as a string. A `const char*` also converts to `bool`, so a
    // careless value type could turn "Planet" into true.
    EXPECT_EQ(params[2].value, AnalyticsValue(std::string("Planet")));
    EXPECT_EQ(params[3].value, AnalyticsValue(false));
    EXPECT_TRUE(recorder->events()[1].params.empty());
  }

  analytics.clearSinks();
  analytics.customEvent("Unheard");
  // Removing a sink stops the delivery but leaves what the recorder already holds.
  EXPECT_EQ(before->events().size(), 2u);

  before->clear();
  EXPECT_TRUE(before->events().empty());
  EXPECT_TRUE(before->names().empty());
}

TEST(AnalyticsTest, JsonLineKeepsKeyOrderAndTypes) {
  // The keys are deliberately not in alphabetical order: sorted, "Is Solar System" would come
  // before "Mass".
  EXPECT_EQ(lineFor({"CreateObject",
                     {{"Mass", 250}, {"Is Solar System", false}, {"Relative to something", true}, {"Name", "Moon \"2\""}}}),
            R"({"name":"CreateObject","params":{"Mass":250,"Is Solar System":false,"Relative to something":true,"Name":"Moon \"2\""}})"
            "\n");
  // An event without parameters still gets an empty `params` object, so each line has the same two
  // fields.
  EXPECT_EQ(lineFor({"Quit", {}}), R"({"name":"Quit","params":{}})"
                                   "\n");
}

TEST(AnalyticsTest, FloatsUseTheirShortestText) {
  struct Case {
    float value;
    const char* text;
  };
  // The text is the shortest that reads back as the same float. Printed as a double, 0.03f would
  // give 0.029999999329447746. Whole numbers keep their ".0", and JSON has no NaN or infinity, so
  // those become null.
  const Case cases[] = {
      {0.03f, "0.03"},
      {0.1f, "0.1"},
      {2.5f, "2.5"},
      {250.0f, "250.0"},
      {-1.5e-7f, "-1.5e-07"},
      {3.4028235e38f, "3.4028235e+38"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lineFor({"E", {{"v", c.value}}}), std::string(R"({"name":"E","params":{"v":)") + c.text + "}}\n")
        << c.text;
  }
}

TEST(AnalyticsTest, InvalidUtf8IsReplacedNotThrown) {
  // The bytes 0xff and 0xfe can't occur in UTF-8. Each becomes U+FFFD, whose three bytes are ef bf
  // bd, in the event's name as well as in a value.
  const std::string line = lineFor({"Bad\xff", {{"k", std::string("\xfe")}}});
  EXPECT_EQ(line, "{\"name\":\"Bad\xef\xbf\xbd\",\"params\":{\"k\":\"\xef\xbf\xbd\"}}\n");
}

TEST(AnalyticsTest, FileAndDirectoriesAreCreatedAtTheFirstEventAndAppended) {
  ScratchDir dir;
  const std::string path = dir.file("state/accretion/analytics.jsonl");
  {
    // The inner block ends the first sink's life before the second opens the same file, as happens
    // between two runs of a program.
    JsonLinesAnalyticsSink sink(path);
    EXPECT_FALSE(std::filesystem::exists(dir.file("state"))) << "nothing is created before an event";
    sink.send({"A", {}});
  }
  JsonLinesAnalyticsSink later(path);
  later.send({"B", {}});
  EXPECT_EQ(readFile(path), "{\"name\":\"A\",\"params\":{}}\n{\"name\":\"B\",\"params\":{}}\n");
}

TEST(AnalyticsTest, UnwritablePathDropsEventsAfterOneLine) {
  ScratchDir dir;
  const std::string blocker = dir.file("plain-file");
  std::ofstream(blocker) << "not a directory";

  // The first path fails because its parent is a plain file, the second because no directory can
  // be made below one. Neither depends on permissions, so this also works as root.
  for (const std::string& path : {blocker + "/analytics.jsonl", blocker + "/deeper/analytics.jsonl"}) {
    Log log;
    auto recorder = std::make_shared<LogRecorder>();
    log.addSink(recorder);
    JsonLinesAnalyticsSink sink(path, &log);
    sink.send({"A", {{"x", 1}}});
    sink.send({"B", {}});
    // Two events but one entry: after the first failure the sink stays quiet.
    ASSERT_EQ(recorder->entries().size(), 1u) << path;
    // `rfind` with position 0 matches only at the start, so this checks the prefix of the message.
    EXPECT_EQ(recorder->entries()[0].text.rfind("analytics: " + path + ": ", 0), 0u) << recorder->entries()[0].text;
  }
  JsonLinesAnalyticsSink noHome("");
  noHome.send({"A", {}});
  EXPECT_EQ(readFile(blocker), "not a directory");
}

// Anything but a regular file at the path turns the sink off at the first
// event, with one line, and without waiting for a reader.
TEST(AnalyticsTest, APathThatIsNotARegularFileIsRefusedWithoutBlocking) {
  ScratchDir dir;
  const std::string lonelyFifo = dir.file("lonely.fifo");
  const std::string readFifo = dir.file("read.fifo");
  // Nobody reads from this one, so an ordinary open for writing would wait for ever and hang the
  // test.
  ASSERT_EQ(mkfifo(lonelyFifo.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(readFifo.c_str(), 0600), 0);
  // With a reader the open succeeds, so only the file's kind can refuse it.
  const int reader = ::open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::filesystem::create_directories(dir.file("folder"));
  // `/dev/null` would accept any write, so only a check of the file's type can turn it down.
  for (const std::string& path : {lonelyFifo, readFifo, dir.file("folder"), std::string("/dev/null")}) {
    Log log;
    auto recorder = std::make_shared<LogRecorder>();
    log.addSink(recorder);
    JsonLinesAnalyticsSink sink(path, &log);
    sink.send({"A", {}});
    sink.send({"B", {}});
    EXPECT_EQ(recorder->entries().size(), 1u) << path;
  }
  char byte = 0;
  // Both outcomes are fine: 0 means that no writer has the FIFO open, -1 that there is nothing to
  // read. A result of 1 would mean that the sink wrote to it.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the FIFO";
  ::close(reader);
}

// Writes past the file-size limit fail the way a full disk does: the first
// one lands short, the next not at all.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The default action of this signal ends the process. Once it is ignored, the write returns an
    // error that the sink can handle.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. The limit holds for the whole process, so objects of this class should live briefly.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit is lifted before the old handler returns, so no write can raise the signal with
    // its default action in between.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
};

TEST(AnalyticsTest, OnAFullDiskEveryRecordIsWholeOrAbsentAndTheSinkStops) {
  ScratchDir dir;
  const std::string path = dir.file("events.jsonl");
  Log log;
  auto recorder = std::make_shared<LogRecorder>();
  log.addSink(recorder);
  {
    // Declared before the sink, so the sink is destroyed while the limit still holds.
    const FileSizeLimit limit(1000);
    JsonLinesAnalyticsSink sink(path, &log);
    // Records 0 to 9 take 58 bytes each and the later ones 59. Seventeen fit, 580 + 7 x 59 = 993
    // bytes, and the next has just 7 bytes left. Those must not remain in the file as a broken
    // line.
    for (int i = 0; i < 100; ++i) sink.send({"CreateObject", {{"Mass", 250.5f}, {"Index", i}}});
  }
  const std::string text = readFile(path);
  ASSERT_FALSE(text.empty());
  EXPECT_LE(text.size(), 1000u);
  EXPECT_EQ(text.back(), '\n') << "the last record is whole";
  std::istringstream lines(text);
  int index = 0;
  // Line n has to hold index n, so a record missing from the middle would show up as well as a
  // damaged one.
  for (std::string line; std::getline(lines, line); ++index) {
    EXPECT_EQ(line, "{\"name\":\"CreateObject\",\"params\":{\"Mass\":250.5,\"Index\":" + std::to_string(index) + "}}");
  }
  ASSERT_EQ(recorder->entries().size(), 1u);
  EXPECT_NE(recorder->entries()[0].text.find("cannot write"), std::string::npos) << recorder->entries()[0].text;
}

TEST(AnalyticsTest, DefaultPathFollowsXdgStateHomeThenHome) {
  struct Case {
    std::optional<std::string> stateHome;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"/state", "/home/ana", "/state/accretion/analytics.jsonl"},
      {"", "/home/ana", "/home/ana/.local/state/accretion/analytics.jsonl"},
      {std::nullopt, "/home/ana", "/home/ana/.local/state/accretion/analytics.jsonl"},
      {std::nullopt, "", ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // Both variables are set anew for each case and restored at the end of the pass, so neither
    // the real environment nor the case before affects the result.
    ScopedEnv stateHome("XDG_STATE_HOME", c.stateHome);
    ScopedEnv home("HOME", c.home);
    // "/state" is used as it is and gives "/state/accretion/analytics.jsonl", while a path built
    // from HOME gets ".local/state" put in between.
    EXPECT_EQ(defaultAnalyticsPath(), c.expected);
  }
}

}  // namespace
}  // namespace platform
