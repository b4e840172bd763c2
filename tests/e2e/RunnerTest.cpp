// The `accretion` runner end to end: refusals, scripted runs, dumps, logs.
#include "support/Runner.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runAccretion;
using testing_support::writeFile;

// The word "frames," in the output is taken as the sign that a run took place, so its absence
// shows that the refusal came first. A change to the wording of the runner's closing line would
// need a change here too.
TEST(RunnerTest, RefusesBadOptionsBeforeRunning) {
  const auto result = runAccretion({"--headless", "--frames", "ten"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.output.find("accretion: --frames: 'ten' is not a frame count (0 or more)"), std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("frames,"), std::string::npos) << "nothing ran";

  const auto scene = runAccretion({"--headless", "--scene", "moon"});
  EXPECT_EQ(scene.status, 2);
  EXPECT_NE(scene.output.find("no scene 'moon'"), std::string::npos);
}

TEST(RunnerTest, RefusesBadScriptsWithFileAndLine) {
  const std::string dir = makeTempDir("badscript");
  const std::string script = dir + "/bad.txt";
  // The first line is valid and the second gives pointer one number instead of two, so the
  // expected ":2:" also pins that lines are counted from 1.
  writeFile(script, "frames 5\npointer 1\n");
  const auto result = runAccretion({"--headless", "--script", script});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.output.find(script + ":2: pointer: expected 2 numbers, found 1 arguments"), std::string::npos)
      << result.output;

  // No line was read here, so the message carries the path without a line number.
  const auto missing = runAccretion({"--headless", "--script", dir + "/none.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.output.find(dir + "/none.txt: cannot read file"), std::string::npos);
}

TEST(RunnerTest, RefusesScriptsAndOutputsThatAreNotUsableFilesBeforeRunning) {
  const std::string dir = makeTempDir("badpaths");
  const std::string script = dir + "/run.txt";
  writeFile(script, "frames 5\n");
  // A plain file standing where a directory is needed: the log path below it has a parent that
  // exists but cannot hold files, and must get the same message as a missing parent.
  writeFile(dir + "/file", "");
  // The bad path sits behind five frames of valid script, so it is refused up front only if the
  // runner looks through the script's dump commands before it plays them.
  const std::string badDump = dir + "/dumps.txt";
  writeFile(badDump, "frames 5\ndump " + dir + "/missing/mid.json\n");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--script", dir}, dir + ": not a regular file"},
      {{"--script", "/dev/null"}, "/dev/null: not a regular file"},
      {{"--script", script, "--dump", dir + "/missing/end.json"},
       "accretion: --dump: " + dir + "/missing/end.json: no such directory"},
      {{"--script", script, "--dump", dir}, "accretion: --dump: " + dir + ": is a directory"},
      {{"--script", script, "--log", dir + "/file/log.txt"},
       "accretion: --log: " + dir + "/file/log.txt: no such directory"},
      {{"--script", script, "--screenshot", dir + "/missing/shot.png"},
       "accretion: --screenshot: " + dir + "/missing/shot.png: no such directory"},
      {{"--script", badDump}, badDump + ":2: dump: " + dir + "/missing/mid.json: no such directory"},
  };
  for (const Case& c : cases) {
    // The options shared by the cases come first and those of the case are appended, so a case
    // lists just what makes it fail.
    std::vector<std::string> args = {"--headless", "--analytics", "off"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = runAccretion(args);
    EXPECT_EQ(result.status, 2) << c.error;
    EXPECT_NE(result.output.find(c.error), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("frames,"), std::string::npos) << "nothing ran: " << result.output;
  }
}

TEST(RunnerTest, AnAnalyticsPathThatIsNotARegularFileLeavesTheRunWithoutAnalytics) {
  const std::string dir = makeTempDir("analytics-fifo");
  const std::string fifo = dir + "/events.jsonl";
  // Opening a FIFO for writing normally blocks until a reader turns up, and there is none here, so
  // a runner that opened the path without looking at its type would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The start-up proto-system reports its creations within these frames.
  const auto result = runAccretion({"--headless", "--scene", "main", "--frames", "5", "--analytics", fifo});
  // Unlike a bad dump, log or screenshot path, a bad analytics path costs the run its analytics
  // but not its exit status.
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("analytics: " + fifo + ": not a regular file"), std::string::npos) << result.output;
}

TEST(RunnerTest, ScriptedRunWritesDumpsAndTheLog) {
  const std::string dir = makeTempDir("scripted");
  // There is no --frames, so the script sets the length: the dump inside it falls at frame 10, and
  // the --dump at the end of the run at 10 + 5 = 15.
  writeFile(dir + "/run.txt", "frames 10\ndump " + dir + "/mid.json\nframes 5\n");
  const auto result = runAccretion({"--headless", "--scene", "main", "--script", dir + "/run.txt", "--dump",
                                    dir + "/end.json", "--log", dir + "/log.txt", "--analytics", "off"});
  ASSERT_EQ(result.status, 0) << result.output;
  const auto mid = nlohmann::json::parse(readFile(dir + "/mid.json"));
  const auto end = nlohmann::json::parse(readFile(dir + "/end.json"));
  EXPECT_EQ(mid["frame"], 10);
  EXPECT_EQ(end["frame"], 15);
  EXPECT_EQ(end["scene"], "main");
  EXPECT_EQ(end["screen"], nlohmann::json::array({1280, 720}));
  bool foundCamera = false;
  for (const auto& object : end["objects"]) foundCamera |= object["name"] == "mainCamera";
  EXPECT_TRUE(foundCamera);
}

// Without --scene the run begins in the splash scene. At 60 frames a second two seconds are 120
// frames, so 100 frames (1.67 s) end before the change and 130 (2.17 s) after it.
TEST(RunnerTest, TheSplashSceneLeadsToTheMainSceneAfterTwoSeconds) {
  const std::string dir = makeTempDir("splash");
  const auto early = runAccretion({"--headless", "--frames", "100", "--dump", dir + "/early.json", "--analytics", "off"});
  ASSERT_EQ(early.status, 0) << early.output;
  EXPECT_EQ(nlohmann::json::parse(readFile(dir + "/early.json"))["scene"], "splash");
  const auto late = runAccretion({"--headless", "--frames", "130", "--dump", dir + "/late.json", "--analytics", "off"});
  ASSERT_EQ(late.status, 0);
  EXPECT_EQ(nlohmann::json::parse(readFile(dir + "/late.json"))["scene"], "main");
}

TEST(RunnerTest, AskedForTheProfileTheDumpHoldsEveryPhaseOfTheFrame) {
  const std::string dir = makeTempDir("profile");
  const auto result = runAccretion({"--headless", "--scene", "main", "--frames", "30", "--profile", "--dump",
                                    dir + "/profiled.json", "--analytics", "off"});
  ASSERT_EQ(result.status, 0) << result.output;
  // The key order is compared below, and plain json would return the keys sorted by name, so the
  // dump has to be read as ordered_json.
  const auto dump = nlohmann::ordered_json::parse(readFile(dir + "/profiled.json"));
  ASSERT_TRUE(dump.contains("frameProfile"));
  const auto& profile = dump["frameProfile"];
  EXPECT_EQ(profile["frames"], 30);
  // The names in the order the dump writes them. A phase added to the profile must be added here
  // at the same place, because the vectors are compared element by element.
  const std::vector<std::string> fields = {"input",        "starts", "physics", "updates",     "sequences",
                                           "afterUpdates", "flush",  "render",  "total", "physicsSteps"};
  for (const char* which : {"last", "mean"}) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : profile[which].items()) {
      keys.push_back(key);
      EXPECT_TRUE(value.is_number() && value.get<double>() >= 0.0) << which << "." << key;
    }
    EXPECT_EQ(keys, fields) << which;
  }
  // 30 frames of 1/60 s at the main scene's physics step of 0.01 s.
  EXPECT_NEAR(profile["mean"]["physicsSteps"].get<double>() * 30.0, 50.0, 1.0);

  // The same run without --profile, so any frameProfile in this dump was not asked for.
  const auto plain = runAccretion({"--headless", "--scene", "main", "--frames", "30", "--dump", dir + "/plain.json",
                                   "--analytics", "off"});
  ASSERT_EQ(plain.status, 0) << plain.output;
  EXPECT_FALSE(nlohmann::json::parse(readFile(dir + "/plain.json")).contains("frameProfile"))
      << "wall times would make dumps of the same seed differ";
}

TEST(RunnerTest, SameSeedGivesTheSameDump) {
  const std::string dir = makeTempDir("seed");
  // Two separate processes whose options differ in nothing but the dump's name, so state kept
  // within one process cannot make them agree.
  for (const char* name : {"a", "b"}) {
    const auto result = runAccretion({"--headless", "--scene", "main", "--frames", "120", "--seed", "42", "--dump",
                                      dir + "/" + name + ".json", "--analytics", "off"});
    ASSERT_EQ(result.status, 0) << result.output;
  }
  // The files are compared as text, so the order of the objects and the way numbers are printed
  // have to repeat as well as the values.
  EXPECT_EQ(readFile(dir + "/a.json"), readFile(dir + "/b.json"));
}
