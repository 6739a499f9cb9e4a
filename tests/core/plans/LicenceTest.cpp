// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/ChannelValues.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "plans/Licence.h"

namespace zephil {
namespace {

using R = LicenceReason;

// Heading, comment line and CRLF line ends, then three entries: 450.1 MHz with a 2.5 kHz
// tolerance, 12.5 kHz wide, at 2 W; the range 451.000-451.100 MHz, 25 kHz wide, at high power; and
// 460.0125 MHz, 20 kHz wide, at low power.
constexpr const char* kFleetSheet =
    "Frequency,Tolerance,Bandwidth,Power\r\n"
    "# the fleet's licence\r\n"
    "450.1000,2.5,12.5,2W\r\n"
    "451.000-451.100,,25,High\r\n"
    "460.0125,,20,Low\r\n";

// "sheet" parses kFleetSheet, and any other name is looked up as a built-in profile. A failure is
// reported, and an empty Licence is returned so the loop can go on.
Licence LicenceOf(const std::string& name) {
    if (name == "sheet") {
        LicenceSheetError error;
        const auto sheet = ParseLicenceSheet(kFleetSheet, "fleet.csv", error);
        EXPECT_TRUE(sheet) << error.Text();
        return sheet.value_or(Licence{});
    }
    const auto profile = FindLicenceProfile(name);
    EXPECT_TRUE(profile) << name;
    return profile.value_or(Licence{});
}

// Defaults describe a simplex, narrow, high-power channel that may transmit and is not reversed;
// only the fields a row differs in need writing.
struct Case {
    const char* what;
    const char* licence;
    const char* rx;  // MHz
    int shift = ShiftDir::None;
    const char* tx = "0";  // offset or transmit frequency, MHz
    int bandwidth = Bandwidth::Narrow;
    int power = TxPower::High;
    int txInhibit = 0;
    int reverse = 0;
    std::vector<R> reasons = {};  // empty: keeps to the licence
};

// Always channel 7, so the test can check that a problem names the channel it came from.
FreData ChannelOf(const Case& c) {
    FreData r = NewChannelRecord(7, c.rx);
    r.ShiftDir = static_cast<std::int16_t>(c.shift);
    r.TxFreq = FreqTextToDigits(c.tx);
    r.Bandwidth = static_cast<std::int16_t>(c.bandwidth);
    r.TxPower = static_cast<std::int16_t>(c.power);
    r.TxInhibit = static_cast<std::int16_t>(c.txInhibit);
    r.Reverse = static_cast<std::int16_t>(c.reverse);
    return r;
}

// Short names keep the table rows readable.
constexpr int N = Bandwidth::Narrow;
constexpr int M = Bandwidth::Middle;
constexpr int W = Bandwidth::Wide;
constexpr int Hi = TxPower::High;
constexpr int Mid = TxPower::Middle;
constexpr int Lo = TxPower::Low;

// A narrow emission reaches 6.25 kHz each side, so in R1's 144-146 MHz the centre may run from
// 144.00625 to 145.99375, and one 10 Hz unit further fails. Wide channels reach 12.5 kHz, so
// 145.9875 is the top. Only the transmit frequency is checked: 145.7 + 0.6 = 146.3 fails. Reverse
// transmits on the receive frequency, and a channel that may not transmit never fails.
const Case kCases[] = {
    // Band edges: the whole emission (12.5 kHz: +-6.25 kHz) inside the band.
    {"R1 2 m middle", "IARU-R1", "145.5"},
    {"R1 lower edge exactly", "IARU-R1", "144.00625"},
    {"R1 lower edge one step outside", "IARU-R1", "144.00624", 0, "0", N, Hi, 0, 0, {R::OutsideBands}},
    {"R1 centre on the lower edge", "IARU-R1", "144.0", 0, "0", N, Hi, 0, 0, {R::OutsideBands}},
    {"R1 upper edge exactly", "IARU-R1", "145.99375"},
    {"R1 upper edge one step outside", "IARU-R1", "145.99376", 0, "0", N, Hi, 0, 0, {R::OutsideBands}},
    {"R1 wide channel exactly at the edge", "IARU-R1", "145.9875", 0, "0", W},
    {"R1 wide channel one step over", "IARU-R1", "145.98751", 0, "0", W, Hi, 0, 0, {R::OutsideBands}},
    {"R1 ends at 146 MHz", "IARU-R1", "147.0", 0, "0", N, Hi, 0, 0, {R::OutsideBands}},
    {"R2 goes on to 148 MHz", "IARU-R2", "147.0"},
    {"R2 upper edge exactly", "IARU-R2", "147.99375"},
    {"R2 upper edge one step outside", "IARU-R2", "147.99376", 0, "0", N, Hi, 0, 0, {R::OutsideBands}},
    {"R3 70 cm lower edge", "IARU-R3", "430.00625"},
    {"R3 below 70 cm", "IARU-R3", "429.99", 0, "0", N, Hi, 0, 0, {R::OutsideBands}},
    {"US 70 cm from 420 MHz", "US", "420.00625"},
    {"US 70 cm upper edge", "US", "449.99375"},
    {"US 70 cm one step outside", "US", "449.99376", 0, "0", N, Hi, 0, 0, {R::OutsideBands}},
    {"CN 70 cm ends at 440 MHz", "CN", "440.5", 0, "0", N, Hi, 0, 0, {R::OutsideBands}},
    {"CN 2 m to 148 MHz", "CN", "147.5"},
    // Offsets and split.
    {"offset down stays inside", "IARU-R1", "145.6", ShiftDir::Minus, "0.6"},
    {"offset up pushes transmit out",
     "IARU-R1",
     "145.7",
     ShiftDir::Plus,
     "0.6",
     N,
     Hi,
     0,
     0,
     {R::OutsideBands}},
    {"70 cm offset beyond 440 MHz", "IARU-R1", "439.9", ShiftDir::Plus, "5", N, Hi, 0, 0, {R::OutsideBands}},
    {"split transmit outside", "IARU-R1", "144.5", ShiftDir::Split, "146.5", N, Hi, 0, 0, {R::OutsideBands}},
    {"receive outside, transmit inside", "IARU-R1", "150.0", ShiftDir::Split, "145.5"},
    // Reverse: the radio transmits on the receive frequency.
    {"reverse brings transmit out",
     "IARU-R1",
     "146.5",
     ShiftDir::Minus,
     "0.6",
     N,
     Hi,
     0,
     1,
     {R::OutsideBands}},
    {"reverse brings transmit in", "IARU-R1", "145.6", ShiftDir::Plus, "0.6", N, Hi, 0, 1},
    // Transmit forbidden never counts.
    {"transmit forbidden far outside", "IARU-R1", "150.0", 0, "0", N, Hi, 1},
    {"weather listened to", "IARU-R1", "162.55", 0, "0", W, Hi, 1},
    // Channels of plans that keep the radio from transmitting.
    {"PMR446 set to transmit", "IARU-R1", "446.00625", 0, "0", N, Lo, 0, 0, {R::PlanChannel}},
    {"PMR446 frequency inside the US 70 cm band", "US", "446.00625"},
    {"weather broadcast set to transmit", "US", "162.55", 0, "0", W, Hi, 0, 0, {R::PlanChannel}},
    {"FRS set to transmit", "US", "462.5625", 0, "0", N, Lo, 0, 0, {R::PlanChannel}},
    {"GMRS repeater input by offset", "US", "462.55", ShiftDir::Plus, "5", M, Hi, 0, 0, {R::PlanChannel}},
    {"LPD433 frequency that is the R1 calling frequency", "IARU-R1", "433.5", 0, "0", W},
    // A licence sheet: frequency with tolerance, range, bandwidth, power.
    {"sheet frequency", "sheet", "450.1", 0, "0", N, Mid},
    {"sheet tolerance edge", "sheet", "450.1025", 0, "0", N, Lo},
    {"sheet one step past the tolerance", "sheet", "450.10251", 0, "0", N, Lo, 0, 0, {R::OutsideBands}},
    {"wide channel on a narrow licence", "sheet", "450.1", 0, "0", W, Lo, 0, 0, {R::Bandwidth}},
    {"20 kHz on a narrow licence", "sheet", "450.1", 0, "0", M, Lo, 0, 0, {R::Bandwidth}},
    {"more power than licensed", "sheet", "450.1", 0, "0", N, Hi, 0, 0, {R::Power}},
    {"both too wide and too strong", "sheet", "450.1", 0, "0", W, Hi, 0, 0, {R::Bandwidth, R::Power}},
    {"range, whole emission inside", "sheet", "451.0125", 0, "0", W, Hi},
    {"range, emission over its start", "sheet", "451.01249", 0, "0", W, Hi, 0, 0, {R::OutsideBands}},
    {"20 kHz allowed", "sheet", "460.0125", 0, "0", M, Lo},
    {"25 kHz where 20 are allowed", "sheet", "460.0125", 0, "0", W, Lo, 0, 0, {R::Bandwidth}},
    {"middle power where low is allowed", "sheet", "460.0125", 0, "0", M, Mid, 0, 0, {R::Power}},
    {"not on the sheet", "sheet", "145.5", 0, "0", N, Lo, 0, 0, {R::OutsideBands}},
    {"sheet offset to a licensed frequency", "sheet", "455.1", ShiftDir::Minus, "5", N, Lo},
};

// A row passes or fails in this order of plan, sheet tolerance, range, bandwidth and power. Gtest
// evaluates the streamed message only when the expectation fails, so *problem is only used when a
// problem exists.
TEST(Licence, EdgesOffsetsReverseBandwidthAndPower) {
    for (const Case& c : kCases) {
        const Licence licence = LicenceOf(c.licence);
        const auto problem = CheckChannelLicence(ChannelOf(c), licence);
        if (c.reasons.empty()) {
            EXPECT_FALSE(problem) << c.what << ": " << LicenceProblemText(*problem, licence);
            continue;
        }
        // ASSERT ends the test before problem-> is used on an empty result. Reasons are compared
        // in order, so {Bandwidth, Power} must come in that order.
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->reasons, c.reasons) << c.what << ": " << LicenceProblemText(*problem, licence);
        EXPECT_EQ(problem->channel, 7);
    }
}

// Channels are added out of order, and the problems must come back sorted by number, with the VFO
// channel after 30. Channel 2 at 145.5 MHz is within the licence; 5 transmits at 146.3 MHz, and 30
// is a PMR446 channel.
TEST(Licence, CheckOfDataListsChannelsInNumberOrderWithTheirTransmitFrequency) {
    RadioData data;
    auto add = [&](int n, const char* rx, int shift = 0, const char* tx = "0") {
        FreData r = NewChannelRecord(n, rx);
        r.ShiftDir = static_cast<std::int16_t>(shift);
        r.TxFreq = FreqTextToDigits(tx);
        ASSERT_TRUE(AddChannel(data.channels, r));
    };
    add(30, "446.00625");
    add(2, "145.5");
    add(kChannelVFO1, "150.0");
    add(5, "145.7", ShiftDir::Plus, "0.6");
    // The profile name is found in lower case as well as upper case.
    const Licence r1 = *FindLicenceProfile("iaru-r1");
    const auto problems = CheckLicence(data, r1);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].channel, 5);
    // Transmit frequencies print with five decimals.
    EXPECT_EQ(FreqUnitsText(problems[0].tx), "146.30000");
    EXPECT_EQ(problems[1].channel, 30);
    EXPECT_EQ(problems[2].channel, kChannelVFO1);
    EXPECT_EQ(LicenceProblemText(problems[0], r1),
              "channel 5 transmits on 146.30000 MHz: outside the bands of Amateur, IARU Region 1 (144-146, "
              "430-440 MHz)");
    EXPECT_NE(LicenceProblemText(problems[1], r1).find("PMR446 channel PMR1"), std::string::npos);
}

// Exactly these five, in this order; an unknown name gives an empty result.
TEST(Licence, ProfilesAreTheFiveNamed) {
    std::vector<std::string> names;
    for (const Licence& l : LicenceProfiles()) names.push_back(l.name);
    EXPECT_EQ(names, (std::vector<std::string>{"IARU-R1", "IARU-R2", "IARU-R3", "US", "CN"}));
    EXPECT_FALSE(FindLicenceProfile("R4"));
}

// Semicolons instead of commas, no heading, blank lines skipped, spaces trimmed, and units such as
// "kHz", "k" and "w" accepted. 462.5625 MHz with a 2.5 kHz tolerance is 46256250 ± 250 units of 10
// Hz. Line numbers count every physical line, comments included.
TEST(Licence, SheetReadsHeadingCommentsUnitsAndSeparators) {
    LicenceSheetError error;
    const auto sheet = ParseLicenceSheet(
        "# no heading, semicolons\n"
        "462.5625;2.5;12.5 kHz;0.5 w\n"
        "\n"
        "  467.55 - 467.725 ;; 20k ; low \n"
        "409.75\n",
        "s.csv", error);
    ASSERT_TRUE(sheet) << error.Text();
    ASSERT_EQ(sheet->entries.size(), 3u);
    EXPECT_EQ(sheet->entries[0].line, 2);
    EXPECT_EQ(sheet->entries[0].low, 46256000);
    EXPECT_EQ(sheet->entries[0].high, 46256500);
    EXPECT_EQ(sheet->entries[0].bandwidthHz, 12500);
    EXPECT_EQ(sheet->entries[0].powerWatts, 0.5);
    EXPECT_TRUE(sheet->entries[1].range);
    EXPECT_EQ(sheet->entries[1].bandwidthHz, 20000);
    // A line with only a frequency sets neither bandwidth nor power.
    EXPECT_FALSE(sheet->entries[2].bandwidthHz);
    EXPECT_FALSE(sheet->entries[2].powerWatts);
}

TEST(Licence, MalformedSheetLineIsNamedWithItsNumber) {
    const struct {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"Frequency,Tolerance,Bandwidth,Power\n450.1,,12.5,2\n450,2,,\n", 0, ""},
        {"Frequency,Tolerance,Bandwidth,Power\n450.1,,12.5,2\n450 1,,12.5,2\n", 3, "bad frequency \"450 1\""},
        {"450.1,,12.5,2\n# c\nabc\n", 3, "bad frequency \"abc\""},
        {"450.1,x,12.5,2\n", 1, "bad tolerance \"x\""},
        {"450.1,,wide,2\n", 1, "bad bandwidth \"wide\""},
        {"450.1,,12.5,lots\n", 1, "bad power \"lots\""},
        {"450.1,,12.5,-2\n", 1, "bad power \"-2\""},
        {"451.1-451.0,,25,\n", 1, "ends below its start"},
        {"451.0-451.1,1,25,\n", 1, "a range takes no tolerance"},
        {"450.1,,12.5,2,extra\n", 1, "more than 4 fields"},
        {"450.1,,12.5,2\n\"450.2,,12.5\n", 2, "a quote that never ends"},
        {"Frequency,Tolerance,Bandwidth,Power\n# nothing\n", 1, "lists no frequency"},
    };
    for (const auto& c : cases) {
        LicenceSheetError error;
        const auto sheet = ParseLicenceSheet(c.text, "s.csv", error);
        if (c.line == 0) {
            EXPECT_TRUE(sheet) << c.text << " " << error.Text();
            continue;
        }
        EXPECT_FALSE(sheet) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.text << " -> " << error.Text();
        EXPECT_EQ(error.Text().substr(0, 5), "line ");
    }
}

}  // namespace
}  // namespace zephil
