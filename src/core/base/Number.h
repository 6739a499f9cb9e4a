// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Locale-independent numbers: the program formats and parses every number with
// "." as decimal separator, whatever the user's locale.
#include <optional>
#include <string>
#include <string_view>

namespace zephil {

// The value of a numeric text, or nothing when the text is not a number.
// Accepts surrounding blanks, a sign, digits with one ".", and an exponent
// ("1e3"), as a basic numeric check would; "", "." and "1.2.3" are not numbers.
std::optional<double> ParseNumber(std::string_view text);
bool IsNumeric(std::string_view text);

// Whole number of a text: leading blanks, sign and digits; stops at the first
// other character; nothing when no digit stands there.
std::optional<long> ParseInteger(std::string_view text);

// Formats like a picture of '0' (digit always shown), '#' (digit shown when
// significant) and one '.': "#0.00000", "000.00000", "0000", "#0.0".
// Rounds half away from zero on the decimal form of the value.
std::string FormatNumber(double value, std::string_view picture);

// Rounds half away from zero to a whole number.
long RoundHalfAway(double value);

}  // namespace zephil
