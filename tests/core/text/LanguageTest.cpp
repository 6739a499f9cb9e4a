// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "text/Language.h"

using namespace zephil;
using zephil::test::TempFolder;

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides. A zh_CN locale,
// alone or followed by '.' or '@', gives 2; every other locale gives 1, 'zh_CNX' included.
TEST(LanguageChoice, FromLocale) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        // 1 selects english.ini and 2 selects chinese.ini, as LangFileName shows below.
        int expected;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", 2},
        {nullptr, nullptr, "zh_CN", 2},
        {nullptr, nullptr, "zh_CN.GB18030", 2},
        {nullptr, nullptr, "zh_CN@stroke", 2},
        {nullptr, nullptr, "zh_TW.UTF-8", 1},
        {nullptr, nullptr, "zh_HK", 1},
        {nullptr, nullptr, "en_US.UTF-8", 1},
        {nullptr, nullptr, "C", 1},
        {nullptr, nullptr, nullptr, 1},
        {"", "", "zh_CN.UTF-8", 2},
        {"en_US.UTF-8", nullptr, "zh_CN.UTF-8", 1},
        {"zh_CN.UTF-8", nullptr, "en_US.UTF-8", 2},
        {nullptr, "zh_CN.UTF-8", "en_GB", 2},
        {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", 1},
        {nullptr, nullptr, "zh_CNX", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LangIndexFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    // Only 'en' and 'zh' are accepted; any other name, the empty one included, gives a value that
    // tests false.
    EXPECT_EQ(LangIndexFromOption("en"), 1);
    EXPECT_EQ(LangIndexFromOption("zh"), 2);
    EXPECT_FALSE(LangIndexFromOption("de"));
    EXPECT_FALSE(LangIndexFromOption(""));
}

TEST(LanguageTexts, StateFollowsLangIndex) {
    // LanguageFile is the root joined with LangFilePath.
    LanguageTexts t("/opt/app", 2);
    EXPECT_EQ(t.LangIndex(), 2);
    EXPECT_EQ(t.LangFileName(), "chinese.ini");
    EXPECT_EQ(t.LangFilePath(), "/language/chinese.ini");
    EXPECT_EQ(t.LanguageFile(), "/opt/app/language/chinese.ini");
    // An index out of range falls back to 1, English.
    t.SetLangIndex(7);
    EXPECT_EQ(t.LangIndex(), 1);
    EXPECT_EQ(t.LangFileName(), "english.ini");
}

// 29006 and 10221 have texts in the program itself, so the file's 29006 entry is ignored. 29999
// reads empty although the file has it, so that number is not looked up in the file either.
TEST(LanguageTexts, BuiltInNumbersAreNeverReadFromTheFile) {
    TempFolder dir;
    dir.Write("language/english.ini", "[OTHER]\n29006=from file\n29999=from file\n");
    LanguageTexts t(dir.str(), 1);
    EXPECT_EQ(t.LangText(29006), "&Play");
    EXPECT_EQ(t.LangText(10221), "&Roger Beep");
    EXPECT_EQ(t.LangText(29999), "");
    t.SetLangIndex(2);
    // Built-in texts follow the language too.
    EXPECT_EQ(t.LangText(29006), "播放(&P)");
    EXPECT_EQ(t.BiText(BiTextId::CloseCaption), "关闭(&C)");
}

// Values are trimmed, and an index change selects the other file.
TEST(LanguageTexts, ReadsTheFileOfTheCurrentLanguageOncePerLanguage) {
    TempFolder dir;
    dir.Write("language/english.ini",
              "[OTHER]\n1041=  &Read  \n10000=Ten thousand\n20=Arial\n[MSG]\n9001=Save, \"now\"?\n"
              "[OPTION]\n60024=Option en\n");
    dir.Write("language/chinese.ini", "[other]\n1041=读频(&R)\n");
    LanguageTexts t(dir.str(), 1);
    EXPECT_EQ(t.LangText(1041), "&Read");
    EXPECT_EQ(t.LangText(10000), "Ten thousand");
    EXPECT_EQ(t.MsgText("9001"), "Save, \"now\"?");
    EXPECT_EQ(t.OptionText(60024), "Option en");
    EXPECT_EQ(t.LangText(1042), "") << "missing key";
    EXPECT_EQ(t.MsgText("900C"), "") << "missing key";
    t.SetLangIndex(2);
    EXPECT_EQ(t.LangText(1041), "读频(&R)");
    EXPECT_EQ(t.OptionText(60024), "") << "missing section";
    // The file is rewritten while Chinese stays selected, so the cached text must still be served.
    dir.Write("language/chinese.ini", "[OTHER]\n1041=changed\n");
    EXPECT_EQ(t.LangText(1041), "读频(&R)") << "read once while the language stays";
    t.SetLangIndex(1);
    EXPECT_EQ(t.LangText(1041), "&Read");
    t.SetLangIndex(2);
    // Switching away and back reads the file again and picks up the new text.
    EXPECT_EQ(t.LangText(1041), "changed") << "a change of language reads the file again";
}

TEST(LanguageTexts, MissingFileGivesEmptyTexts) {
    TempFolder dir;
    LanguageTexts t(dir.str(), 1);
    EXPECT_EQ(t.LangText(1041), "");
    EXPECT_EQ(t.MsgText("9001"), "");
    EXPECT_EQ(t.OptionText(60024), "");
}

TEST(LanguageTexts, LongValuesAreCutToTheBuffer) {
    TempFolder dir;
    // Character 254 is the blank before 'bcdefg', and from character 512 on every character is
    // 'z', so each cut lands at a known place.
    const std::string longText = std::string(253, 'a') + " bcdefg" + std::string(300, 'z');
    dir.Write("language/english.ini", "[OTHER]\n1=" + longText + "\n[MSG]\n9001=" + longText +
                                          "\n[OPTION]\n60024=" + longText + "\n");
    LanguageTexts t(dir.str(), 1);
    EXPECT_EQ(t.LangText(1), std::string(253, 'a')) << "254 characters kept, then the blank trimmed";
    EXPECT_EQ(t.MsgText("9001"), longText.substr(0, 511));
    EXPECT_EQ(t.OptionText(60024), longText.substr(0, 511));
}
