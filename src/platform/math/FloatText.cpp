// Float to text through std::to_chars (locale-independent, correctly rounded).
#include "platform/math/FloatText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

// NaN and the infinities, or nullptr for a finite value.
const char* nonFiniteText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
  return nullptr;
}

}  // namespace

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
  // The largest float has 39 integer digits; with a sign, a point and 10 decimals that fits.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, std::clamp(decimals, 0, 10));
  return std::string(text, written.ptr);
}

}  // namespace platform
