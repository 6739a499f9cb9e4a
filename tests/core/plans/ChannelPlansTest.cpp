// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "exchange/ChannelValues.h"
#include "image/ChannelCodes.h"
#include "image/Identity.h"
#include "plans/ChannelPlans.h"

namespace zephil {
namespace {

// A run of channels as the regulations describe them: the first frequency,
// the spacing and the number of channels (units of 10 Hz).
struct Run {
    // Runs are in 10 Hz units: first frequency, then spacing, then the number of channels.
    std::int64_t first;
    std::int64_t step;
    int count;
};

// Expands each run in order; for example {MHz(446.00625), kHz(12.5), 16} gives 44600625, 44601875,
// and so on up to 44619375.
std::vector<std::int64_t> Frequencies(std::initializer_list<Run> runs) {
    std::vector<std::int64_t> f;
    for (const Run& r : runs)
        for (int i = 0; i < r.count; ++i) f.push_back(r.first + i * r.step);
    return f;
}

// Reports a missing key with the key's name. Tests spell keys in either case, such as "frs-gmrs"
// and "FRS-GMRS".
const ChannelPlan& Plan(const char* key) {
    const ChannelPlan* p = FindChannelPlan(key);
    EXPECT_NE(p, nullptr) << key;
    return *p;
}

// Receive frequencies of up to count channels starting at index from; the defaults give every
// channel.
std::vector<std::int64_t> RxOf(const ChannelPlan& p, std::size_t from = 0, std::size_t count = SIZE_MAX) {
    std::vector<std::int64_t> f;
    for (std::size_t i = from; i < p.channels.size() && f.size() < count; ++i) f.push_back(p.channels[i].rx);
    return f;
}

// Callers must keep from + count within the plan's channel list, because the loop does no bounds
// check.
bool Simplex(const ChannelPlan& p, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (p.channels[i].tx != p.channels[i].rx) return false;
    return true;
}

// 10 Hz units from kHz and MHz, so that the rules read as the documents write them.
constexpr std::int64_t kHz(double k) {
    // Rounds to the nearest 10 Hz unit rather than truncating. A product such as 446.00625 *
    // 100000 can come out just below the whole number, and truncating it would lose one unit.
    return static_cast<std::int64_t>(k * 100 + 0.5);
}
constexpr std::int64_t MHz(double m) {
    return static_cast<std::int64_t>(m * 100000 + 0.5);
}

// Every one of the 16 channels must be simplex and narrow.
TEST(ChannelPlans, Pmr446IsSixteenChannelsOf12_5kHzFrom446_00625) {
    const ChannelPlan& p = Plan("PMR446");
    EXPECT_EQ(RxOf(p), Frequencies({{MHz(446.00625), kHz(12.5), 16}}));
    EXPECT_TRUE(Simplex(p, 0, 16));
    for (const PlanChannel& c : p.channels) EXPECT_EQ(c.bandwidth, Bandwidth::Narrow);
}

// Channels 1-7 lie at 462.5625 MHz, 8-14 at 467.5625 and 15-22 at 462.55, all 25 kHz apart;
// entries 23-30 pair each of channels 15-22 with an input 5 MHz higher.
TEST(ChannelPlans, FrsGmrsIsTwentyTwoChannelsAndEightRepeaterPairsFiveMegahertzUp) {
    const ChannelPlan& p = Plan("frs-gmrs");
    ASSERT_EQ(p.channels.size(), 30u);
    EXPECT_EQ(
        RxOf(p, 0, 22),
        Frequencies({{MHz(462.5625), kHz(25), 7}, {MHz(467.5625), kHz(25), 7}, {MHz(462.55), kHz(25), 8}}));
    EXPECT_TRUE(Simplex(p, 0, 22));
    for (std::size_t i = 22; i < 30; ++i) {
        // Index 22 pairs with index 14, which is channel 15, and so on up to index 29 with channel
        // 22.
        EXPECT_EQ(p.channels[i].rx, p.channels[14 + (i - 22)].rx) << "repeater outputs are channels 15-22";
        EXPECT_EQ(p.channels[i].tx, p.channels[i].rx + MHz(5));
        EXPECT_EQ(p.channels[i].note, PlanNote::Repeater);
    }
    // 8-14 are 12.5 kHz for both services.
    for (std::size_t i = 7; i < 14; ++i) EXPECT_EQ(p.channels[i].bandwidth, Bandwidth::Narrow);
}

// 151.82, 151.88 and 151.94 MHz are narrow; 154.57 and 154.60 MHz use the 20 kHz Middle bandwidth.
TEST(ChannelPlans, MursIsThreeNarrowAndTwoTwentyKilohertzChannels) {
    const ChannelPlan& p = Plan("MURS");
    EXPECT_EQ(RxOf(p), Frequencies({{MHz(151.82), kHz(60), 3}, {MHz(154.57), kHz(30), 2}}));
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(p.channels[i].bandwidth, i < 3 ? Bandwidth::Narrow : Bandwidth::Middle);
}

// Compared as sets because the plan does not list the frequencies in ascending order: its first
// channel is 162.55 MHz.
TEST(ChannelPlans, WeatherIsSevenFrequenciesFrom162_400Every25kHz) {
    const ChannelPlan& p = Plan("WEATHER");
    const auto rx = RxOf(p);
    const std::set<std::int64_t> got(rx.begin(), rx.end());
    const auto want = Frequencies({{MHz(162.4), kHz(25), 7}});
    EXPECT_EQ(got, std::set<std::int64_t>(want.begin(), want.end()));
    EXPECT_EQ(p.channels[0].rx, MHz(162.55)) << "WX1";
}

// The ship's transmit frequency is 156 MHz + n × 50 kHz for channels up to 28 and 156.025 MHz + (n
// − 60) × 50 kHz from 60 on. For example, channel 16 is 156.800 and channel 88 is 157.425; duplex
// channels receive 4.6 MHz higher.
TEST(ChannelPlans, MarineChannelsFollowTheShipFrequencyRuleWithDuplexPairs4_6MHzUp) {
    const ChannelPlan& p = Plan("MARINE");
    // The single-frequency channels of the international table; 70 (DSC) is not placed.
    const std::set<int> simplex{6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 67,
                                68, 69, 71, 72, 73, 74, 75, 76, 77, 87, 88};
    std::set<int> seen;
    for (const PlanChannel& c : p.channels) {
        // Takes every character after the first three of the name as the channel number, so each
        // name must have a three-letter prefix such as "MAR".
        const int n = std::stoi(std::string(c.name).substr(3));
        seen.insert(n);
        const std::int64_t ship = n <= 28 ? MHz(156) + n * kHz(50) : MHz(156.025) + (n - 60) * kHz(50);
        EXPECT_EQ(c.tx, ship) << c.name;
        EXPECT_EQ(c.rx, simplex.contains(n) ? ship : ship + MHz(4.6)) << c.name;
        EXPECT_EQ(c.bandwidth, Bandwidth::Wide);
    }
    // Channels 1-28 and 60-88 without 70, so 56 channels in all.
    std::set<int> want;
    for (int n = 1; n <= 28; ++n) want.insert(n);
    for (int n = 60; n <= 88; ++n)
        if (n != 70) want.insert(n);
    EXPECT_EQ(seen, want);
}

TEST(ChannelPlans, Lpd433IsSixtyNineChannelsOf25kHzFrom433_075) {
    const ChannelPlan& p = Plan("LPD433");
    EXPECT_EQ(RxOf(p), Frequencies({{MHz(433.075), kHz(25), 69}}));
    // 433.075 + 68 × 0.025 = 434.775 MHz.
    EXPECT_EQ(p.channels.back().rx, MHz(434.775));
}

// Channels 1-40 start at 476.425 MHz and 41-80 at 476.4375, each set in 25 kHz steps, so the two
// sets interleave; the 16 entries after them are repeater pairs.
TEST(ChannelPlans, UhfCbIsEightyInterleavedChannelsWithRepeaterPairs750kHzUp) {
    const ChannelPlan& p = Plan("UHF-CB");
    ASSERT_EQ(p.channels.size(), 96u);
    EXPECT_EQ(RxOf(p, 0, 80), Frequencies({{MHz(476.425), kHz(25), 40}, {MHz(476.4375), kHz(25), 40}}));
    EXPECT_TRUE(Simplex(p, 0, 80));
    const std::vector<int> outputs{1, 2, 3, 4, 5, 6, 7, 8, 41, 42, 43, 44, 45, 46, 47, 48};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const PlanChannel& pair = p.channels[80 + i];
        EXPECT_EQ(pair.rx, p.channels[static_cast<std::size_t>(outputs[i] - 1)].rx);
        EXPECT_EQ(pair.tx, pair.rx + kHz(750));
        // 750 kHz is 30 steps of 25 kHz, so the input is channel output + 30: channel 1 at 476.425
        // pairs with channel 31 at 477.175. Index output + 29 is that channel, counting from zero.
        EXPECT_EQ(pair.tx, p.channels[static_cast<std::size_t>(outputs[i] + 29)].rx) << "input = output + 30";
    }
    // Emergency 5 and 35, data 22 and 23 (never transmitted on), reserved 61-63.
    auto at = [&](int n) { return p.channels[static_cast<std::size_t>(n - 1)]; };
    EXPECT_EQ(at(5).note, PlanNote::Emergency);
    EXPECT_EQ(at(35).note, PlanNote::Emergency);
    for (int n : {22, 23}) EXPECT_TRUE(at(n).note == PlanNote::Data && at(n).receiveOnly) << n;
    for (int n : {61, 62, 63}) EXPECT_TRUE(at(n).note == PlanNote::Reserved && at(n).receiveOnly) << n;
    EXPECT_NE(std::string(at(5).name).find("EM"), std::string::npos);
    EXPECT_NE(std::string(at(22).name).find("DT"), std::string::npos);
}

TEST(ChannelPlans, ChinaPublicIsTwentyChannelsOf12_5kHzFrom409_75) {
    const ChannelPlan& p = Plan("CN-409");
    EXPECT_EQ(RxOf(p), Frequencies({{MHz(409.75), kHz(12.5), 20}}));
    // 409.75 + 19 × 0.0125 = 409.9875 MHz.
    EXPECT_EQ(p.channels.back().rx, MHz(409.9875));
}

// Every channel must lie in 144-148 or 420-450 MHz. The set of Calling frequencies must be exactly
// the two listed, so each plan marks both and marks no other frequency as calling.
TEST(ChannelPlans, AmateurPlansLieInsideTheAmateurBandsAndNameTheirCallingFrequencies) {
    const struct {
        const char* key;
        std::int64_t call2m;
        std::int64_t call70;
    } plans[] = {{"HAM-R1", MHz(145.5), MHz(433.5)},
                 {"HAM-R2", MHz(146.52), MHz(446.0)},
                 {"HAM-R3", MHz(145.5), MHz(433.5)},
                 {"HAM-CN", MHz(145.0), MHz(438.5)}};
    for (const auto& want : plans) {
        const ChannelPlan& p = Plan(want.key);
        std::set<std::int64_t> calls;
        for (const PlanChannel& c : p.channels) {
            const bool twoM = c.rx >= MHz(144) && c.rx <= MHz(148);
            const bool seventy = c.rx >= MHz(420) && c.rx <= MHz(450);
            EXPECT_TRUE(twoM || seventy) << want.key << " " << c.name;
            if (c.note == PlanNote::Calling) calls.insert(c.rx);
        }
        EXPECT_EQ(calls, (std::set<std::int64_t>{want.call2m, want.call70})) << want.key;
    }
}

// Names must be 1-6 characters of digits, capital letters, hyphens or spaces, and unique within
// their plan. The bandwidth checks rely on Narrow and Wide being the lowest and highest values of
// the enumeration.
TEST(ChannelPlans, EveryNameFitsTheRadioAndIsUniqueInItsPlan) {
    for (const ChannelPlan& p : ChannelPlans()) {
        std::set<std::string> names;
        EXPECT_FALSE(std::string(p.titleZh).empty());
        EXPECT_FALSE(std::string(p.origin).empty());
        for (const PlanChannel& c : p.channels) {
            const std::string name = c.name;
            EXPECT_TRUE(!name.empty() && name.size() <= 6) << p.key << " " << name;
            for (char ch : name)
                EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch == '-' || ch == ' ')
                    << p.key << " " << name;
            EXPECT_TRUE(names.insert(name).second) << p.key << " " << name;
            EXPECT_GE(c.bandwidth, Bandwidth::Narrow);
            EXPECT_LE(c.bandwidth, Bandwidth::Wide);
        }
    }
}

// The size check makes sure this table covers every plan. With transmit not allowed, only
// non-receive-only channels of amateur plans transmit. With it allowed, channels of listen-only
// plans transmit too, but weather and receive-only channels never do.
TEST(ChannelPlans, TransmitRuleOfEachPlan) {
    const struct {
        const char* key;
        TransmitRule rule;
    } rules[] = {{"PMR446", TransmitRule::ListenOnly}, {"FRS-GMRS", TransmitRule::ListenOnly},
                 {"MURS", TransmitRule::ListenOnly},   {"WEATHER", TransmitRule::ReceiveOnly},
                 {"MARINE", TransmitRule::ListenOnly}, {"LPD433", TransmitRule::ListenOnly},
                 {"UHF-CB", TransmitRule::ListenOnly}, {"CN-409", TransmitRule::ListenOnly},
                 {"HAM-R1", TransmitRule::Amateur},    {"HAM-R2", TransmitRule::Amateur},
                 {"HAM-R3", TransmitRule::Amateur},    {"HAM-CN", TransmitRule::Amateur}};
    ASSERT_EQ(ChannelPlans().size(), std::size(rules));
    for (const auto& want : rules) {
        const ChannelPlan& p = Plan(want.key);
        EXPECT_EQ(p.rule, want.rule) << want.key;
        // A plan offers the transmit switch only when its rule is ListenOnly.
        EXPECT_EQ(PlanTransmitSwitchable(p), want.rule == TransmitRule::ListenOnly) << want.key;
        for (const PlanChannel& c : p.channels) {
            // Placed as the user asked: listening, or transmitting where allowed.
            const FreData listening = PlanChannelRecord(p, c, 1, false);
            const FreData allowed = PlanChannelRecord(p, c, 1, true);
            const bool amateur = want.rule == TransmitRule::Amateur;
            EXPECT_EQ(listening.TxInhibit, amateur && !c.receiveOnly ? 0 : 1) << want.key << " " << c.name;
            const bool switchable = want.rule != TransmitRule::ReceiveOnly && !c.receiveOnly;
            EXPECT_EQ(allowed.TxInhibit, switchable ? 0 : 1) << want.key << " " << c.name;
        }
    }
}

// The weather plan's receive-only rule holds even when transmit is allowed, on any channel number.
TEST(ChannelPlans, ReceiveOnlyCannotBeSwitchedOn) {
    const ChannelPlan& wx = Plan("WEATHER");
    for (const PlanChannel& c : wx.channels) {
        EXPECT_FALSE(PlanChannelTransmits(wx, c, true));
        EXPECT_EQ(PlanChannelRecord(wx, c, 9, true).TxInhibit, 1);
    }
    EXPECT_FALSE(PlanTransmitSwitchable(wx));
}

// Marine channel 1 transmits at 156.05 MHz and receives at 160.65. The record holds the receive
// frequency, a Minus shift and the 4.6 MHz offset as digit text. With the fifth argument false,
// ScanAdd is 0.
TEST(ChannelPlans, RecordCarriesFrequenciesOffsetNameAndBandwidth) {
    const ChannelPlan& p = Plan("MARINE");
    const PlanChannel* ch01 = nullptr;
    for (const PlanChannel& c : p.channels)
        if (std::string(c.name) == "MAR01") ch01 = &c;
    ASSERT_NE(ch01, nullptr);
    const FreData r = PlanChannelRecord(p, *ch01, 12, false, false);
    EXPECT_EQ(r.ChannelNo, 12);
    EXPECT_EQ(r.Present, 1);
    EXPECT_EQ(r.ScanAdd, 0);
    EXPECT_EQ(r.RxFreq.str(), "016065000");
    EXPECT_EQ(r.ShiftDir, ShiftDir::Minus);
    EXPECT_EQ(r.TxFreq.str(), "000460000");
    EXPECT_EQ(r.Name.str().substr(0, 5), "MAR01");
    EXPECT_EQ(r.Bandwidth, Bandwidth::Wide);
    // Fields the plan does not say keep a new channel's defaults.
    const FreData fresh = DefaultChannelRecord(12);
    EXPECT_EQ(r.TxDCS, fresh.TxDCS);
    EXPECT_EQ(r.UserCTCSS, fresh.UserCTCSS);
    EXPECT_EQ(r.StepIndex, fresh.StepIndex);
}

TEST(ChannelPlans, BandSetDecidesWhichChannelsFit) {
    const BandLimitTable narrow = ParseBandLimits(BandTextOf(0));  // 430-440, 144-148
    const BandLimitTable wide = ParseBandLimits(BandTextOf(1));    // 400-490, 136-174
    const BandLimitTable ham2m = ParseBandLimits(BandTextOf(2));   // 430-440, 144-146
    for (const PlanChannel& c : Plan("PMR446").channels) {
        // A fitting channel gives an empty text; a misfit one gives a reason naming the frequency.
        EXPECT_NE(PlanChannelMisfit(c, narrow).find("is out of band"), std::string::npos);
        EXPECT_EQ(PlanChannelMisfit(c, wide), "");
    }
    for (const PlanChannel& c : Plan("LPD433").channels) EXPECT_EQ(PlanChannelMisfit(c, narrow), "");
    for (const PlanChannel& c : Plan("MARINE").channels) EXPECT_EQ(PlanChannelMisfit(c, wide), "");
    // 146.52 is beyond the 2 m band of band set 3; 446.000 beyond its 70 cm.
    int fit = 0;
    // Each fitting channel adds one, through the bool; none of HAM-R2's channels fits this band
    // set, while HAM-R1's first does.
    for (const PlanChannel& c : Plan("HAM-R2").channels) fit += PlanChannelMisfit(c, ham2m).empty();
    EXPECT_EQ(fit, 0);
    EXPECT_EQ(PlanChannelMisfit(Plan("HAM-R1").channels[0], ham2m), "");
}

// Receiving at 439.9 MHz fits band set 0, but transmitting at 445.0 does not, so the reason must
// name the transmit frequency, with six decimals.
TEST(ChannelPlans, TransmitFrequencyOfAPairOutsideItsBandIsTheReason) {
    // A repeater pair whose input lies beyond the band of its output.
    const PlanChannel pair{"T", MHz(439.9), MHz(445.0), Bandwidth::Narrow};
    const std::string why = PlanChannelMisfit(pair, ParseBandLimits(BandTextOf(0)));
    EXPECT_NE(why.find("transmit frequency 445.000000 MHz"), std::string::npos) << why;
}

// A data set of band set bandSet with memory channels 1..used taken.
RadioData DataWith(int bandSet, int used) {
    RadioData data;
    SelectBandSet(data.identity, bandSet);
    for (int n = 1; n <= used; ++n) EXPECT_TRUE(AddChannel(data.channels, NewChannelRecord(n, "435.0")));
    return data;
}

// With channels 1-3 taken, PMR446 starting from 2 fills 4-19. Weather starting from 1 then finds
// 20 the first free channel and fills 20-26, which changed lists. All 23 must be listen-only and
// added to scan.
TEST(PlanPlacement, PmrAndWeatherGoInListeningOnlyFromTheFirstFreeChannel) {
    RadioData data = DataWith(1, 3);
    const Placement pmr = AddPlanChannels(data, Plan("PMR446"), {.from = 2});
    EXPECT_EQ(pmr.added, 16);
    EXPECT_TRUE(pmr.refused.empty());
    const Placement wx = AddPlanChannels(data, Plan("WEATHER"), {.from = 1, .allowTransmit = true});
    EXPECT_EQ(wx.added, 7);
    EXPECT_EQ(wx.changed, (std::vector<int>{20, 21, 22, 23, 24, 25, 26}));
    for (int n = 4; n <= 26; ++n) {
        const int at = FindChannelIndex(data.channels, n);
        ASSERT_GE(at, 0) << n;
        const FreData& c = data.channels.UFreData[static_cast<std::size_t>(at)];
        EXPECT_EQ(c.TxInhibit, 1) << n << ": listen only, and weather receive only even when asked";
        EXPECT_EQ(c.ScanAdd, 1);
    }
    const FreData& pmr1 =
        data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, 4))];
    EXPECT_EQ(pmr1.RxFreq.str(), "044600625");
    EXPECT_EQ(pmr1.Name.str().substr(0, 4), "PMR1");
    // The placed PMR channel keeps its plan frequency and name and is set to low power.
    EXPECT_EQ(pmr1.TxPower, TxPower::Low);
}

TEST(PlanPlacement, BandSetLeavesChannelsOutWithTheirReason) {
    // Band set 0: 430-440 and 144-148 MHz. Marine VHF lies outside; of the
    // amateur Region 2 plan only 2 m fits (446.000 is beyond 440 MHz).
    RadioData data = DataWith(0, 0);
    // Every marine channel is refused, each one with the out-of-band kind.
    const Placement marine = AddPlanChannels(data, Plan("MARINE"), {});
    EXPECT_EQ(marine.added, 0);
    EXPECT_EQ(marine.refused.size(), Plan("MARINE").channels.size());
    EXPECT_EQ(marine.refused[0].kind, CandidateRefusal::FrequencyOutOfBand);
    // Starting from 10, ten channels are placed and only the plan's eleventh (446.000 MHz) is
    // refused. The seventh plan channel, the 2 m calling channel, lands on 16; with addToScan
    // false, it is left out of scan.
    const Placement r2 = AddPlanChannels(data, Plan("HAM-R2"), {.from = 10, .addToScan = false});
    EXPECT_EQ(r2.added, 10);
    ASSERT_EQ(r2.refused.size(), 1u);
    EXPECT_EQ(r2.refused[0].line, 11);
    EXPECT_NE(r2.refused[0].reason.find("446.000000 MHz is out of band"), std::string::npos)
        << r2.refused[0].reason;
    const FreData& call =
        data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, 16))];
    EXPECT_EQ(call.Name.str(), "CALL2M");
    EXPECT_EQ(call.TxInhibit, 0) << "amateur plans transmit";
    EXPECT_EQ(call.ScanAdd, 0);
}

// With 195 channels taken, only 5 of the 16 PMR446 channels find room, and the other 11 are
// refused.
TEST(PlanPlacement, AFullListRefusesTheRestForWantOfRoom) {
    RadioData data = DataWith(1, 195);
    const Placement p = AddPlanChannels(data, Plan("PMR446"), {});
    EXPECT_EQ(p.added, 5);
    EXPECT_EQ(p.refused.size(), 11u);
}

// The single column shows the rule as it applies under the chosen transmit setting. Data channel
// 22 stays receive-only even when transmit is allowed. location counts from 0, and line from 1.
TEST(PlanPlacement, CandidatesCarryTheRuleAsTheirColumn) {
    const auto listening = PlanCandidates(Plan("UHF-CB"), false);
    EXPECT_EQ(listening[0].columns, std::vector<std::string>{"listen only"});
    const auto allowed = PlanCandidates(Plan("UHF-CB"), true);
    EXPECT_EQ(allowed[0].columns, std::vector<std::string>{"transmit (switched on)"});
    EXPECT_EQ(allowed[21].columns, std::vector<std::string>{"receive only"}) << "data channel 22";
    EXPECT_EQ(allowed[0].location, 0);
    EXPECT_EQ(allowed[0].line, 1);
}

}  // namespace
}  // namespace zephil
