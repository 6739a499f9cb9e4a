// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "text/CodePage.h"

using namespace zephil;

// Conversion works in both directions and keeps embedded NUL bytes and the empty string.
TEST(CodePage, ConvertsBothWays) {
    const std::string gbk = "\xD6\xD0\xCE\xC4 ABC";  // "中文 ABC"
    EXPECT_EQ(GbkToUtf8(gbk), "中文 ABC");
    EXPECT_EQ(Utf8ToGbk("中文 ABC"), gbk);
    EXPECT_EQ(GbkToUtf8(std::string("A\0B", 3)), std::string("A\0B", 3)) << "NULs of fixed fields stay";
    EXPECT_EQ(GbkToUtf8(""), "");
}

// Each character or byte run that cannot be converted becomes one '?', including a lead byte or a
// cut UTF-8 sequence at the end of the input.
TEST(CodePage, WhatCannotBeConvertedBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToGbk("a한b"), "a?b") << "no Hangul in GBK";
    EXPECT_EQ(Utf8ToGbk("x😀y"), "x?y");
    EXPECT_EQ(Utf8ToGbk("a\xFF"
                        "b"),
              "a?b")
        << "broken UTF-8";
    EXPECT_EQ(Utf8ToGbk("a\xE4\xB8"), "a?") << "cut sequence at the end";
    EXPECT_EQ(GbkToUtf8("a\xFF"
                        "b"),
              "a?b");
    EXPECT_EQ(GbkToUtf8("ab\xD6"), "ab?") << "half a two-byte character at the end of a field";
}

TEST(CodePage, FittingNeverSplitsATwoByteCharacter) {
    // The fit keeps whole characters only: a limit of 3 bytes holds just the first two-byte
    // character.
    EXPECT_EQ(Utf8ToGbkFitting("中文", 3), "\xD6\xD0");
    EXPECT_EQ(Utf8ToGbkFitting("中文", 4), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(Utf8ToGbkFitting("abc", 2), "ab");
}
