// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zephil {

namespace {

// Strips only spaces and tabs at both ends; other whitespace stays and makes the text fail the
// checks below.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Checks the shape by hand before strtod, so forms strtod would otherwise take, such as "inf",
// "nan" or hex, are refused. For example, "-.5" passes with one digit, "." fails with none, and
// "1e" fails because the exponent has no digits.
std::optional<double> ParseNumber(std::string_view text) {
    std::string_view s = Trim(text);
    if (s.empty()) return std::nullopt;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++expDigits;
        if (expDigits == 0) return std::nullopt;
        i = j;
    }
    // Anything after the number rejects the whole text, so "12abc" gives nothing.
    if (i != s.size()) return std::nullopt;
    // strtod needs a NUL-terminated string, and a string_view need not have one.
    const std::string copy(s);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);  // the "C" locale: "." always
    // An exponent too large for a double, such as "1e400", gives infinity, which is refused here.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool IsNumeric(std::string_view text) {
    return ParseNumber(text).has_value();
}

// Unlike ParseNumber, this accepts trailing text: "12abc" gives 12. "", "-" and "abc" give
// nothing.
std::optional<long> ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    long v = 0;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Digits after v reaches 100000000000 are consumed but not added, so the result is at most
        // 999999999999.
        if (v < 100000000000L) v = v * 10 + (s[i] - '0');
        ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    return neg ? -v : v;
}

long RoundHalfAway(double value) {
    // Decide on the decimal form (15 significant digits), so 2.5 -> 3 and
    // 0.285 * 100 -> 29 just as a person reading the value would expect.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    const double d = std::strtod(buf, nullptr);
    // Negative values are mirrored around zero, so -2.5 gives -3 just as 2.5 gives 3.
    return static_cast<long>(d < 0 ? -std::floor(-d + 0.5) : std::floor(d + 0.5));
}

// decimals counts the characters after '.', and minInt counts the '0's before it; '#' adds
// neither. Example: 2.345 with "#0.00" gives decimals 2 and minInt 1. The scaled value is 234.5,
// which rounds to 235; this splits into "2" and "35", giving "2.35".
std::string FormatNumber(double value, std::string_view picture) {
    const std::size_t dot = picture.find('.');
    const std::string_view intPart = dot == std::string_view::npos ? picture : picture.substr(0, dot);
    const std::size_t decimals = dot == std::string_view::npos ? 0 : picture.size() - dot - 1;
    std::size_t minInt = 0;
    for (char c : intPart)
        if (c == '0') ++minInt;

    // Round on the 15-digit decimal form, half away from zero.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    double v = std::strtod(buf, nullptr);
    const bool negative = v < 0;
    v = std::fabs(v);
    const double scale = std::pow(10.0, static_cast<double>(decimals));
    std::snprintf(buf, sizeof buf, "%.15g", v * scale);
    const double scaled = std::floor(std::strtod(buf, nullptr) + 0.5);
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    std::string digits = buf;
    // Left-pads so at least one whole digit remains. For example, 0.07 with "#0.00" scales to 7,
    // pads to "007", and splits into "0" and "07".
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - decimals);
    const std::string frac = digits.substr(digits.size() - decimals);
    // A picture with no '0' before the point drops the lone zero, so 0.07 with "#.00" gives ".07".
    if (whole == "0" && minInt == 0) whole.clear();
    if (whole.size() < minInt) whole.insert(0, minInt - whole.size(), '0');
    std::string out;
    // The sign is written only when the rounded digits are not all zero, so -0.001 with "0.00"
    // gives "0.00" rather than "-0.00".
    if (negative && scaled != 0) out += '-';
    out += whole;
    if (decimals > 0) {
        out += '.';
        out += frac;
    }
    return out;
}

}  // namespace zephil
