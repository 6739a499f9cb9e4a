// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in channel plans: fixed channel sets of public services (licence-
// free walkie-talkie channels, weather broadcasts, marine channels, amateur
// calling frequencies), each a table in ChannelPlans.cpp with the regulation or
// band plan it follows, and the rule of what a radio like ours may do there.
//
// Frequencies are in units of 10 Hz, as the channel record holds them
// (446.00625 MHz = 44600625).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ChannelPlacement.h"
#include "image/Channel.h"
#include "image/Identity.h"

namespace zephil {

// What a programmable radio may do on a plan's channels.
enum class TransmitRule {
    // Broadcasts and the like: placed with transmit forbidden, always.
    ReceiveOnly,
    // A service that needs approved equipment or a licence of its own: placed
    // with transmit forbidden unless the user switches transmitting on.
    ListenOnly,
    // Amateur frequencies: placed transmitting; for licensed amateurs.
    Amateur,
};

// What a single channel of a plan is set aside for, beyond the plan's use.
enum class PlanNote { None, Calling, Repeater, Emergency, Distress, Data, Reserved };

struct PlanChannel {
    const char* name;  // fits the radio: at most 6 of 0-9, A-Z, "-" and blank
    std::int64_t rx = 0;
    std::int64_t tx = 0;         // the transmit frequency; equal to rx on a simplex channel
    std::int16_t bandwidth = 0;  // Bandwidth::
    PlanNote note = PlanNote::None;
    // Never transmit here, whatever the plan's rule (data-only and reserved channels).
    bool receiveOnly = false;
};

struct ChannelPlan {
    const char* key;  // the name the command line takes: "PMR446"
    const char* titleEn;
    const char* titleZh;
    const char* regionEn;
    const char* regionZh;
    const char* descriptionEn;
    const char* descriptionZh;
    const char* origin;  // the regulation or band plan the table follows
    TransmitRule rule;
    std::int16_t power;  // TxPower:: of the placed channels
    std::span<const PlanChannel> channels;

    std::string Title(int langIndex) const { return langIndex == 2 ? titleZh : titleEn; }
    std::string Region(int langIndex) const { return langIndex == 2 ? regionZh : regionEn; }
    std::string Description(int langIndex) const { return langIndex == 2 ? descriptionZh : descriptionEn; }
};

// Every plan, in the order the lists show them.
std::span<const ChannelPlan> ChannelPlans();
// The plan of that key, upper or lower case alike; nullptr when none.
const ChannelPlan* FindChannelPlan(std::string_view key);

// Whether a placed channel of the plan transmits: never for a receive-only
// plan or channel, for a listen-only plan only when the user allowed it.
bool PlanChannelTransmits(const ChannelPlan& plan, const PlanChannel& channel, bool allowTransmit);
// Whether the user can be offered to switch transmitting on (listen-only plans).
bool PlanTransmitSwitchable(const ChannelPlan& plan);

// The channel record a plan channel becomes at number n: a new channel's
// defaults with the plan's frequencies (an offset when the pair is at most
// 80 MHz apart), name, bandwidth, power and transmit rule.
FreData PlanChannelRecord(const ChannelPlan& plan, const PlanChannel& channel, int n, bool allowTransmit,
                          bool scanAdd = true);

// Why a plan channel does not fit a band set, as the placement says it: its
// receive frequency outside every receive range, or its transmit frequency
// outside the transmit range of that band. Empty: it fits.
std::string PlanChannelMisfit(const PlanChannel& channel, const BandLimitTable& limits);

// The plan's channels as candidates of the one placement: each a new channel
// with the plan's values and its rule, its row in the plan as its line, the
// next free location, and its rule in words as its one column of its own.
std::vector<ChannelCandidate> PlanCandidates(const ChannelPlan& plan, bool allowTransmit);

struct PlanAddOptions {
    int from = 1;  // the first channel number tried
    bool allowTransmit = false;
    bool addToScan = true;
};
// A plan into data: its channels to consecutive free memory channels from
// options.from, through the one placement; the channels the band set (or the
// room left) refuses are listed with their reason and the others placed.
Placement AddPlanChannels(RadioData& data, const ChannelPlan& plan, const PlanAddOptions& options);

// The plan channel (of any plan) whose transmit frequency is tx and whose
// rule keeps the radio from transmitting there, with its plan: what a channel
// set to transmit on a licence-free or broadcast frequency is. Amateur plans
// never match.
struct PlanMatch {
    const ChannelPlan* plan = nullptr;
    const PlanChannel* channel = nullptr;
};
std::optional<PlanMatch> FindNoTransmitPlanChannel(std::int64_t tx);

}  // namespace zephil
