// Tests of keyframed curves: clamping, Hermite segments, steps and the helpers.
#include "platform/math/Curve.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

// As a tangent, infinity of either sign marks a step: the segment holds its left value until the
// next key.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(CurveTest, Evaluation) {
  // Keys are written as time, value, in tangent, out tangent.
  struct Case {
    const char* what;
    std::vector<Keyframe> keys;
    float t;
    float expected;
  };
  // Keys are given out of order on purpose in some cases: they must be sorted.
  const std::vector<Keyframe> flatEnds{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
  // Slope 1 leaving the first key over a segment of length 2: the tangent counts per unit time.
  const std::vector<Keyframe> longSegment{{2.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
  // The step may be marked on the side leaving the left key or on the side entering the right one;
  // either alone is enough to hold 3.
  const std::vector<Keyframe> stepOut{{0.0f, 3.0f, 0.0f, kInf}, {1.0f, 7.0f, 0.0f, 0.0f}};
  const std::vector<Keyframe> stepIn{{0.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 7.0f, -kInf, 0.0f}};
  // Two keys at t = 1 make a jump from 0 to 5.
  const std::vector<Keyframe> jump{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f},
                                   {1.0f, 5.0f, 0.0f, 0.0f}, {2.0f, 5.0f, 0.0f, 0.0f}};
  // Two cases worked through: the flat quarter is 3 * 0.25^2 - 2 * 0.25^3 = 0.15625. In the long
  // segment t = 1 is halfway, where the start tangent weighs 0.125; times slope 1 and length 2
  // that gives 0.25, and without the length it would be 0.125.
  const Case cases[] = {
      {"no keys", {}, 0.5f, 0.0f},
      {"one key, before", {{3.0f, 4.0f, 1.0f, 1.0f}}, -10.0f, 4.0f},
      {"one key, after", {{3.0f, 4.0f, 1.0f, 1.0f}}, 10.0f, 4.0f},
      {"before the first key", flatEnds, -1.0f, 0.0f},
      {"after the last key", flatEnds, 2.0f, 1.0f},
      {"NaN takes the first value", flatEnds, kNaN, 0.0f},
      {"at the first key", flatEnds, 0.0f, 0.0f},
      {"at the last key", flatEnds, 1.0f, 1.0f},
      {"flat tangents, middle", flatEnds, 0.5f, 0.5f},
      {"flat tangents, quarter (ease in)", flatEnds, 0.25f, 0.15625f},
      {"tangent scaled by segment length", longSegment, 1.0f, 0.25f},
      {"infinite out tangent holds", stepOut, 0.99f, 3.0f},
      {"infinite in tangent holds", stepIn, 0.5f, 3.0f},
      {"step reaches the next key", stepOut, 1.0f, 7.0f},
      {"just before a jump", jump, 0.999f, 0.0f},
      {"at a jump takes the later key", jump, 1.0f, 5.0f},
  };
  for (const Case& c : cases) {
    // EXPECT_NEAR fails on NaN, so an infinite tangent or a NaN time leaking into the result is
    // caught too.
    EXPECT_NEAR(AnimationCurve(c.keys).evaluate(c.t), c.expected, 1e-6f) << c.what;
  }
}

TEST(CurveTest, KeysAreSortedByTimeKeepingTiesInOrder) {
  // The sort has to be stable: at a shared time the later key wins, so swapping 10 and 11 would
  // turn the jump round.
  const AnimationCurve curve({{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 11.0f}});
  std::vector<float> values;
  for (const Keyframe& key : curve.keys()) values.push_back(key.value);
  EXPECT_EQ(values, (std::vector<float>{0.0f, 10.0f, 11.0f, 20.0f}));
}

TEST(CurveTest, LinearIsAStraightLineEitherWayRound) {
  for (const AnimationCurve& curve : {AnimationCurve::linear(1.0f, 10.0f, 3.0f, 20.0f),
                                      AnimationCurve::linear(3.0f, 20.0f, 1.0f, 10.0f)}) {
    ASSERT_EQ(curve.keys().size(), 2u);
    // The slope is (20 - 10) / (3 - 1) = 5, and swapping the two end points changes the sign of
    // both differences, so it stays 5.
    EXPECT_EQ(curve.keys()[0].outTangent, 5.0f);
    // A step of 0.125 is exact in binary, so t reaches 3 without drift and the end point is among
    // the 17 samples.
    for (float t = 1.0f; t <= 3.0f; t += 0.125f) EXPECT_NEAR(curve.evaluate(t), 10.0f + 5.0f * (t - 1.0f), 1e-5f) << t;
    EXPECT_EQ(curve.evaluate(0.0f), 10.0f);
    EXPECT_EQ(curve.evaluate(4.0f), 20.0f);
  }
}

TEST(CurveTest, LinearWithEqualTimesIsAJump) {
  // The slope would be 6 / 0 here, so the tangent is set to 0. The value given first applies
  // before t = 1 and the second after it.
  const AnimationCurve curve = AnimationCurve::linear(1.0f, 2.0f, 1.0f, 8.0f);
  EXPECT_EQ(curve.keys()[0].outTangent, 0.0f);
  EXPECT_EQ(curve.evaluate(0.5f), 2.0f);
  EXPECT_EQ(curve.evaluate(1.5f), 8.0f);
}

TEST(CurveTest, ConstantIsOneKey) {
  const AnimationCurve curve = AnimationCurve::constant(4.5f);
  // The single key sits at time 0, and holding the end values on both sides makes it cover all
  // other times.
  EXPECT_EQ(curve.keys(), (std::vector<Keyframe>{{0.0f, 4.5f, 0.0f, 0.0f}}));
  EXPECT_EQ(curve.evaluate(-3.0f), 4.5f);
  EXPECT_EQ(curve.evaluate(100.0f), 4.5f);
}

}  // namespace
}  // namespace platform
