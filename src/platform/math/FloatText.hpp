// Decimal text of floats as the game shows them, independent of the C locale.
#pragma once

#include <string>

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

}  // namespace platform
