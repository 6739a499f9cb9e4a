// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "base/Number.h"
#include "base/TextUtil.h"

using namespace zephil;

// '0' forces a digit and '#' shows one only when needed: 5 with "000.00000" gives "005.00000", and
// 0.04 with "#.0" gives ".0". Rounding carries, so 99.999999 becomes "100.00000", and 2.25 rounds
// up to "2.3".
TEST(Number, FormatsPictures) {
    struct Case {
        double v;
        const char* pic;
        const char* out;
    } cases[] = {
        {435.0125, "#0.00000", "435.01250"},
        {0.5, "#0.00000", "0.50000"},
        {5, "000.00000", "005.00000"},
        {435, "0000", "0435"},
        {43501250.000000004, "000000000", "043501250"},
        {251.1, "#0.0", "251.1"},
        {2.25, "#0.0", "2.3"},
        {-1.5, "#0.0", "-1.5"},
        {0.04, "#.0", ".0"},
        {99.999999, "#0.00000", "100.00000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.v, c.pic), c.out) << c.v << " " << c.pic;
}

// ParseNumber needs the whole trimmed text to be one number, so "12a" and "1,5" fail; ParseInteger
// takes the leading digits after spaces.
TEST(Number, ParsesOnlyNumbers) {
    EXPECT_EQ(ParseNumber(" 435.0125 "), 435.0125);
    EXPECT_EQ(ParseNumber("-5"), -5.0);
    EXPECT_EQ(ParseNumber("1e3"), 1000.0);
    EXPECT_EQ(ParseNumber(".5"), 0.5);
    for (const char* bad : {"", " ", ".", "1.2.3", "abc", "1,5", "12a", "e5", "1e"})
        EXPECT_FALSE(ParseNumber(bad).has_value()) << bad;
    EXPECT_EQ(ParseInteger(" 12ab"), 12);
    EXPECT_FALSE(ParseInteger("x1").has_value());
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
}

// CutAtNul drops everything from the first NUL and any trailing spaces. FindComboText falls back
// to the given default, or to the first entry when that default is empty. ListItemOr gives an
// empty string when both the index and the fallback are out of range.
TEST(TextUtil, CutsAndFinds) {
    EXPECT_EQ(CutAtNul(std::string("AB\0CD  ", 7)), "AB");
    EXPECT_EQ(CutAtNul("AB   "), "AB");
    EXPECT_EQ(CutAtNul(std::string("\0     ", 6)), "");
    const std::vector<std::string> list{"a", "b"};
    EXPECT_EQ(FindComboText(list, "b", "z"), "b");
    EXPECT_EQ(FindComboText(list, "c", "z"), "z");
    EXPECT_EQ(FindComboText(list, "c", ""), "a");
    EXPECT_EQ(FindComboText({}, "c", ""), "");
    EXPECT_EQ(ListItemOr(1, list, 0), "b");
    EXPECT_EQ(ListItemOr(5, list, 0), "a");
    EXPECT_EQ(ListItemOr(-1, list, 9), "");
}
