// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ScriptedPrompter.h"
#include "image/Channel.h"
#include "image/Formats.h"

namespace zephil {
namespace {

using test::NumberTexts;
using test::ScriptedPrompter;

// Shared fixture for the calls that take a UserIo. Every message those calls show lands in
// prompter.shown, and the helpers below check that list and empty it after each call, so a message
// from one case is never counted against the next. The cases treat band0 as 430–440 and 144–148
// MHz, and band1 as 400–490 and 136–174 MHz.
class FormatsTest : public ::testing::Test {
protected:
    ScriptedPrompter prompter;
    NumberTexts texts;
    // io holds prompter and texts, so both must be declared above it, because members are built in
    // declaration order.
    UserIo io{prompter, texts};
    BandLimitTable band0 = ParseBandLimits(BandTextOf(0));
    BandLimitTable band1 = ParseBandLimits(BandTextOf(1));

    // A warning here means exactly one message: the text NumberTexts gives as "text 2001", a
    // warning icon and only an Ok button.
    void ExpectWarnedOnce() {
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, "text 2001");
        EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
        EXPECT_EQ(prompter.shown[0].buttons, Buttons::Ok);
        prompter.shown.clear();
    }
    void ExpectSilent() {
        // The streamed text is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text;
        prompter.shown.clear();
    }
};

TEST_F(FormatsTest, DigitsToFreqText) {
    // Nine stored digits are four of whole MHz followed by five of fraction. For example,
    // "014450000" splits into 0144 and 50000, giving "144.50000". A shorter run is read as whole
    // MHz only.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"043501250", "435.01250"},
        {"014450000", "144.50000"},
        {"014500000", "145.00000"},
        {"0435", "435.00000"},                        // a prefix: whole MHz
        {std::string("0435\0    ", 9), "435.00000"},  // NUL tail as stored
        {"FFFFFFFFF", ""},                            // none
        {"", ""},
        {"         ", ""},
    };
    // Each readable input returns without showing anything, including the all-F and blank forms.
    for (const auto& [digits, text] : cases) EXPECT_EQ(DigitsToFreqText(digits, io), text) << digits;
    ExpectSilent();

    // A letter, an F run that is not all F, or a decimal point makes the digits unreadable. The
    // result is then empty, and one Ok message reads "Not IsNumeric".
    for (const char* bad : {"04350125A", "FFFFFFFF0", "0435.0125"}) {
        EXPECT_EQ(DigitsToFreqText(bad, io), "") << bad;
        ASSERT_EQ(prompter.texts(), std::vector<std::string>{"Not IsNumeric"}) << bad;
        EXPECT_EQ(prompter.shown[0].buttons, Buttons::Ok);
        prompter.shown.clear();
    }
}

TEST(Formats, FreqTextToDigits) {
    // The inverse pads whole MHz to four digits and the fraction to five, so "145.5" becomes 0145
    // and 50000. Text with no point and four or more figures yields only the four-digit MHz
    // prefix. A sign, a letter or five whole-MHz figures gives an empty result.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"145", "014500000"},
        {"435", "043500000"},
        {"5", "000500000"},
        {"4350125", "0435"},  // four figures or more without a point: first three are MHz
        {"435.0125", "043501250"},
        {"145.5", "014550000"},
        {"435.01250", "043501250"},
        {"0.6", "000060000"},
        {"abc", ""},
        {"-5.0", ""},
        {"99999.9", ""},  // cannot be held in nine digits
        {"a435", ""},
    };
    for (const auto& [text, digits] : cases) EXPECT_EQ(FreqTextToDigits(text), digits) << text;
}

// Text already in the three-point-five form survives encoding and decoding unchanged, and nothing
// is shown.
TEST_F(FormatsTest, DigitTextRoundTrip) {
    for (const char* text : {"435.01250", "144.00000", "145.00000", "136.12500", "489.99750"})
        EXPECT_EQ(DigitsToFreqText(FreqTextToDigits(text), io), text);
    ExpectSilent();
}

TEST_F(FormatsTest, CheckFreqCorrectsOutOfBandValues) {
    struct Case {
        double value, fallback, expected;
        bool warns;
    };
    // A value inside a band is returned as is. Outside every band, a zero fallback picks the
    // nearest of the limits 430, 440, 144 and 148: 420 is 10 from 430, and 500 is 60 from 440. A
    // nonzero fallback is returned instead. Both kinds of correction warn once. For 289, both 430
    // and 148 are 141 away.
    const std::vector<Case> cases = {
        {435.5, 0, 435.5, false}, {146, 0, 146, false},      {430, 0, 430, false}, {148, 0, 148, false},
        {420, 0, 430, true},      {150, 0, 148, true},       {300, 0, 430, true},  {500, 0, 440, true},
        {289, 0, 430, true},  // as near to 148 as to 430: the earlier limit wins
        {420, 435, 435, true},    {100, 144.5, 144.5, true},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CheckFreq(c.value, c.fallback, band0, io), c.expected) << c.value;
        if (c.warns)
            ExpectWarnedOnce();
        else
            ExpectSilent();
    }
    // Against band1, 300 is 100 from 400 and 126 from 174, so 400 comes back.
    EXPECT_DOUBLE_EQ(CheckFreq(300, 0, band1, io), 400);
    ExpectWarnedOnce();
}

TEST_F(FormatsTest, FreqNotNumericAndNearestOf) {
    // FreqNotNumeric warns even when it returns its argument unchanged. With 0 it yields 430, not
    // the nearer 144.
    EXPECT_DOUBLE_EQ(FreqNotNumeric(0, band0, io), 430);
    ExpectWarnedOnce();
    EXPECT_DOUBLE_EQ(FreqNotNumeric(145.5, band0, io), 145.5);
    ExpectWarnedOnce();
    // A tie, such as 15 between 10 and 20, goes to the first entry. InRange includes both ends.
    EXPECT_DOUBLE_EQ(NearestOf({10, 20}, 15), 10);
    EXPECT_DOUBLE_EQ(NearestOf({10, 20}, 16), 20);
    EXPECT_TRUE(InRange(1, 2, 1));
    EXPECT_TRUE(InRange(1, 2, 2));
    EXPECT_FALSE(InRange(1, 2, 2.00001));
}

TEST_F(FormatsTest, CheckTxInBandAndSameBand) {
    // The transmit value is bounded by the band that holds the receive value. With receive at 435,
    // 445 becomes 440. 146, a valid VHF value, becomes 430, because 430 is 284 away and 440 is
    // 294. When the receive value is in no band, the receive value itself is returned with no
    // message.
    EXPECT_DOUBLE_EQ(CheckTxInBand(438, 435, band0, io), 438);
    ExpectSilent();
    EXPECT_DOUBLE_EQ(CheckTxInBand(445, 435, band0, io), 440);
    ExpectWarnedOnce();
    EXPECT_DOUBLE_EQ(CheckTxInBand(140, 146, band0, io), 144);
    ExpectWarnedOnce();
    EXPECT_DOUBLE_EQ(CheckTxInBand(146, 435, band0, io), 430);  // checked against the receive band
    ExpectWarnedOnce();
    EXPECT_DOUBLE_EQ(CheckTxInBand(150, 300, band0, io), 300);  // receive in no band
    ExpectSilent();

    // True only when both values sit in the same band. A value outside every band makes the result
    // false, even when compared with itself.
    EXPECT_TRUE(SameBand(435, 438, band0));
    EXPECT_TRUE(SameBand(144.5, 147, band0));
    EXPECT_FALSE(SameBand(435, 146, band0));
    EXPECT_FALSE(SameBand(300, 300, band0));  // in no band at all
    EXPECT_FALSE(SameBand(435, 450, band0));
}

TEST_F(FormatsTest, TxDisplayText) {
    struct Case {
        const char* rx;
        const char* tx;
        int shift;
        const char* expected;
    };
    // ShiftDir selects the transmit text. 0 shows the receive frequency, 1 adds the TxFreq offset,
    // 2 subtracts it, and 3 shows TxFreq itself. For example, 144.5 plus 0.6 gives "145.10000". An
    // all-F receive field shows empty whatever the shift.
    const std::vector<Case> cases = {
        {"043500000", "000500000", 0, "435.00000"}, {"043500000", "014500000", 3, "145.00000"},
        {"043500000", "000500000", 1, "440.00000"}, {"043500000", "000500000", 2, "430.00000"},
        {"014450000", "000060000", 1, "145.10000"}, {"043501250", "000000000", 1, "435.01250"},
        {"FFFFFFFFF", "000500000", 1, ""},          {"FFFFFFFFF", "000500000", 0, ""},
    };
    for (const auto& c : cases) {
        // Each case starts from a default record, so only the three fields set here differ.
        FreData r = DefaultChannelRecord(1);
        r.RxFreq = c.rx;
        r.TxFreq = c.tx;
        r.ShiftDir = static_cast<std::int16_t>(c.shift);
        EXPECT_EQ(TxDisplayText(r, io), c.expected) << c.rx << " " << c.shift;
    }
    ExpectSilent();

    // An offset that is not a number shows as it decodes: empty.
    FreData r = DefaultChannelRecord(1);
    r.RxFreq = "043500000";
    r.TxFreq = "0000000AB";
    r.ShiftDir = 1;
    EXPECT_EQ(TxDisplayText(r, io), "");
    // The unreadable offset is reported by the same "Not IsNumeric" message that DigitsToFreqText
    // shows.
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Not IsNumeric"});
}

TEST_F(FormatsTest, TxFreqChecked) {
    // Text inside the receive band is reformatted with five decimals. Otherwise the stored value,
    // the second argument, comes back with one warning. When that stored value holds no frequency,
    // as all F or empty, the result is 430.00000.
    EXPECT_EQ(TxFreqChecked("438", "043500000", band0, io), "438.00000");
    EXPECT_EQ(TxFreqChecked("145.125", "043500000", band0, io), "145.12500");
    ExpectSilent();
    EXPECT_EQ(TxFreqChecked("420", "043500000", band0, io), "435.00000");  // back to the stored value
    ExpectWarnedOnce();
    EXPECT_EQ(TxFreqChecked("abc", "043500000", band0, io), "435.00000");
    ExpectWarnedOnce();
    EXPECT_EQ(TxFreqChecked("abc", "FFFFFFFFF", band0, io), "430.00000");
    ExpectWarnedOnce();
    EXPECT_EQ(TxFreqChecked("300", "", band0, io), "430.00000");
    ExpectWarnedOnce();
}

TEST_F(FormatsTest, OffsetFromTx) {
    struct Case {
        const char* offset;
        const char* rx;
        int direction;
        const BandLimitTable* limits;
        const char* expected;
        int expectedDirection;
        bool warns;
    };
    // The offset is checked through the transmit value it forms with the receive value and
    // direction. A corrected transmit value is turned back into an offset and may flip the
    // direction: "-10" below 435 lands at 445, clamps to 440, and returns 5 with direction 1. With
    // direction 0 no case warns; 95 and 80.5 come out as 80, while 80.4 is kept. An unreadable
    // offset, an empty receive value or a receive value in no band gives "0.00000" silently and
    // leaves the direction unchanged.
    const std::vector<Case> cases = {
        {"5", "435.00000", 2, &band0, "5.00000", 2, false},
        {"5", "435.00000", 1, &band0, "5.00000", 1, false},
        {"10", "435.00000", 1, &band0, "5.00000", 1, true},   // 445 corrected to 440
        {"10", "435.00000", 2, &band0, "5.00000", 2, true},   // 425 corrected to 430
        {"-10", "435.00000", 2, &band0, "5.00000", 1, true},  // lands above: becomes "+"
        {"0.6", "145.00000", 0, &band0, "0.60000", 0, false},
        {"95", "435.00000", 0, &band0, "80.00000", 0, false},
        {"80.4", "435.00000", 0, &band0, "80.40000", 0, false},
        {"80.5", "435.00000", 0, &band0, "80.00000", 0, false},
        {"95", "400.00000", 1, &band1, "80.00000", 1, true},  // 495 -> 490 gives 90: capped
        {"x", "435.00000", 1, &band0, "0.00000", 1, false},
        {"5", "", 1, &band0, "0.00000", 1, false},
        {"5", "300.00000", 1, &band0, "0.00000", 1, false},  // receive in no band
    };
    for (const auto& c : cases) {
        // The direction is passed by reference and may be rewritten, so each case works on a copy.
        int direction = c.direction;
        EXPECT_EQ(OffsetFromTx(c.offset, c.rx, direction, *c.limits, io), c.expected)
            << c.offset << " " << c.rx;
        EXPECT_EQ(direction, c.expectedDirection) << c.offset << " " << c.rx;
        if (c.warns)
            ExpectWarnedOnce();
        else
            ExpectSilent();
    }
}

TEST(Formats, UserCTCSS) {
    // CheckUserCTCSS keeps the text within 50.0 to 260.0 and rounds to one decimal, so 88.55
    // becomes 88.6. Unreadable or empty text becomes 251.1. UserCTCSSValue gives the same value in
    // tenths: "88.55" gives 886, and "999" is clamped to 2600.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"300", "260.0"}, {"abc", "251.1"}, {"", "251.1"},     {"40", "50.0"},
        {"50", "50.0"},   {"260", "260.0"}, {"88.55", "88.6"}, {"100", "100.0"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CheckUserCTCSS(text), expected) << text;
    EXPECT_EQ(UserCTCSSValue("88.5"), 885);
    EXPECT_EQ(UserCTCSSValue("88.55"), 886);
    EXPECT_EQ(UserCTCSSValue("abc"), 2511);
    EXPECT_EQ(UserCTCSSValue("999"), 2600);
}

TEST(Formats, CTCSSTable) {
    const std::vector<std::string> table = {
        "62.5",  "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
        "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8",
        "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9", "171.3", "173.8",
        "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5", "203.5", "206.5", "210.7",
        "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1",
    };
    // The table has kCTCSSCount entries, 51. For an index inside it, the second argument does not
    // change the text.
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kCTCSSCount));
    EXPECT_EQ(CTCSSNames(), table);
    for (int i = 0; i < kCTCSSCount; ++i)
        EXPECT_EQ(CTCSSDisplay(i, 885), table[static_cast<std::size_t>(i)]) << i;
}

TEST(Formats, ToneDisplays) {
    // Index 51 shows the user tone given in tenths, so 2511 shows as "251.1". Indexes 52 and -1
    // fall back to the first tone.
    EXPECT_EQ(CTCSSDisplay(0, 2511), "62.5");
    EXPECT_EQ(CTCSSDisplay(13, 2511), "100.0");
    EXPECT_EQ(CTCSSDisplay(50, 2511), "254.1");
    EXPECT_EQ(CTCSSDisplay(51, 2511), "251.1");
    EXPECT_EQ(CTCSSDisplay(51, 885), "88.5");
    EXPECT_EQ(CTCSSDisplay(52, 885), "62.5");
    EXPECT_EQ(CTCSSDisplay(-1, 885), "62.5");

    const std::vector<std::pair<int, std::string>> dcs = {
        {17, "D021N"},   {17 + 512, "D021I"}, {0, "D000N"},  {511, "D777N"},
        {1023, "D777I"}, {1024, "D000N"},     {-1, "D000N"}, {8, "D010N"},
    };
    for (const auto& [value, text] : dcs) EXPECT_EQ(DCSDisplay(value), text) << value;
}

TEST(Formats, NameLists) {
    // The DCS list holds 512 names, one per nine-bit value, each with the N suffix.
    ASSERT_EQ(CTCSSNames().size(), 51u);
    EXPECT_EQ(CTCSSNames()[0], "62.5");
    EXPECT_EQ(CTCSSNames()[1], "67.0");
    EXPECT_EQ(CTCSSNames()[27], "159.8");
    EXPECT_EQ(CTCSSNames()[50], "254.1");
    ASSERT_EQ(DCSNames().size(), 512u);
    EXPECT_EQ(DCSNames()[0], "000N");
    EXPECT_EQ(DCSNames()[17], "021N");
    EXPECT_EQ(DCSNames()[511], "777N");
    ASSERT_EQ(DCSCodes().size(), 512u);
    EXPECT_EQ(DCSCodes()[8], "010");
    EXPECT_EQ(StepNames(),
              (std::vector<std::string>{"2.5K", "5K", "6.25K", "10K", "12.5K", "20K", "25K", "30K", "50K"}));
    EXPECT_EQ(BandwidthNames(), (std::vector<std::string>{"12.5KHz", "20KHz", "25KHz"}));
}

TEST(Formats, FMReceiverDigits) {
    // Eight FM digits are four of whole MHz and four of fraction, so "00875500" is 0087.5500, or
    // 87.55. Seven digits or a letter gives no value. FMDigitsOf returns empty for a negative
    // value.
    EXPECT_DOUBLE_EQ(FMDigitsToMHz("01000000").value(), 100.0);
    EXPECT_DOUBLE_EQ(FMDigitsToMHz("00875500").value(), 87.55);
    EXPECT_FALSE(FMDigitsToMHz("0100000").has_value());
    EXPECT_FALSE(FMDigitsToMHz("0100000A").has_value());
    EXPECT_EQ(FMDigitsOf(100.0), "01000000");
    EXPECT_EQ(FMDigitsOf(87.55), "00875500");
    EXPECT_EQ(FMDigitsOf(-1), "");
    // FMFrequencyValid accepts both FMRadioLow and FMRadioHigh. It refuses 87.52 even though 87.55
    // passes, and it refuses 75.95 and 108.05.
    EXPECT_TRUE(FMFrequencyValid(FMRadioLow));
    EXPECT_TRUE(FMFrequencyValid(FMRadioHigh));
    EXPECT_TRUE(FMFrequencyValid(87.55));
    EXPECT_FALSE(FMFrequencyValid(87.52));
    EXPECT_FALSE(FMFrequencyValid(108.05));
    EXPECT_FALSE(FMFrequencyValid(75.95));
}

}  // namespace
}  // namespace zephil
