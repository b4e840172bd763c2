// Decimal text of floats, and floats from text, independent of the C locale.
//
// Each function has two implementations that give the same results: one on
// std::to_chars/from_chars, used where the standard library has them for
// floating point, and one on snprintf/strtod (namespace printf_text) for a
// standard library without them (the browser build's). Both are always
// compiled, so the tests hold one to the other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The default text of a float: at most 7 significant digits, trailing zeros
// dropped, scientific when the exponent after rounding to 7 digits is below -4
// or at least 7, written with a capital E, a sign and two or more exponent
// digits. 2500 -> "2500", 0.1f -> "0.1", 1e7 -> "1E+07", 1e-5 -> "1E-05",
// 0.0001 -> "0.0001", -0.0 -> "-0", NaN -> "NaN", infinities -> "Infinity" and
// "-Infinity".
std::string defaultFloatText(float value);

// Fixed-point text with `decimals` digits after the point, clamped to [0, 10],
// correctly rounded from the float's exact value, exact halves to the even
// digit (2.5f, 0) -> "2": (59.84f, 1) -> "59.8", (59.84f, 3) -> "59.840",
// (59.84f, -2) -> "60". Non-finite values as in defaultFloatText.
std::string fixedFloatText(float value, int decimals);

// The shortest decimal that reads back as `value`, as the double nearest to
// it: JSON writers then print 0.1f as 0.1 rather than 0.10000000149011612.
// Non-finite values are returned unchanged.
double shortestDouble(float value);

// The number spelled by the whole of `text` as std::from_chars reads it: an
// optional '-', digits with an optional point and exponent, or inf, infinity,
// nan; no spaces, no '+', no hexadecimal. nullopt for anything else and for a
// finite number beyond the type's range.
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

namespace printf_text {
std::string defaultFloatText(float value);
std::string fixedFloatText(float value, int decimals);
double shortestDouble(float value);
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
}  // namespace printf_text

}  // namespace platform
