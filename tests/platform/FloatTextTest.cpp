// Tests of the default and fixed-point float texts.
#include "platform/math/FloatText.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FloatTextTest, DefaultText) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {2500.0f, "2500"},
      {0.01f, "0.01"},
      {2.5f, "2.5"},
      {12000.0f, "12000"},
      {80000.0f, "80000"},
      {0.1f, "0.1"},
      {100.5f, "100.5"},
      {-3.25f, "-3.25"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      // Seven significant digits, rounded.
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {1.23456789f, "1.234568"},
      {59.84f, "59.84"},
      // Scientific from exponent 7 up, and below exponent -4.
      {1e7f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {3.4028235e38f, "3.402823E+38"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {1e-5f, "1E-05"},
      {1.5e-6f, "1.5E-06"},
      {-2.5e-12f, "-2.5E-12"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {kNaN, "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(defaultFloatText(c.value), c.text) << c.text;
}

TEST(FloatTextTest, FixedText) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {59.84f, 1, "59.8"},
      {59.84f, 3, "59.840"},
      {59.84f, 0, "60"},
      {59.84f, -2, "60"},
      {59.84f, 10, "59.8400001526"},  // the float's exact value shows at 10 decimals
      {59.84f, 15, "59.8400001526"},
      {-0.04f, 1, "-0.0"},
      {0.0f, 2, "0.00"},
      // Exact halves go to the even digit.
      {2.5f, 0, "2"},
      {3.5f, 0, "4"},
      {0.125f, 2, "0.12"},
      {3.4028235e38f, 0, "340282346638528859811704183484516925440"},
      {kNaN, 2, "NaN"},
      {kInf, 2, "Infinity"},
      {-kInf, 0, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(fixedFloatText(c.value, c.decimals), c.text) << c.text;
}

}  // namespace
}  // namespace platform
