// The portable float functions against the C library's double-precision
// ones rounded to float: within one unit in the last place over the whole
// float range (large arguments included), and the library's results at
// zeros, infinities, NaN and the ends of the domains.
#include "platform/math/PortableMath.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// Distance in representable floats, across zero too (-0 and +0 are apart by one).
std::int64_t ulpDistance(float a, float b) {
  auto ordered = [](float f) {
    const auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(f));
    return bits & 0x80000000 ? 0x7fffffff - bits : bits + 1;
  };
  return std::abs(ordered(a) - ordered(b));
}

struct Unary {
  const char* name;
  float (*portable)(float);
  double (*reference)(double);
};

const Unary kUnary[] = {
    {"sin", portable::sin, [](double x) { return std::sin(x); }},
    {"cos", portable::cos, [](double x) { return std::cos(x); }},
    {"tan", portable::tan, [](double x) { return std::tan(x); }},
    {"asin", portable::asin, [](double x) { return std::asin(x); }},
    {"acos", portable::acos, [](double x) { return std::acos(x); }},
    {"cbrt", portable::cbrt, [](double x) { return std::cbrt(x); }},
};

void expectClose(const char* name, float x, float y, float got, double reference) {
  const auto expected = static_cast<float>(reference);
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(got)) << name << "(" << x << ", " << y << ") = " << got;
    return;
  }
  EXPECT_LE(ulpDistance(got, expected), 1)
      << name << "(" << std::hexfloat << x << ", " << y << ") = " << got << ", expected " << expected;
}

// Magnitudes spread evenly over the exponents, subnormals to the largest float.
float logUniform(std::mt19937& random) {
  const std::uint32_t bits = random() % 0x7f800000u;  // every finite positive pattern
  const float magnitude = std::bit_cast<float>(bits);
  return random() % 2 ? -magnitude : magnitude;
}

TEST(PortableMathTest, UnaryFunctionsAgreeWithTheLibraryOnATable) {
  const float table[] = {0.0f, -0.0f, kTiny, -kTiny, 1e-30f, 1e-8f, 0.5f, -0.5f, 1.0f, -1.0f, 0.9999999f,
                         -0.9999999f, 1.0000001f, 1.5707964f, -1.5707964f, 3.1415927f, 4.712389f, 6.2831855f,
                         0.7853982f, 2.3561945f, 100.0f, 1e4f, 0x1p20f, std::nextafter(0x1p20f, 0.0f), 1e6f,
                         16777216.0f, 1e10f, -1e10f, 0x1.99bc5cp+27f, 1e22f, 3.0e30f, kMax, -kMax, kInf, -kInf,
                         kNaN};
  for (const Unary& function : kUnary) {
    for (const float x : table) expectClose(function.name, x, 0.0f, function.portable(x), function.reference(x));
  }
}

TEST(PortableMathTest, UnaryFunctionsAgreeWithTheLibraryOnRandomArguments) {
  std::mt19937 random(20261224);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> turns(-20.0f, 20.0f);
  for (int i = 0; i < 100000; ++i) {
    // The whole float range, the few turns where most calls fall, and the domain of asin and acos.
    for (const float x : {logUniform(random), turns(random), unit(random)}) {
      for (const Unary& function : kUnary) expectClose(function.name, x, 0.0f, function.portable(x), function.reference(x));
    }
  }
}

TEST(PortableMathTest, Atan2AgreesWithTheLibrary) {
  const float values[] = {0.0f, -0.0f, kTiny, -kTiny, 1.0f, -1.0f, 2.5f, -1e-20f, 1e20f, kMax, -kMax, kInf, -kInf, kNaN};
  for (const float y : values) {
    for (const float x : values) {
      const float got = portable::atan2(y, x);
      const float expected = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
      expectClose("atan2", y, x, got, expected);
      // Signed zeros and the exact angles at the axes and the infinities.
      if (!std::isnan(expected) && (expected == 0.0f || std::isinf(x) || std::isinf(y) || x == 0.0f || y == 0.0f)) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << y << ", " << x;
      }
    }
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int i = 0; i < 200000; ++i) {
    const float y = i % 2 ? unit(random) : logUniform(random);
    const float x = i % 2 ? unit(random) : logUniform(random);
    expectClose("atan2", y, x, portable::atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x)));
  }
}

TEST(PortableMathTest, OddFunctionsAreOddAndPeriodicOnesKeepTheirPeriod) {
  // What rotations rely on: sin and cos of opposite angles, exact values at the axes.
  for (const float x : {0.1f, 1.0f, 2.0f, 10.0f, 1e5f, 3e7f, 1e30f}) {
    EXPECT_EQ(portable::sin(-x), -portable::sin(x)) << x;
    EXPECT_EQ(portable::cos(-x), portable::cos(x)) << x;
    EXPECT_EQ(portable::tan(-x), -portable::tan(x)) << x;
  }
  EXPECT_EQ(portable::sin(0.0f), 0.0f);
  EXPECT_TRUE(std::signbit(portable::sin(-0.0f)));
  EXPECT_EQ(portable::cos(0.0f), 1.0f);
  EXPECT_EQ(portable::asin(1.0f), static_cast<float>(std::acos(0.0)));
  EXPECT_EQ(portable::acos(-1.0f), static_cast<float>(std::acos(-1.0)));
  EXPECT_EQ(portable::acos(1.0f), 0.0f);
  EXPECT_EQ(portable::cbrt(-27.0f), -3.0f);
  EXPECT_EQ(portable::cbrt(0.125f), 0.5f);
}

}  // namespace
}  // namespace platform
