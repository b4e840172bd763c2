// The runner's command line: accepted forms and refusals.
#include "platform/RunOptions.hpp"

#include <gtest/gtest.h>

#include <vector>

using platform::parseRunOptions;

namespace {

// Returns the parser's optional unchanged: empty means refused, with the reason in error. Taking a
// vector lets a test write its arguments as a braced list.
std::optional<platform::RunOptions> parse(std::vector<std::string_view> args, std::string& error) {
  return parseRunOptions(args, error);
}

}  // namespace

// The value-less --headless stands right before --scene, so a flag that swallowed the next
// argument would break the fields checked below.
TEST(RunOptionsTest, AcceptsEveryOptionInBothForms) {
  std::string error;
  auto options = parse({"--headless", "--scene", "main", "--size=844x390", "--dt", "0.02", "--frames", "600",
                        "--seed=7", "--script", "a.txt", "--dump", "d.json", "--analytics", "off", "--log", "l.txt",
                        "--touch", "--fixed-step", "--profile", "--open", "s.json", "--maps", "textures"},
                       error);
  // Must stay an ASSERT: the lines below dereference options, which is undefined when it is empty.
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_TRUE(options->touch);
  EXPECT_TRUE(options->fixedStep);
  EXPECT_TRUE(options->profile);
  EXPECT_EQ(*options->scene, "main");
  EXPECT_EQ(options->size, glm::ivec2(844, 390));
  EXPECT_DOUBLE_EQ(options->dt, 0.02);
  EXPECT_EQ(*options->frames, 600);
  EXPECT_EQ(*options->seed, 7u);
  EXPECT_EQ(*options->script, "a.txt");
  EXPECT_EQ(*options->analytics, "off");
  EXPECT_EQ(*options->open, "s.json");
  EXPECT_EQ(*options->maps, "textures");
}

TEST(RunOptionsTest, RefusesUnknownOptionsAndBadValues) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  // Messages are compared whole, so rewording one in the parser means changing it here. '1280'
  // lacks the x, while '0x720' has the right form but a zero width, hence the longer text.
  // 4294967296 is 2^32, one past the largest seed. nan compares false with every bound, so a check
  // that only looks for values outside the range would let it in.
  const Case cases[] = {
      {{"--fast"}, "unknown option '--fast'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-3"}, "--frames: '-3' is not a frame count (0 or more)"},
      {{"--size", "1280"}, "--size: '1280' is not a size like 1280x720"},
      {{"--size", "0x720"}, "--size: '0x720' is not a size like 1280x720 (1 to 16384 pixels each way)"},
      {{"--dt", "0"}, "--dt: '0' is not a frame time in seconds (0 to 1)"},
      {{"--dt", "nan"}, "--dt: 'nan' is not a frame time in seconds (0 to 1)"},
      {{"--seed", "4294967296"}, "--seed: '4294967296' is not a seed (0 to 4294967295)"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--dump="}, "--dump: '' is not a file name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}
