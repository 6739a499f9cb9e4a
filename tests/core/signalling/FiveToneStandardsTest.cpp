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

}  // namespace
}  // namespace zephil
