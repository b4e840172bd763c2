// Float text through std::to_chars/from_chars where the standard library has
// them for floating point, and through snprintf/strtod otherwise.
#include "platform/math/FloatText.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// NaN and the infinities, or nullptr for a finite value.
const char* nonFiniteText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
  return nullptr;
}

// The length of the number std::from_chars would read at the start of
// `text`, or 0 when it reads none.
size_t numberLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const auto startsWithWord = [&](std::string_view word) {
    if (text.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
      if ((text[i + k] | 0x20) != word[k]) return false;
    }
    return true;
  };
  if (startsWithWord("infinity")) return i + 8;
  if (startsWithWord("inf")) return i + 3;
  if (startsWithWord("nan")) {
    i += 3;
    // "nan(chars)" where chars are letters, digits and underscores.
    if (i < text.size() && text[i] == '(') {
      size_t k = i + 1;
      while (k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_')) ++k;
      if (k < text.size() && text[k] == ')') return k + 1;
    }
    return i;
  }
  const auto isDigit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  size_t digits = 0;
  while (isDigit(i)) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (isDigit(i)) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (isDigit(k)) {
      while (isDigit(k)) ++k;
      i = k;
    }
  }
  return i;
}

template <class T>
std::optional<T> parseWithStrtod(std::string_view text) {
  if (text.empty() || numberLength(text) != text.size()) return std::nullopt;
  const std::string copy(text);
  errno = 0;
  const T value = std::is_same_v<T, float> ? std::strtof(copy.c_str(), nullptr) : std::strtod(copy.c_str(), nullptr);
  // strtod also reports ERANGE for a result in the subnormal range, which
  // from_chars reads; only overflow, and underflow to zero, are out of range.
  if (errno == ERANGE && (std::isinf(value) || value == T{0})) return std::nullopt;
  return value;
}

template <class T>
[[maybe_unused]] std::optional<T> parseWithFromChars(std::string_view text) {
#if defined(__cpp_lib_to_chars)
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
#else
  return parseWithStrtod<T>(text);
#endif
}

}  // namespace

namespace printf_text {

std::string defaultFloatText(float value) {
  if (const char* text = nonFiniteText(value)) return text;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
  return std::string(text, static_cast<size_t>(length));
}

std::string fixedFloatText(float value, int decimals) {
  if (const char* text = nonFiniteText(value)) return text;
  // The largest float has 39 integer digits; with a sign, a point and 10 decimals that fits.
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 10), static_cast<double>(value));
  return std::string(text, static_cast<size_t>(length));
}

double shortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  const float magnitude = std::fabs(value);
  const double sign = std::signbit(value) ? -1.0 : 1.0;
  // The shortest digits: the first count whose nearest decimal reads back.
  // Just above a power of two the floats below are twice as dense as those
  // above, so the nearest decimal may miss below while the next one up
  // still reads back: that one is tried too.
  char text[48];
  double decimal = magnitude;
  int digits = 1;
  int exponent = 0;
  for (; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(magnitude));
    char* exponentMark = std::strchr(text, 'e');
    exponent = std::atoi(exponentMark + 1);
    decimal = std::strtod(text, nullptr);
    if (static_cast<float>(decimal) == magnitude) break;
    std::string mantissa(text, exponentMark);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    std::snprintf(text, sizeof text, "%llde%d", std::atoll(mantissa.c_str()) + 1, exponent - (digits - 1));
    decimal = std::strtod(text, nullptr);
    if (static_cast<float>(decimal) == magnitude) {
      // Its exponent, which the carry of 9.99 -> 10.0 may have raised.
      std::snprintf(text, sizeof text, "%.*e", digits - 1, decimal);
      exponent = std::atoi(std::strchr(text, 'e') + 1);
      break;
    }
  }
  // std::to_chars writes a whole number in fixed notation when that is no
  // longer than the scientific one, and then it writes the float's exact
  // integer digits rather than the shortest digits padded with zeros.
  const int scientificLength = digits + (digits > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
  if (exponent >= digits - 1 && exponent + 1 <= scientificLength) return sign * static_cast<double>(magnitude);
  return sign * decimal;
}

std::optional<double> parseDouble(std::string_view text) { return parseWithStrtod<double>(text); }
std::optional<float> parseFloat(std::string_view text) { return parseWithStrtod<float>(text); }

}  // namespace printf_text

#if defined(__cpp_lib_to_chars)

std::string defaultFloatText(float value) {
  if (const char* text = nonFiniteText(value)) return text;
  // "%.7g" semantics; the longest result is like "-1.234567e-38".
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
  std::replace(text, written.ptr, 'e', 'E');
  return std::string(text, written.ptr);
}

std::string fixedFloatText(float value, int decimals) {
  if (const char* text = nonFiniteText(value)) return text;
  char text[64];
  const auto written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, std::clamp(decimals, 0, 10));
  return std::string(text, written.ptr);
}

double shortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double decimal = value;
  std::from_chars(text, written.ptr, decimal);
  return decimal;
}

#else

std::string defaultFloatText(float value) { return printf_text::defaultFloatText(value); }
std::string fixedFloatText(float value, int decimals) { return printf_text::fixedFloatText(value, decimals); }
double shortestDouble(float value) { return printf_text::shortestDouble(value); }

#endif

std::optional<double> parseDouble(std::string_view text) { return parseWithFromChars<double>(text); }
std::optional<float> parseFloat(std::string_view text) { return parseWithFromChars<float>(text); }

}  // namespace platform
