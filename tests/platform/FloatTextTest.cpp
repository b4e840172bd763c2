// Tests of the float texts and of reading numbers, and of the printf-based
// versions against the standard ones.
#include "platform/math/FloatText.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FloatTextTest, DefaultText) {
  struct Case {
    float value;
    const char* text;
  };
  // Trailing zeros are dropped, and an exponent carries its sign and at least two digits. 12345678
  // has eight digits, so it is rounded to seven, 1.234568, and its exponent 7 is written E+07.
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
  // Decimals are held to the range 0 to 10: -2 gives the same text as 0, and 15 the same as 10. A
  // negative value that rounds to zero keeps its sign, as -0.04 does.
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

TEST(FloatTextTest, ReadsWholeNumbersOnly) {
  struct Case {
    const char* text;
    // Empty means refused, which keeps a rejected text apart from one that reads as 0.
    std::optional<double> value;
  };
  // The number must take up the whole text: 1e could be read as 1 with an e left over, and 1,5 as
  // 1, so both are refused. A value too large or too small for a double is refused as well, not
  // turned into infinity or 0.
  const Case cases[] = {
      {"0.25", 0.25}, {"-3", -3.0}, {"1e3", 1000.0}, {"1E-2", 0.01}, {".5", 0.5}, {"5.", 5.0},
      {"", std::nullopt}, {" 1", std::nullopt}, {"+1", std::nullopt}, {"1 ", std::nullopt}, {"0x10", std::nullopt},
      {"1e", std::nullopt}, {"1e+", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"1,5", std::nullopt},
      {"1e400", std::nullopt}, {"1e-400", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseDouble(c.text), c.value) << c.text;
  // The largest float is about 3.4e38; a double would still hold this value.
  EXPECT_EQ(parseFloat("1e39"), std::nullopt) << "beyond float range";
  EXPECT_EQ(parseFloat("0.1"), 0.1f);
  // Infinity and NaN are accepted when spelled out. The finite fallback makes an empty result fail
  // the check.
  EXPECT_TRUE(std::isinf(parseFloat("-inf").value_or(0.0f)));
  EXPECT_TRUE(std::isnan(parseDouble("nan").value_or(0.0)));
}

// Where the standard library lacks floating-point <charconv>, the printf
// versions stand in; they must give exactly what the standard calls give.
#if defined(__cpp_lib_to_chars)
std::vector<float> sampleFloats() {
  // Picked by hand for the borders: both zeros, the largest float, the smallest normal one and
  // several subnormals, values around the switches to scientific text, and 8388608 (2^23), from
  // which floats have no fraction.
  std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.1f, 0.3f, 2.5f, 59.84f, 1e7f, 12345678.0f, 1e-5f,
                               0.00012345f, 3.4028235e38f, -3.4028235e38f, 1.17549435e-38f,
                               std::numeric_limits<float>::denorm_min(), 2e-45f, 1e-40f, 8388608.0f, 16777216.0f,
                               0.125f, 1024.0f, 9.999999e-5f, 9999999.5f, kNaN, kInf, -kInf};
  // The fixed seed makes the generator repeat its sequence on each run, so a mismatch can be
  // reproduced. The distributions may still map it differently from one standard library to
  // another.
  std::mt19937 random(7);
  // Every bit pattern: all exponents, subnormals and powers of two included.
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 100000; ++i) values.push_back(std::bit_cast<float>(bits(random)));
  // Exact powers of two, where the gap below a float is half the gap above.
  for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
  // The magnitudes the game shows.
  std::uniform_real_distribution<float> everyday(-2000.0f, 2000.0f);
  for (int i = 0; i < 20000; ++i) values.push_back(everyday(random));
  return values;
}

TEST(FloatTextTest, PrintfVersionsMatchTheStandardCalls) {
  int mismatches = 0;
  // Counts each difference but prints just the first ten, as a systematic one could show up for
  // over 100,000 samples. The value is given as its bit pattern, since its decimal text is what is
  // being tested.
  const auto expectSame = [&](const auto& standard, const auto& fallback, float value, const char* what) {
    if (standard == fallback) return;
    if (++mismatches <= 10) ADD_FAILURE() << what << " differs for " << std::bit_cast<uint32_t>(value);
  };
  for (const float value : sampleFloats()) {
    expectSame(defaultFloatText(value), printf_text::defaultFloatText(value), value, "default text");
    for (const int decimals : {0, 1, 3, 10}) {
      expectSame(fixedFloatText(value, decimals), printf_text::fixedFloatText(value, decimals), value, "fixed text");
    }
    // NaN is compared as text only. It is unequal to itself, so two correct NaN results would
    // count as a mismatch below.
    if (std::isnan(value)) continue;
    // Comparing bits tells -0 from 0, which == would treat as equal.
    expectSame(std::bit_cast<uint64_t>(shortestDouble(value)), std::bit_cast<uint64_t>(printf_text::shortestDouble(value)),
               value, "shortest decimal");
    // Reading back the shortest and the longest texts of the value.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the string is built from the end pointer. It is
    // copied before snprintf reuses the buffer.
    const std::string shortest(text, written.ptr);
    // 17 significant digits are enough to identify any double, so this text reads back to the
    // exact value.
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(value));
    for (const std::string& spelled : {shortest, std::string(text)}) {
      expectSame(parseFloat(spelled), printf_text::parseFloat(spelled), value, "float read");
      expectSame(parseDouble(spelled), printf_text::parseDouble(spelled), value, "double read");
    }
  }
  // C functions such as strtod accept leading blanks, a plus sign and hexadecimal, while
  // from_chars does not, so these forms must be turned away on purpose. The exponents probe the
  // limits of both types: 1e40 fits a double but not a float, 2e308 neither, and 0e999999 is zero
  // despite its exponent.
  const char* texts[] = {"", " 1", "+1", "1 ", "0x1p3", "1e", "1e+", "1e+5x", ".", "-", "-.5", "5.", "inf", "-INF",
                         "infinity", "infinit", "nan", "nan(1_a)", "nan(", "1e-50", "1e40", "1e-320", "1e-400",
                         "3.4028235e38", "3.4028236e38", "3.5e38", "1.4e-45", "7e-46", "0e999999", "1e308", "2e308"};
  for (const char* spelled : texts) {
    // Presence is compared apart from the value, because the fallback of 0 below would make a
    // refused text look equal to one read as 0.
    EXPECT_EQ(parseFloat(spelled).has_value(), printf_text::parseFloat(spelled).has_value()) << spelled;
    EXPECT_EQ(parseDouble(spelled).has_value(), printf_text::parseDouble(spelled).has_value()) << spelled;
    const float f = parseFloat(spelled).value_or(0.0f), pf = printf_text::parseFloat(spelled).value_or(0.0f);
    const double d = parseDouble(spelled).value_or(0.0), pd = printf_text::parseDouble(spelled).value_or(0.0);
    if (!std::isnan(f)) { EXPECT_EQ(f, pf) << spelled; }
    if (!std::isnan(d)) { EXPECT_EQ(d, pd) << spelled; }
  }
  // States the full number of differences, including those past the ten printed.
  EXPECT_EQ(mismatches, 0);
}
#endif

}  // namespace
}  // namespace platform
