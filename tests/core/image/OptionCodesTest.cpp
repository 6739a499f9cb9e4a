// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/OptionCodes.h"

using namespace zephil;

// Codes 1 to 17 have names; 0, 18 and any code out of range map to "NULL".
TEST(OptionCodes, KeyFunctionNameOfEveryCode) {
    const struct {
        int code;
        const char* name;
    } cases[] = {{1, "A/B"},  {2, "V/M"},   {12, "SFT"},  {13, "MON"},   {17, "VOX"},
                 {0, "NULL"}, {18, "NULL"}, {19, "NULL"}, {255, "NULL"}, {-1, "NULL"}};
    for (const auto& c : cases) EXPECT_EQ(KeyFunctionName(c.code), c.name) << c.code;
}

// After trailing blanks and everything from a NUL onward are cut, names must match exactly,
// including case. A leading blank, lowercase or an unknown name gives 0, while "NULL" gives 18.
TEST(OptionCodes, KeyFunctionCodeOfNames) {
    const struct {
        std::string name;
        int code;
    } cases[] = {{"A/B", 1},   {"TALK", 10},  {"VOX", 17},
                 {"NULL", 18}, {"VOX  ", 17}, {std::string("CAL\0x", 5), 9},  // trailing blanks and NUL cut
                 {"", 0},      {"vox", 0},    {"A/B/", 0},
                 {" A/B", 0}};
    for (const auto& c : cases) EXPECT_EQ(KeyFunctionCode(c.name), c.code) << c.name;
}

TEST(OptionCodes, OfferedKeyNames) {
    // The full list is in code order, so entry i maps back to code i + 1, with "NULL" as code 18.
    // The quick list has 16 names, running from V/M to VOX.
    const auto all = ProgrammableKeyNames();
    ASSERT_EQ(all.size(), 18u);
    EXPECT_EQ(all.front(), "A/B");
    EXPECT_EQ(all.back(), "NULL");
    const auto quick = QuickKeyNames();
    EXPECT_EQ(quick.size(), 16u);
    EXPECT_EQ(quick.front(), "V/M");
    EXPECT_EQ(quick.back(), "VOX");
    // Every name offered goes back to its own code.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(KeyFunctionCode(all[i]), int(i) + 1);
}
