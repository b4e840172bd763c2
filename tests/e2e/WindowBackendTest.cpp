// Opening the window backend: without a display it refuses with a message
// that says what is missing and suggests --headless (never a crash, never an
// invisible window nobody asked for); with a driver it opens at the asked
// size and answers the Backend calls sensibly before and after a frame.
#include "platform/Application.hpp"
#include "platform/gl/Font.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "support/DriverAllocations.hpp"
#include "support/Runner.hpp"
#include "support/ScopedEnvironment.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing::HasSubstr;
using testing_support::ScopedEnvironment;

// The first two tests open a real backend through createSdlBackend, with the environment set
// beforehand because SDL picks its video driver from it. A refusal comes back as a null backend
// plus a message in `error`, and the tests check both. The last test needs no window: it feeds
// byte strings straight to the font's UTF-8 decoder.
TEST(WindowBackendTest, WithoutADisplayItRefusesAndSuggestsHeadless) {
  struct Case {
    const char* name;
    std::optional<std::string> driver;
    bool mayOpen;  // a real display driver (a console) might still be there
  };
  const Case cases[] = {
      {"a driver that does not exist", "no-such-driver", false},
      {"no display variables", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment environment{{"SDL_VIDEODRIVER", c.driver}, {"DISPLAY", std::nullopt},
                                  {"WAYLAND_DISPLAY", std::nullopt}};
    const DriverAllocations driver;
    std::string error;
    const auto backend = createSdlBackend(RunOptions{}, error);
    // With the variables unset SDL may still find a driver of its own, so an opened window is
    // accepted there; a made-up driver name gets no such excuse.
    if (backend && c.mayOpen) continue;
    EXPECT_EQ(backend, nullptr);
    EXPECT_THAT(error, HasSubstr("no display"));
    EXPECT_THAT(error, HasSubstr("--headless"));
  }
}

TEST(WindowBackendTest, AnAskedForOffscreenWindowOpensAtTheAskedSize) {
  ScopedEnvironment environment{{"SDL_VIDEODRIVER", "offscreen"}};
  const DriverAllocations driver;
  RunOptions options;
  options.size = {400, 300};
  options.touch = true;
  std::string error;
  const auto backend = createSdlBackend(options, error);
  // A machine without offscreen OpenGL skips the rest, but only after the message has been
  // checked, so a refusal that explains nothing still fails.
  if (!backend) {
    EXPECT_THAT(error, HasSubstr("--headless")) << "a refusal still explains itself";
    GTEST_SKIP() << "no offscreen OpenGL here: " << error;
  }
  EXPECT_EQ(backend->name(), "sdl");
  EXPECT_EQ(backend->screenSize(), glm::ivec2(400, 300));
  EXPECT_TRUE(backend->isTouchDevice()) << "--touch makes a touch device";
  EXPECT_TRUE(backend->supportsImageEffects());
  const std::string dir = testing_support::makeTempDir("window-backend");
  EXPECT_FALSE(backend->screenshot(dir + "/early.png")) << "nothing presented yet";
  EXPECT_FALSE(backend->openUrl(""));

  // The first step must already be positive and at most a quarter of a second. The second call
  // follows at once, so zero is allowed there, but never a negative step.
  const double first = backend->advanceClock();
  EXPECT_GT(first, 0.0);
  EXPECT_LE(first, 0.25);
  EXPECT_GE(backend->advanceClock(), 0.0);

  {
    // The inner scope destroys the application before the next screenshot, which therefore has to
    // come from what the backend itself presented.
    Application app(*backend, {{"empty", [](Scene&) {}}});
    app.loadScene(0);
    app.runFrame();
  }
  EXPECT_TRUE(backend->screenshot(dir + "/after.png"));
  EXPECT_FALSE(backend->screenshot(dir + "/no-such-folder/shot.png"));
}

TEST(WindowBackendTest, Utf8DecodesCodePointsAndReplacesBrokenBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<uint32_t> codePoints;
  };
  // Worked case: C3 A9 carries the bits 3 and 0x29, and 3 * 64 + 0x29 = 0xE9. A sequence cut short
  // gives one replacement for both its bytes, while a bad lead byte must not swallow the letter
  // after it. The literals are split before "a" because a hex escape would take that letter as
  // another digit.
  const Case cases[] = {
      {"ascii", "Az", {'A', 'z'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"cut short", "\xE2\x82", {0xFFFD}},
      {"stray continuation", "\x80" "a", {0xFFFD, 'a'}},
      {"lead then ascii", "\xC3" "a", {0xFFFD, 'a'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> decoded;
    // The loop has no increment: nextCodePoint moves `offset` itself, so it must consume at least
    // one byte even of broken input or the loop would not end.
    for (size_t offset = 0; offset < c.text.size();) decoded.push_back(gl::nextCodePoint(c.text, offset));
    EXPECT_EQ(decoded, c.codePoints);
  }
}

}  // namespace
}  // namespace platform
