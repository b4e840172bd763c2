// Input script parsing (refusals with file:line) and playback per frame.
#include "support/TestApp.hpp"

#include "platform/Script.hpp"

#include <gtest/gtest.h>

using platform::parseScript;
using platform::ScriptPlayer;
using testing_support::TestApp;

TEST(ScriptTest, BadLinesAreRefusedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"frames 2\njump 3\n", "s.txt:2: unknown command 'jump'"},
      {"frames\n", "s.txt:1: frames: expected 1 number, found 0 arguments"},
      {"frames 1.5\n", "s.txt:1: frames: expected a whole number of frames (0 or more)"},
      {"pointer 10 abc\n", "s.txt:1: pointer: 'abc' is not a number"},
      {"down 2\n", "s.txt:1: down: button must be 0 or 1"},
      {"drag 0 1 2 3 4 0\n", "s.txt:1: drag: expected a whole number of frames (1 or more)"},
      {"# comment\n\nkey Shift\n", "s.txt:3: key: unknown key 'Shift'"},
      {"text hello\n", "s.txt:1: text: expected a quoted string"},
      {"text \"a\"b\"\n", "s.txt:1: text: unescaped quote inside the string"},
      {"touch 12 1 1\n", "s.txt:1: touch: finger must be 0..9"},
      {"dump\n", "s.txt:1: dump: missing argument"},
      {"click\n", "s.txt:1: click: missing argument"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseScript(c.text, "s.txt", error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptTest, CommentsBlankLinesAndQuotedTextParse) {
  std::string error;
  auto script = parseScript("# start\n\nframes 3  # wait\ntext \"a \\\"#\\\" b\"\nkey 7\nquit", "s.txt", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->commands.size(), 4u);
  EXPECT_EQ(script->commands[1].text, "a \"#\" b");
  EXPECT_EQ(script->commands[2].key, platform::Key::Alpha7);
  EXPECT_EQ(script->commands[3].line, 6);
}

TEST(ScriptTest, OnlyFramesDragAndClickAdvanceAndOneFrameInputsLastOneFrame) {
  std::string error;
  auto script = parseScript("pointer 5 6\nwheel 1\nkey Delete\nframes 2\ndrag 0 0 0 100 0 4\nquit\n", "s", error);
  ASSERT_TRUE(script) << error;
  TestApp test;
  ScriptPlayer player(std::move(*script), {});
  platform::Input& input = test.app().input();
  std::vector<std::string> seen;
  int frames = 0;
  while (player.beforeFrame(test.app())) {
    seen.push_back(std::to_string(input.getAxis("Mouse ScrollWheel")) + (input.getKeyDown(platform::Key::Delete) ? " D" : "") +
                   " x" + std::to_string(static_cast<int>(input.mousePosition().x)) +
                   (input.getMouseButtonDown(0) ? " down" : "") + (input.getMouseButtonUp(0) ? " up" : ""));
    test.frame();
    ++frames;
  }
  EXPECT_TRUE(player.finished());
  EXPECT_FALSE(player.error());
  // frames 2 (2 frames) + drag with 4 steps (press, 4 moves, release = 6 frames).
  ASSERT_EQ(frames, 8);
  EXPECT_EQ(seen[0], "1.000000 D x5");
  EXPECT_EQ(seen[1], "0.000000 x5");
  EXPECT_EQ(seen[2], "0.000000 x0 down");
  EXPECT_EQ(seen[3], "0.000000 x25");
  EXPECT_EQ(seen[6], "0.000000 x100");
  EXPECT_EQ(seen[7], "0.000000 x100 up");
}

TEST(ScriptTest, ClickOnAMissingControlStopsTheRunWithTheLine) {
  std::string error;
  auto script = parseScript("frames 1\nclick NoSuchButton\n", "s.txt", error);
  ASSERT_TRUE(script);
  TestApp test;
  ScriptPlayer player(std::move(*script), {});
  int frames = 0;
  while (player.beforeFrame(test.app())) {
    test.frame();
    ++frames;
  }
  EXPECT_EQ(frames, 1);
  ASSERT_TRUE(player.error());
  EXPECT_EQ(*player.error(), "s.txt:2: click: no active on-screen control named 'NoSuchButton'");
}

TEST(ScriptTest, BackgroundAndForegroundPauseTheApplication) {
  std::string error;
  auto script = parseScript("background\nframes 1\nforeground\nframes 1\n", "s", error);
  ASSERT_TRUE(script);
  TestApp test;
  ScriptPlayer player(std::move(*script), {});
  ASSERT_TRUE(player.beforeFrame(test.app()));
  EXPECT_TRUE(test.app().paused());
  test.frame();
  ASSERT_TRUE(player.beforeFrame(test.app()));
  EXPECT_FALSE(test.app().paused());
}
