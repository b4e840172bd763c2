// Tests of the seeded generator: replayability, its saved state, range ends,
// and rough uniformity.
#include "platform/core/Random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace platform {
namespace {

// Seeds whose first mt19937 draw has its top 24 bits all ones / all zeros, found
// by search; they reach the very ends of every mapping on the first call.
constexpr uint32_t kSeedTopDraw = 14784396;     // first draw 0xffffffef
constexpr uint32_t kSeedBottomDraw = 68341133;  // first draw 0x0000005b

TEST(RandomTest, EngineIsTheStandardMersenneTwister) {
  // The standard fixes the 10000th output of a default-seeded mt19937.
  Random random(5489);
  uint32_t last = 0;
  for (int i = 0; i < 10000; ++i) last = random.nextU32();
  EXPECT_EQ(last, 4123659995u);
}

TEST(RandomTest, StateTextIsLibstdcxxStreamFormAndReadsBackMidTable) {
  // Saves written before the engine was our own hold libstdc++'s stream form;
  // it has the position, which the browser's libc++ would have left out.
  for (const int draws : {0, 10, 623, 624, 700}) {
    Random random(7);
    std::mt19937 reference(7);
    for (int i = 0; i < draws; ++i) {
      random.nextU32();
      reference();
    }
    std::ostringstream expected;
    expected << reference;
    EXPECT_EQ(random.stateText(), expected.str()) << draws << " draws";

    Random copy(99);
    ASSERT_TRUE(copy.setStateText(random.stateText())) << draws << " draws";
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(copy.nextU32(), random.nextU32()) << draws << " draws, then " << i;
  }
}

TEST(RandomTest, StateTextThatIsNoStateIsRefusedAndChangesNothing) {
  const std::string words = [] {
    std::string text;
    for (size_t i = 0; i < Random::kStateWords; ++i) text += std::to_string(i) + ' ';
    return text;
  }();
  const std::string bad[] = {
      "",
      words,                    // no position
      words + "625",            // position past the table
      words + "3 4",            // one number too many
      "4294967296 " + words.substr(2) + "0",  // a word above 32 bits
      words + "1x",             // not a number
      words + "-1",
  };
  for (const std::string& text : bad) {
    Random random(3);
    const std::string before = random.stateText();
    EXPECT_FALSE(random.setStateText(text)) << text.substr(text.size() > 20 ? text.size() - 20 : 0);
    EXPECT_EQ(random.stateText(), before);
  }
}

TEST(RandomTest, SameSeedReplaysTheSameRun) {
  auto run = [](Random& random) {
    return std::array<float, 6>{random.value(),          random.value01Exclusive(),  random.range(-3.0f, 8.0f),
                                static_cast<float>(random.range(0, 100)), random.onUnitSphere().y,
                                random.rotationUniform().w};
  };
  Random a(42);
  Random b(42);
  const auto first = run(a);
  EXPECT_EQ(first, run(b));

  a.seed(42);
  EXPECT_EQ(run(a), first);

  Random other(43);
  EXPECT_NE(run(other), first);

  Random byDefault;
  Random explicitDefault(0x5EED);
  EXPECT_EQ(byDefault.nextU32(), explicitDefault.nextU32());
}

TEST(RandomTest, EndsOfEachRangeAreExact) {
  struct Case {
    const char* what;
    uint32_t seed;
    std::function<float(Random&)> draw;
    float expected;
  };
  const Case cases[] = {
      {"value at the top", kSeedTopDraw, [](Random& r) { return r.value(); }, 1.0f},
      {"value at the bottom", kSeedBottomDraw, [](Random& r) { return r.value(); }, 0.0f},
      {"exclusive value stays below 1", kSeedTopDraw, [](Random& r) { return r.value01Exclusive(); },
       1.0f - 0x1p-24f},
      {"exclusive value at the bottom", kSeedBottomDraw, [](Random& r) { return r.value01Exclusive(); }, 0.0f},
      // -0.3f + 1.3f * 1 rounds to 0.99999994: the end must still be exact.
      {"float range top", kSeedTopDraw, [](Random& r) { return r.range(-0.3f, 1.0f); }, 1.0f},
      {"float range bottom", kSeedBottomDraw, [](Random& r) { return r.range(-0.3f, 1.0f); }, -0.3f},
      {"reversed float range", kSeedTopDraw, [](Random& r) { return r.range(5.0f, 2.0f); }, 2.0f},
      {"int range top is max - 1", kSeedTopDraw, [](Random& r) { return float(r.range(0, 10)); }, 9.0f},
      {"int range bottom is min", kSeedBottomDraw, [](Random& r) { return float(r.range(-4, 10)); }, -4.0f},
  };
  for (const Case& c : cases) {
    Random random(c.seed);
    EXPECT_EQ(c.draw(random), c.expected) << c.what;
  }
}

TEST(RandomTest, DrawsStayInTheirRanges) {
  Random random(7);
  for (int i = 0; i < 20000; ++i) {
    const float v = random.value();
    ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    const float e = random.value01Exclusive();
    ASSERT_TRUE(e >= 0.0f && e < 1.0f) << e;
    const float f = random.range(10.0f, -2.0f);
    ASSERT_TRUE(f >= -2.0f && f <= 10.0f) << f;
    const int n = random.range(-3, 4);
    ASSERT_TRUE(n >= -3 && n < 4) << n;
    const int wide = random.range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(RandomTest, EmptyIntRangeGivesMin) {
  Random random;
  EXPECT_EQ(random.range(5, 5), 5);
  EXPECT_EQ(random.range(5, -2), 5);
}

TEST(RandomTest, IntRangeHitsEveryValueEvenly) {
  Random random(11);
  std::array<int, 5> counts{};
  const int draws = 50000;
  for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(random.range(0, 5))];
  for (int count : counts) EXPECT_NEAR(count, draws / 5, draws / 50);  // within 10% of the expected 10000
}

TEST(RandomTest, PointsAndRotationsAreUnitAndCoverTheSphereEvenly) {
  // On a uniform sphere |c| < 1/2 for any coordinate c half of the time
  // (Archimedes); clustered directions (e.g. from random Euler angles) fail this.
  struct Source {
    const char* what;
    std::function<Vec3(Random&)> draw;
  };
  const Source sources[] = {
      {"onUnitSphere", [](Random& r) { return r.onUnitSphere(); }},
      {"rotated forward", [](Random& r) { return r.rotationUniform() * kForward; }},
      {"rotated up", [](Random& r) { return r.rotationUniform() * kUp; }},
  };
  for (const Source& source : sources) {
    Random random(3);
    const int draws = 20000;
    Vec3 nearEquator{0.0f};
    Vec3 sum{0.0f};
    for (int i = 0; i < draws; ++i) {
      const Vec3 p = source.draw(random);
      ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f) << source.what;
      nearEquator += Vec3(glm::lessThan(glm::abs(p), Vec3{0.5f}));
      sum += p;
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(nearEquator[axis] / draws, 0.5f, 0.03f) << source.what << " axis " << axis;
      EXPECT_NEAR(sum[axis] / draws, 0.0f, 0.03f) << source.what << " axis " << axis;
    }
  }
}

TEST(RandomTest, RotationsAreUnitQuaternions) {
  Random random(5);
  for (int i = 0; i < 1000; ++i) ASSERT_NEAR(glm::length(random.rotationUniform()), 1.0f, 1e-5f);
}

TEST(RandomTest, InsideUnitSphereFillsTheBallByVolume) {
  Random random(9);
  const int draws = 20000;
  int innerHalf = 0;
  for (int i = 0; i < draws; ++i) {
    const float r = glm::length(random.insideUnitSphere());
    ASSERT_LE(r, 1.0f + 1e-6f);
    if (r < 0.5f) ++innerHalf;
  }
  // The inner half radius holds 1/8 of the volume; points crowded at the centre would give far more.
  EXPECT_NEAR(static_cast<float>(innerHalf) / draws, 0.125f, 0.02f);
}

}  // namespace
}  // namespace platform
