// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands on several channels at once: a bulk edit of chosen fields, a
// delete of several rows and moving memory channels to a neighbour number.
// Each works on the whole working data, so that the references to channel
// numbers held elsewhere (function settings, scan and alert records) follow.
#include <map>
#include <string>
#include <vector>

#include "image/Channel.h"
#include "radio/RadioData.h"

namespace zephil {

// The squelch modes the channel editor offers (positions in its full list of
// texts 1784..1788) for a channel with and without a reference tone and
// optional signalling.
std::vector<int> OfferedSquelchModes(bool tone, bool signalling);

// Why a channel was left as it was.
enum class ChannelRefusal {
    TxOutOfBand,        // the shifted transmit frequency leaves the band (or the offset is above 80 MHz)
    SquelchNotOffered,  // the squelch mode is not offered for its tone and signalling
    CodeNotInUse,       // the 2-Tone code or 5-Tone identity is not in use
    ExclusiveSettings,  // both PTT IDs, or Reverse with Talk Around
    NotForChannel,      // scan on a VFO slot, Talk Around on TRF or a split channel
    VfoNotDeleted,      // VFO and TRF slots cannot be emptied
    LastMemoryChannel,  // at least one memory channel stays
    NoLocationLeft,     // a paste of several channels ran past channel 200, or the list is full
};

// The editor's rules a record breaks, each once, in the order of the enum.
std::vector<ChannelRefusal> ChannelRuleBreaches(const FreData& record, const RadioData& data);

struct ChannelRefused {
    int channelNo;
    ChannelRefusal reason;
    bool operator==(const ChannelRefused&) const = default;
};

struct BatchResult {
    // Channels changed (or deleted), by number.
    std::vector<int> changed;
    std::vector<ChannelRefused> refused;
};

// The fields (names of the FreData field table) a bulk edit sets, with their
// values.
struct ChannelEdit {
    FreData values;
    std::vector<std::string> fields;
};

// The named fields of values copied into record.
void ApplyChannelEdit(FreData& record, const ChannelEdit& edit);

// Sets the edit's fields on every listed channel that exists. A channel whose
// result breaks a rule of the channel editor that it did not break before is
// left unchanged and listed.
BatchResult EditChannels(RadioData& data, const std::vector<int>& channels, const ChannelEdit& edit);

// Deletes the listed channels, refusing the VFO and TRF slots and the last
// memory channel; empty rows are passed over. The function settings' memory
// channels are then kept valid, as after the channel editor.
BatchResult DeleteChannels(RadioData& data, const std::vector<int>& channels);

// Memory channels a and b (1..200, either may be empty) change numbers; every
// reference to either follows its channel.
void SwapChannels(RadioData& data, int a, int b);
// Memory channels change numbers, old -> new (a permutation of the numbers
// given, which may hold empty ones); every reference follows its channel.
void RenumberChannels(RadioData& data, const std::map<int, int>& numbers);

// Channels placed from memory channel `from` on, one after another, each
// taking the place of the channel there (as a paste does). A channel that
// breaks a rule of the channel editor there, or finds no memory location, is
// refused; the others are placed.
BatchResult PasteChannels(RadioData& data, int from, const std::vector<FreData>& channels);

enum class ChannelOrder {
    RxFrequency,  // receive frequency, lowest first
    Name,         // name, A before B, unnamed last
    CloseGaps,    // order kept, numbers closed up from the first one
};
// The listed memory channels (all of them when channels is empty) take their
// numbers in the order asked: sorting reuses the numbers they hold, closing
// gaps the numbers from the lowest of them (1 for all). Every reference
// follows its channel. The channels that changed number, by new number.
std::vector<int> SortChannels(RadioData& data, std::vector<int> channels, ChannelOrder order);

// Every listed memory channel moves one number down (step -1, "Move Up") or
// up (step +1), the channels between make room. The new numbers of the
// listed channels; empty, and nothing changed, when one is not a memory
// channel or would leave 1..200.
std::vector<int> MoveChannels(RadioData& data, std::vector<int> channels, int step);
// Whether MoveChannels would move the listed channels: the Edit menu offers
// "Move Up" and "Move Down" only then.
bool CanMoveChannels(const std::vector<int>& channels, int step);

}  // namespace zephil
