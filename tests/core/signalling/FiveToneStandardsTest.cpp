// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ScriptedPrompter.h"
#include "signalling/FiveToneStandards.h"

namespace zephil {
namespace {

TEST(FiveToneStandards, NamesInStoredOrder) {
    const auto& names = Tone5StandardNames();
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names.front(), "ZVEI1");
    EXPECT_EQ(names[5], "PDZVEI");
    EXPECT_EQ(names[10], "EURO SIGNAL");
    EXPECT_EQ(names.back(), "CCITT");
    EXPECT_EQ(Tone5StandardName(9), "EEA");
    EXPECT_EQ(Tone5StandardName(14), "");
    EXPECT_EQ(Tone5StandardName(-1), "");
    EXPECT_EQ(Tone5StandardIndex("MODAT"), 12);
    EXPECT_EQ(Tone5StandardIndex("zvei1"), -1);
}

TEST(FiveToneStandards, DefaultToneLengths) {
    const std::pair<const char*, int> cases[] = {
        {"ZVEI1", 70}, {"CCIR1", 100},       {"CCIR2", 70}, {"PCCIR", 100},
        {"EEA", 40},   {"EURO SIGNAL", 100}, {"MODAT", 40}, {"CCITT", 70},
    };
    for (const auto& [name, ms] : cases) EXPECT_EQ(DefaultToneLength(name), ms) << name;
    EXPECT_FALSE(DefaultToneLength("XYZ").has_value());
    EXPECT_FALSE(DefaultToneLength("").has_value());
}

TEST(FiveToneStandards, ToneLengthFallback) {
    EXPECT_EQ(ToneLengthOr70(30), 30);
    EXPECT_EQ(ToneLengthOr70(120), 120);
    EXPECT_EQ(ToneLengthOr70(29), 70);
    EXPECT_EQ(ToneLengthOr70(121), 70);
    EXPECT_EQ(ToneLengthOr70(0), 70);
}

TEST(FiveToneStandards, FrequencySpotChecks) {
    struct Case {
        int standard;
        char digit;
        const char* text;
    };
    const Case cases[] = {
        {0, '0', "2400"}, {0, 'F', "680"},  {1, 'A', "885"},    {2, 'B', ""},       {4, 'A', "825/885"},
        {5, 'F', ""},     {6, 'E', "2110"}, {8, 'A', "1050"},   {9, 'F', "2247"},   {10, '0', "979.8"},
        {10, 'A', ""},    {11, 'B', "571"}, {12, 'E', "487.5"}, {13, '0', "400.0"}, {13, 'F', "0.0"},
        {14, '0', ""},    {0, 'a', ""},     {0, 'G', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tone5FrequencyText(c.standard, c.digit), c.text) << c.standard << " " << c.digit;
}

TEST(FiveToneStandards, ToneTablePanelText) {
    const test::NumberTexts texts;
    const std::string zvei1 = ToneTableText("ZVEI1", texts);
    EXPECT_EQ(zvei1,
              "ZVEI1\r\noption 60085(Hz)\r\n"
              "0 2400\r\n1 1060\r\n2 1160\r\n3 1270\r\n4 1400\r\n5 1530\r\n6 1670\r\n7 1830\r\n"
              "8 2000\r\n9 2200\r\nA 2800\r\nB 810\r\nC 970\r\nD 885\r\nE 2600\r\nF 680\r\n"
              "option 60086(ms) 70\r\noption 60087 A\r\noption 60088 E\r\n");

    const std::string eea = ToneTableText("EEA", texts);
    EXPECT_NE(eea.find("\r\nA 1055\r\n"), std::string::npos);
    EXPECT_NE(eea.find("\r\nF 2247\r\n"), std::string::npos);
    EXPECT_NE(eea.find("option 60086(ms) 40\r\n"), std::string::npos);

    const std::string zvei3 = ToneTableText("ZVEI3", texts);
    for (const char* line : {"\r\nB \r\n", "\r\nC \r\n", "\r\nD \r\n", "\r\nF \r\n"})
        EXPECT_NE(zvei3.find(line), std::string::npos) << line;

    EXPECT_EQ(ToneTableText("NONE", texts), "NONE\r\noption 60085(Hz)\r\n");
}

// Every cell of the tone tables, written out digit by digit (one row per digit,
// one column per standard in stored order), so that a value moved to the wrong
// digit or standard shows here.
TEST(FiveToneStandards, EveryToneTableCell) {
    // clang-format off
    const char* const rows[16][kTone5StandardCount] = {
        //        ZVEI1   ZVEI2   ZVEI3   PZVEI   DZVEI      PDZVEI  CCIR1   CCIR2   PCCIR   EEA     EURO     NATEL   MODAT     CCITT
        /* 0 */ {"2400", "2400", "2200", "2400", "2200",    "2200", "1981", "1981", "1981", "1981", "979.8",  "1633", "637.5",  "400.0"},
        /* 1 */ {"1060", "1060", "970",  "1060", "970",     "970",  "1124", "1124", "1124", "1124", "903.1",  "631",  "787.5",  "697.0"},
        /* 2 */ {"1160", "1160", "1060", "1160", "1060",    "1060", "1197", "1197", "1197", "1197", "832.5",  "697",  "937.5",  "770.0"},
        /* 3 */ {"1270", "1270", "1160", "1270", "1160",    "1160", "1275", "1275", "1275", "1275", "767.4",  "770",  "1087.5", "852.0"},
        /* 4 */ {"1400", "1400", "1270", "1400", "1270",    "1270", "1358", "1358", "1358", "1358", "707.4",  "852",  "1237.5", "941.0"},
        /* 5 */ {"1530", "1530", "1400", "1530", "1400",    "1400", "1446", "1446", "1446", "1446", "652.0",  "941",  "1387.5", "1209.0"},
        /* 6 */ {"1670", "1670", "1530", "1670", "1530",    "1530", "1540", "1540", "1540", "1540", "601.0",  "1040", "1537.5", "1335.0"},
        /* 7 */ {"1830", "1830", "1670", "1830", "1670",    "1670", "1640", "1640", "1640", "1640", "554.0",  "1209", "1687.5", "1477.0"},
        /* 8 */ {"2000", "2000", "1830", "2000", "1830",    "1830", "1747", "1747", "1747", "1747", "510.7",  "1336", "1837.5", "1663.0"},
        /* 9 */ {"2200", "2200", "2000", "2200", "2000",    "2000", "1860", "1860", "1860", "1860", "470.8",  "1477", "1987.5", "1800.0"},
        /* A */ {"2800", "885",  "885",  "970",  "825/885", "825",  "2400", "2400", "1050", "1055", "",       "1995", "",       "1900.0"},
        /* B */ {"810",  "810",  "",     "810",  "740",     "886",  "930",  "930",  "930",  "930",  "",       "571",  "",       "2000.0"},
        /* C */ {"970",  "740",  "",     "2800", "2600",    "2600", "2247", "2247", "2400", "2400", "",       "2205", "",       "2100.0"},
        /* D */ {"885",  "680",  "",     "885",  "885",     "856",  "991",  "991",  "991",  "991",  "",       "2437", "",       "2200.0"},
        /* E */ {"2600", "970",  "2400", "2600", "2400",    "2400", "2110", "2110", "2110", "2110", "1062.9", "1805", "487.5",  "2300.0"},
        /* F */ {"680",  "2600", "",     "680",  "680",     "",     "1055", "1055", "",     "2247", "",       "2694", "",       "0.0"},
    };
    // clang-format on
    const std::string digits = "0123456789ABCDEF";
    for (std::size_t d = 0; d < digits.size(); ++d)
        for (int standard = 0; standard < kTone5StandardCount; ++standard)
            EXPECT_EQ(Tone5FrequencyText(standard, digits[d]), rows[d][standard])
                << Tone5StandardName(standard) << " digit " << digits[d];
}

}  // namespace
}  // namespace zephil
