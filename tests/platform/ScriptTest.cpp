// Input script parsing (refusals with file:line) and playback per frame.
#include "support/Runner.hpp"
#include "support/TestApp.hpp"

#include "platform/Script.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::parseScript;
using platform::ScriptPlayer;
using testing_support::TestApp;

// The text is parsed straight from memory; "s.txt" is just the name that the messages put before
// the line number.
TEST(ScriptTest, BadLinesAreRefusedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"frames 2\njump 3\n", "s.txt:2: unknown command 'jump'"},
      {"frames\n", "s.txt:1: frames: expected 1 number, found 0 arguments"},
      {"frames 1.5\n", "s.txt:1: frames: expected a whole number of frames (0 to 10000000), found 1.5"},
      {"pointer 10 abc\n", "s.txt:1: pointer: 'abc' is not a number"},
      {"down 2\n", "s.txt:1: down: button must be 0 or 1, found 2"},
      {"drag 0 1 2 3 4 0\n", "s.txt:1: drag: expected a whole number of frames (1 to 10000000), found 0"},
      {"# comment\n\nkey Shift\n", "s.txt:3: key: unknown key 'Shift'"},
      {"text hello\n", "s.txt:1: text: expected a quoted string"},
      {"text \"a\"b\"\n", "s.txt:1: text: unescaped quote inside the string"},
      {"text \"a\\\"\n", "s.txt:1: text: expected a quoted string"},  // the last quote is escaped
      {"touch 12 1 1\n", "s.txt:1: touch: finger must be 0..9, found 12"},
      {"dump\n", "s.txt:1: dump: missing argument"},
      {"click\n", "s.txt:1: click: missing argument"},
      // Counts past the maximum are refused, not wrapped into a short run.
      {"frames 3000000000\n", "s.txt:1: frames: expected a whole number of frames (0 to 10000000), found 3000000000"},
      {"frames 2147483648\n", "s.txt:1: frames: expected a whole number of frames (0 to 10000000), found 2147483648"},
      {"frames 1e30\n", "s.txt:1: frames: expected a whole number of frames (0 to 10000000), found 1e30"},
      {"frames 10000001\n", "s.txt:1: frames: expected a whole number of frames (0 to 10000000), found 10000001"},
      {"drag 0 600 400 700 300 1e30\n",
       "s.txt:1: drag: expected a whole number of frames (1 to 10000000), found 1e30"},
      {"pointer 1e30 5\n", "s.txt:1: pointer: coordinates must be within -1000000..1000000 pixels, found 1e30"},
      {"drag 0 0 0 -2000000 0 5\n",
       "s.txt:1: drag: coordinates must be within -1000000..1000000 pixels, found -2000000"},
      {"touch 1 5 3e9\n", "s.txt:1: touch: coordinates must be within -1000000..1000000 pixels, found 3e9"},
      {"wheel 1e9\n", "s.txt:1: wheel: wheel value must be within -1000..1000, found 1e9"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the previous one cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(parseScript(c.text, "s.txt", error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// The accepting side of the limits: the largest frame count, both ends of the coordinate range and
// the lowest wheel value must all parse.
TEST(ScriptTest, CommentsBlankLinesQuotedTextAndLimitsParse) {
  std::string error;
  auto script = parseScript(
      "# start\n\nframes 3  # wait\ntext \"a \\\"#\\\" b\"\nkey 7\ntext \"a\\\\\" # ends in a backslash\n"
      "frames 10000000\ndrag 1 -1000000 1000000 0 0 10000000\nwheel -1000\nquit",
      "s.txt", error);
  ASSERT_TRUE(script) << error;
  // frames, text, key, text, frames, drag, wheel and quit; comments and blank lines leave no
  // command behind.
  ASSERT_EQ(script->commands.size(), 8u);
  // Escaped quotes become plain ones, and a # inside the quotes is text, not the start of a
  // comment.
  EXPECT_EQ(script->commands[1].text, "a \"#\" b");
  EXPECT_EQ(script->commands[2].key, platform::Key::Alpha7);
  // The script holds two backslashes before the closing quote. They pair up into one, so the quote
  // does end the string and the # after it starts a comment.
  EXPECT_EQ(script->commands[3].text, "a\\");
  EXPECT_EQ(script->commands[4].numbers, std::vector<float>{1e7f});
  // Commands keep their line in the source text, counting the comment and the blank line. The quit
  // here also shows that the last line needs no newline.
  EXPECT_EQ(script->commands[7].line, 10);
}

// A path is refused by its kind, not by what reading it gives, since some of these would never
// finish being read.
TEST(ScriptTest, OnlyRegularFilesAreReadAsScripts) {
  const std::string dir = testing_support::makeTempDir("script-kinds");
  const std::string fifo = dir + "/fifo";
  // Opening a fifo for reading normally waits for a writer, and none exists here, so a loader that
  // opened it that way before checking its kind would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {dir, dir + ": not a regular file"},
      {"/dev/null", "/dev/null: not a regular file"},
      {"/dev/zero", "/dev/zero: not a regular file"},  // would read forever
      {fifo, fifo + ": not a regular file"},           // would block
      {dir + "/none.txt", dir + "/none.txt: cannot read file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::loadScript(c.path, error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
}

// Each beforeFrame call runs commands until one of them needs a frame, so pointer, wheel, key and
// the first of the two frames all fall into the first pass of the loop.
TEST(ScriptTest, OnlyFramesDragAndClickAdvanceAndOneFrameInputsLastOneFrame) {
  std::string error;
  auto script = parseScript("pointer 5 6\nwheel 1\nkey Delete\nframes 2\ndrag 0 0 0 100 0 4\nquit\n", "s", error);
  ASSERT_TRUE(script) << error;
  TestApp test;
  ScriptPlayer player(std::move(*script), {});
  platform::Input& input = test.app().input();
  std::vector<std::string> seen;
  int frames = 0;
  // The input is read between beforeFrame, which applies the commands, and frame, which moves on
  // to the next one. Reading it after frame would miss the wheel and key that last a single frame.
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
  // Pass 0 sees the wheel, the key and the pointer at 5; pass 1 keeps only the pointer. The drag
  // then presses at 0 in pass 2, moves 100 / 4 = 25 px in each of passes 3 to 6, and releases at
  // 100 in pass 7. The quit adds no frame.
  EXPECT_EQ(seen[0], "1.000000 D x5");
  EXPECT_EQ(seen[1], "0.000000 x5");
  EXPECT_EQ(seen[2], "0.000000 x0 down");
  EXPECT_EQ(seen[3], "0.000000 x25");
  EXPECT_EQ(seen[6], "0.000000 x100");
  EXPECT_EQ(seen[7], "0.000000 x100 up");
}

TEST(ScriptTest, AMissingControlStopsAClickButNotAClickIfShown) {
  struct Case {
    const char* text;
    int frames;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"frames 1\nclick NoSuchButton\nframes 1\n", 1, "s.txt:2: click: no active on-screen control named 'NoSuchButton'"},
      {"frames 1\nclick-if-shown NoSuchButton\nframes 1\n", 2, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    auto script = parseScript(c.text, "s.txt", error);
    ASSERT_TRUE(script) << error;
    TestApp test;
    ScriptPlayer player(std::move(*script), {});
    int frames = 0;
    while (player.beforeFrame(test.app())) {
      test.frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.text;
    // Compares optionals, so the second case also requires that no error was set at all.
    EXPECT_EQ(player.error(), c.error) << c.text;
  }
}

TEST(ScriptTest, BackgroundAndForegroundPauseTheApplication) {
  std::string error;
  auto script = parseScript("background\nframes 1\nforeground\nframes 1\n", "s", error);
  ASSERT_TRUE(script);
  TestApp test;
  ScriptPlayer player(std::move(*script), {});
  // The pause is already visible when beforeFrame returns, before the frame itself runs.
  ASSERT_TRUE(player.beforeFrame(test.app()));
  EXPECT_TRUE(test.app().paused());
  test.frame();
  // The second call finishes the first frames command and goes on to foreground, so the
  // application resumes before this frame too.
  ASSERT_TRUE(player.beforeFrame(test.app()));
  EXPECT_FALSE(test.app().paused());
}
