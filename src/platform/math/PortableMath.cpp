// Double-precision series behind the portable float functions. Every step is
// an IEEE operation (+ - * / sqrt, exact conversions and integer arithmetic),
// so the bits do not depend on the C library or the CPU.
#include "platform/math/PortableMath.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace platform::portable {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// pi/2 in three parts of 33, 33 and 53 bits: k times either of the first two
// is exact for |k| < 2^20, so x - k*pi/2 keeps its low bits.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
// Beyond this the quotient needs more bits of 2/pi than three doubles hold.
constexpr float kMediumLimit = 0x1p20f;

// The first 320 bits of the binary fraction of 2/pi = 0.a2f9836e...
constexpr std::array<std::uint32_t, 10> kTwoOverPiBits{0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599,
                                                       0x3c439041, 0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0};

// Bit `index` of that fraction (1 is the bit worth 1/2); the integer part is 0.
std::uint32_t twoOverPiBit(int index) {
  if (index < 1 || index > 32 * static_cast<int>(kTwoOverPiBits.size())) return 0;
  const int zeroBased = index - 1;
  return (kTwoOverPiBits[zeroBased / 32] >> (31 - zeroBased % 32)) & 1u;
}

// The 32 bits of 2/pi from bit `first` on, the first one highest.
std::uint32_t twoOverPiWord(int first) {
  std::uint32_t word = 0;
  for (int index = first; index < first + 32; ++index) word = word << 1 | twoOverPiBit(index);
  return word;
}

// x = r + quadrant * pi/2 with |r| <= pi/4 (plus rounding).
struct QuarterTurns {
  double r = 0.0;
  int quadrant = 0;  // 0..3
};

// Small and medium arguments: Cody and Waite's subtraction of k * pi/2 in parts.
QuarterTurns reduceMedium(float x) {
  const double k = std::nearbyint(static_cast<double>(x) * (2.0 / kPi));
  if (k == 0.0) return {x, 0};
  const double r = ((static_cast<double>(x) - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return {r, static_cast<int>(static_cast<std::int64_t>(k) & 3)};
}

// Large arguments, exactly: x = m * 2^e with a 24-bit integer m, so x * 2/pi
// mod 4 needs only the bits of 2/pi from bit e-1 on (the earlier ones add
// multiples of 4). 128 of them times m, modulo 2^128, is that value in fixed
// point with 2 integer and 126 fraction bits.
QuarterTurns reduceLarge(float x) {
  const float magnitude = std::fabs(x);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);  // the browser's library has no std::bit_cast
  const int exponent = static_cast<int>(bits >> 23) - 127 - 23;
  const std::uint64_t mantissa = (bits & 0x7fffffu) | 0x800000u;
  std::array<std::uint32_t, 4> product{};
  std::uint64_t carry = 0;
  for (int word = 3; word >= 0; --word) {
    const std::uint64_t sum = mantissa * twoOverPiWord(exponent - 1 + 32 * word) + carry;
    product[word] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  std::uint64_t high = static_cast<std::uint64_t>(product[0]) << 32 | product[1];
  std::uint64_t low = static_cast<std::uint64_t>(product[2]) << 32 | product[3];
  int quadrant = static_cast<int>(high >> 62);
  high &= (std::uint64_t{1} << 62) - 1;
  bool negative = false;
  if (high >> 61) {
    // Past half a quarter turn: count the next quadrant and go back from it
    // (the 126-bit two's complement of the fraction).
    ++quadrant;
    negative = true;
    high = ~high & ((std::uint64_t{1} << 62) - 1);
    low = ~low + 1;
    if (low == 0) ++high;
  }
  // The fraction's leading 53 bits, converted exactly, then scaled.
  const int leading = high != 0 ? std::countl_zero(high) - 2 : 62 + std::countl_zero(low);
  const int shift = leading + 2;  // puts the leading bit at the top of 128 bits
  std::uint64_t top = 0;
  if (shift < 64) {
    top = high << shift | (shift > 0 ? low >> (64 - shift) : 0);
  } else if (shift < 128) {
    top = low << (shift - 64);
  }
  const double fraction = std::ldexp(static_cast<double>(top >> 11), -53 - leading);
  double r = (negative ? -fraction : fraction) * kHalfPi;
  if (std::signbit(x)) {
    r = -r;
    quadrant = -quadrant;
  }
  return {r, quadrant & 3};
}

QuarterTurns reduce(float x) { return std::fabs(x) < kMediumLimit ? reduceMedium(x) : reduceLarge(x); }

// Signed coefficients of a series in z = r^2, highest power first, so that
// Horner's scheme sums the smallest terms first.
template <std::size_t Count, typename Coefficient>
constexpr std::array<double, Count> seriesTerms(Coefficient coefficient) {
  std::array<double, Count> terms{};
  for (std::size_t i = 0; i < Count; ++i) terms[i] = coefficient(static_cast<int>(Count - 1 - i));
  return terms;
}

constexpr double factorial(int n) {
  double product = 1.0;  // exact: up to 18! every product fits the mantissa
  for (int i = 2; i <= n; ++i) product *= i;
  return product;
}

// Taylor series on |r| <= pi/4 up to r^17 and r^18: the first neglected
// terms are below 1e-19. sin r = r + r z (-1/3! + z/5! - ...), cos r = 1 + z (-1/2! + z/4! - ...).
constexpr auto kSinTerms = seriesTerms<8>([](int i) { return (i % 2 ? 1.0 : -1.0) / factorial(2 * i + 3); });
constexpr auto kCosTerms = seriesTerms<9>([](int i) { return (i % 2 ? 1.0 : -1.0) / factorial(2 * i + 2); });
// atan t = t (1 - z/3 + z^2/5 - ...) up to t^23: below tan(pi/16) ~ 0.2 the rest is below 1e-18.
constexpr auto kAtanTerms = seriesTerms<12>([](int i) { return (i % 2 ? -1.0 : 1.0) / (2 * i + 1); });

template <std::size_t Count>
double horner(const std::array<double, Count>& terms, double z) {
  double sum = 0.0;
  for (const double term : terms) sum = term + z * sum;
  return sum;
}

double sinSeries(double r) { return r + r * (r * r) * horner(kSinTerms, r * r); }
double cosSeries(double r) { return 1.0 + (r * r) * horner(kCosTerms, r * r); }

// sin(r + quadrant * pi/2).
double quarterTurnSin(double r, int quadrant) {
  switch (quadrant & 3) {
    case 0: return sinSeries(r);
    case 1: return cosSeries(r);
    case 2: return -sinSeries(r);
    default: return -cosSeries(r);
  }
}

// atan of t in [0, 1]: two halvings, tan(a/2) = t / (1 + sqrt(1 + t^2)),
// bring t below tan(pi/16), where the series converges fast.
double atanUnit(double t) {
  for (int halving = 0; halving < 2; ++halving) t = t / (1.0 + std::sqrt(1.0 + t * t));
  return 4.0 * t * horner(kAtanTerms, t * t);
}

// Angle of (x, y) for finite x, y >= 0, not both zero.
double atanQuadrant(double y, double x) { return y <= x ? atanUnit(y / x) : kHalfPi - atanUnit(x / y); }

float withSignOf(float x, double magnitude) {
  const auto rounded = static_cast<float>(magnitude);
  return std::signbit(x) ? -rounded : rounded;
}

}  // namespace

float sin(float radians) {
  if (!std::isfinite(radians)) return kNaN;
  if (radians == 0.0f) return radians;  // -0 stays -0, which the series would lose
  const QuarterTurns turns = reduce(radians);
  return static_cast<float>(quarterTurnSin(turns.r, turns.quadrant));
}

float cos(float radians) {
  if (!std::isfinite(radians)) return kNaN;
  const QuarterTurns turns = reduce(radians);
  return static_cast<float>(quarterTurnSin(turns.r, turns.quadrant + 1));
}

float tan(float radians) {
  if (!std::isfinite(radians)) return kNaN;
  if (radians == 0.0f) return radians;  // -0 stays -0, which the series would lose
  const QuarterTurns turns = reduce(radians);
  const double s = sinSeries(turns.r);
  const double c = cosSeries(turns.r);
  return static_cast<float>(turns.quadrant % 2 == 0 ? s / c : -c / s);
}

float asin(float x) {
  if (!(std::fabs(x) <= 1.0f)) return kNaN;
  const double a = std::fabs(static_cast<double>(x));
  return withSignOf(x, atanQuadrant(a, std::sqrt((1.0 - a) * (1.0 + a))));
}

float acos(float x) {
  if (!(std::fabs(x) <= 1.0f)) return kNaN;
  const double a = std::fabs(static_cast<double>(x));
  const double angle = atanQuadrant(std::sqrt((1.0 - a) * (1.0 + a)), a);
  return static_cast<float>(std::signbit(x) ? kPi - angle : angle);
}

float atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const bool fromLeft = std::signbit(x);
  const double ay = std::fabs(static_cast<double>(y));
  const double ax = std::fabs(static_cast<double>(x));
  double angle = 0.0;
  if (ay == 0.0) {
    angle = fromLeft ? kPi : 0.0;
  } else if (std::isinf(ay)) {
    angle = std::isinf(ax) ? (fromLeft ? 0.75 * kPi : 0.25 * kPi) : kHalfPi;
  } else if (std::isinf(ax)) {
    angle = fromLeft ? kPi : 0.0;
  } else {
    angle = ax == 0.0 ? kHalfPi : atanQuadrant(ay, ax);
    if (fromLeft) angle = kPi - angle;
  }
  return withSignOf(y, angle);
}

float cbrt(float x) {
  if (!std::isfinite(x) || x == 0.0f) return x;
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(static_cast<double>(x)), &exponent);
  // x = m * 2^(3q) with m in [0.5, 4): cbrt(x) = cbrt(m) * 2^q.
  const int thirds = exponent >= 0 ? exponent / 3 : -((2 - exponent) / 3);
  const double m = std::ldexp(mantissa, exponent - 3 * thirds);
  // Newton's steps from a line through the range: 7 % off at worst, squared
  // by every step, so five reach the double's precision.
  double root = 0.7 + 0.25 * m;
  for (int step = 0; step < 5; ++step) root = (2.0 * root + m / (root * root)) / 3.0;
  return withSignOf(x, std::ldexp(root, thirds));
}

}  // namespace platform::portable
