// Tests of gradients: clamping, separate rgb and alpha blending, and the helpers.
#include "platform/math/Gradient.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

void expectColor(Color actual, Color expected, const char* what) {
  // Channels are compared one by one, so a failure names the one that is off.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " channel " << i;
}

TEST(GradientTest, Evaluation) {
  // Colour keys at 0.25 (red), 0.75 (blue), given out of order, with alphas
  // that must be ignored; alpha keys of their own at 0 and 0.5.
  const Gradient gradient({{{0.0f, 0.0f, 1.0f, 0.3f}, 0.75f}, {{1.0f, 0.0f, 0.0f, 0.9f}, 0.25f}},
                          {{0.2f, 0.5f}, {1.0f, 0.0f}});
  struct Case {
    const char* what;
    float t;
    Color expected;
  };
  // Keys are written with the colour or alpha first and the time second. At t = 0.25 the alpha is
  // halfway from 1 to 0.2, so 0.6, while the colour is still at its first key. At 0.625 the colour
  // is three quarters of the way to blue, and the alpha holds its last 0.2.
  const Case cases[] = {
      {"start holds the first colour", 0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
      {"below 0 clamps", -5.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
      {"NaN counts as 0", std::numeric_limits<float>::quiet_NaN(), {1.0f, 0.0f, 0.0f, 1.0f}},
      {"at a colour key", 0.25f, {1.0f, 0.0f, 0.0f, 0.6f}},
      {"between the colour keys", 0.5f, {0.5f, 0.0f, 0.5f, 0.2f}},
      {"past the last alpha key", 0.625f, {0.25f, 0.0f, 0.75f, 0.2f}},
      {"past the last colour key", 0.9f, {0.0f, 0.0f, 1.0f, 0.2f}},
      {"above 1 clamps", 7.0f, {0.0f, 0.0f, 1.0f, 0.2f}},
  };
  for (const Case& c : cases) expectColor(gradient.evaluate(c.t), c.expected, c.what);
}

TEST(GradientTest, MissingKeysGiveWhiteAndOpaque) {
  expectColor(Gradient().evaluate(0.5f), {1.0f, 1.0f, 1.0f, 1.0f}, "no keys");
  // The colour key's own alpha of 0 must not get through: without alpha keys the result is opaque.
  expectColor(Gradient({{{0.2f, 0.4f, 0.6f, 0.0f}, 0.0f}}, {}).evaluate(0.5f), {0.2f, 0.4f, 0.6f, 1.0f},
              "no alpha keys");
  expectColor(Gradient({}, {{0.5f, 0.0f}}).evaluate(0.5f), {1.0f, 1.0f, 1.0f, 0.5f}, "no colour keys");
}

TEST(GradientTest, SolidAndTwoColourCarryAlpha) {
  const Color tint{0.1f, 0.2f, 0.3f, 0.4f};
  // Since evaluate ignores the alpha of colour keys, solid has to carry 0.4 over into the alpha
  // keys.
  for (float t : {0.0f, 0.5f, 1.0f}) expectColor(Gradient::solid(tint).evaluate(t), tint, "solid");

  const Gradient fade = Gradient::twoColor({1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 0.0f});
  expectColor(fade.evaluate(0.0f), {1.0f, 1.0f, 0.0f, 1.0f}, "fade start");
  // A quarter of the way, red falls from 1 to 0.75 and blue rises to 0.25, with the alpha falling
  // alongside red.
  expectColor(fade.evaluate(0.25f), {0.75f, 1.0f, 0.25f, 0.75f}, "fade quarter");
  expectColor(fade.evaluate(1.0f), {0.0f, 1.0f, 1.0f, 0.0f}, "fade end");
}

TEST(GradientTest, KeysAreSortedByTime) {
  // Both lists are given backwards, as each is sorted by itself.
  const Gradient gradient({{Color{1.0f}, 0.9f}, {Color{0.0f}, 0.1f}}, {{1.0f, 1.0f}, {0.0f, 0.0f}});
  EXPECT_EQ(gradient.colorKeys()[0].time, 0.1f);
  EXPECT_EQ(gradient.colorKeys()[1].time, 0.9f);
  EXPECT_EQ(gradient.alphaKeys()[0].time, 0.0f);
  EXPECT_EQ(gradient.alphaKeys()[1].time, 1.0f);
}

}  // namespace
}  // namespace platform
