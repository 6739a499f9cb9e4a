// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/ChannelBatch.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "radio/SignallingFixes.h"

namespace zephil {

namespace {

// The rules are asked quietly: a correction the editor would warn about is a
// breach here.
class NoTexts : public Texts {
public:
    // Reports English and gives empty texts for every lookup, so the rule checks read no language
    // file.
    int LangIndex() const override { return 1; }
    std::string LangText(int) const override { return {}; }
    std::string MsgText(std::string_view) const override { return {}; }
    std::string OptionText(int) const override { return {}; }
};

template <class List>
bool EntryInUse(const List& list, int k) {
    // Entry k counts as in use only when it lies in the list and its Empty flag is 0; a negative
    // or too large k does not.
    return k >= 0 && k < static_cast<int>(list.size()) && list[static_cast<std::size_t>(k)].Empty == 0;
}

// The shifted transmit frequency stays where the editor would leave it.
bool OffsetFits(const FreData& r, const BandLimitTable& limits, const UserIo& io) {
    // Only a plus or minus shift moves the transmit frequency; other records pass this check.
    if (r.ShiftDir != ShiftDir::Plus && r.ShiftDir != ShiftDir::Minus) return true;
    const std::string rx = DigitsToFreqText(r.RxFreq.str(), io);
    const std::string offset = DigitsToFreqText(r.TxFreq.str(), io);
    const auto value = ParseNumber(offset);
    if (!ParseNumber(rx) || !value) return true;
    int direction = r.ShiftDir;
    // OffsetFromTx may correct the offset and change the direction. The record fits only when the
    // direction is unchanged and the result equals the offset written with five decimals.
    const std::string checked = OffsetFromTx(offset, rx, direction, limits, io);
    return direction == r.ShiftDir && checked == FormatNumber(*value, "#0.00000");
}

// Sorted ascending with duplicates dropped, so each channel is handled once and in number order.
std::vector<int> Sorted(std::vector<int> channels) {
    std::sort(channels.begin(), channels.end());
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
    return channels;
}

// Field name -> the field, for copying named fields between two records.
struct FieldAddresses {
    std::map<std::string, const void*> at;
    template <class T>
    void operator()(const char* name, T& member) {
        at[name] = &member;
    }
};

// Fields calls this for each member of the target record. A listed name is copied from the address
// recorded under the same name, and both walks cover FreData, so the cast type matches.
struct CopyNamedFields {
    const FieldAddresses& from;
    const std::vector<std::string>& names;
    template <class T>
    void operator()(const char* name, T& member) {
        // A record keeps its own number and presence.
        if (std::string_view(name) == "ChannelNo" || std::string_view(name) == "Present") return;
        if (std::find(names.begin(), names.end(), name) == names.end()) return;
        member = *static_cast<const T*>(from.at.at(name));
    }
};

}  // namespace

// Mode 0 is always offered. A tone adds 1, signalling adds 2, and both together also add 3 and 4.
std::vector<int> OfferedSquelchModes(bool tone, bool signalling) {
    if (tone && signalling) return {0, 1, 2, 3, 4};
    if (tone) return {0, 1};
    if (signalling) return {0, 2};
    return {0};
}

std::vector<ChannelRefusal> ChannelRuleBreaches(const FreData& r, const RadioData& data) {
    SilentPrompter silent;
    const NoTexts texts;
    const UserIo quiet{silent, texts};
    std::vector<ChannelRefusal> out;
    if (!OffsetFits(r, data.identity.BandLimits, quiet)) out.push_back(ChannelRefusal::TxOutOfBand);

    // With Reverse the transmit tone decides.
    const int referenceTone = r.Reverse != 0 ? r.TxToneType : r.RxToneType;
    // A tone type above None counts as a tone; any optional signalling other than None counts as
    // signalling.
    const auto offered = OfferedSquelchModes(referenceTone > ToneType::None, r.OptSignal != OptSignal::None);
    if (std::find(offered.begin(), offered.end(), r.SquelchMode) == offered.end())
        out.push_back(ChannelRefusal::SquelchNotOffered);

    // A 2-Tone channel's code must name a used entry of the 2-Tone table, and a 5-Tone channel's
    // identity a used entry of the 5-Tone list.
    if ((r.OptSignal == OptSignal::TwoTone && !EntryInUse(data.signalling.Tone2.Entries, r.TwoToneCode)) ||
        (r.OptSignal == OptSignal::FiveTone && !EntryInUse(data.signalling.Tone5.List, r.FiveToneID)))
        out.push_back(ChannelRefusal::CodeNotInUse);

    if ((r.DTMFPTTID != 0 && r.FiveTonePTTID != 0) || (r.Reverse != 0 && r.TalkAround != 0))
        out.push_back(ChannelRefusal::ExclusiveSettings);

    if ((!IsMemoryChannel(r.ChannelNo) && r.ScanAdd != 0) ||
        (r.TalkAround != 0 && (r.ChannelNo == kChannelTRF || r.ShiftDir == ShiftDir::Split)))
        out.push_back(ChannelRefusal::NotForChannel);
    return out;
}

void ApplyChannelEdit(FreData& record, const ChannelEdit& edit) {
    // edit.values is copied so that Fields can bind its members to non-const references. The
    // recorded addresses point into this copy, which lives until the function returns.
    FreData values = edit.values;
    FieldAddresses from;
    Fields(from, values);
    CopyNamedFields copy{from, edit.fields};
    // The addresses are taken first; this second walk over record then copies each listed field
    // from them.
    Fields(copy, record);
}

BatchResult EditChannels(RadioData& data, const std::vector<int>& channels, const ChannelEdit& edit) {
    BatchResult result;
    for (int n : Sorted(channels)) {
        const int at = FindChannelIndex(data.channels, n);
        // Numbers without a row, or whose row is not present, are skipped and not listed as
        // refused.
        if (at < 0) continue;
        FreData& entry = data.channels.UFreData[static_cast<std::size_t>(at)];
        if (entry.Present != 1) continue;
        FreData changed = entry;
        ApplyChannelEdit(changed, edit);
        // Only a rule the edit breaks refuses it: a channel may already break
        // one (read from a radio) and still take other changes.
        const auto before = ChannelRuleBreaches(entry, data);
        const auto after = ChannelRuleBreaches(changed, data);
        // Only a breach absent before counts. A channel that already breaks SquelchNotOffered and
        // whose edit adds CodeNotInUse is refused with CodeNotInUse. One that keeps only its old
        // breach takes the edit.
        const auto added = std::find_if(after.begin(), after.end(), [&before](ChannelRefusal r) {
            return std::find(before.begin(), before.end(), r) == before.end();
        });
        if (added != after.end()) {
            result.refused.push_back({n, *added});
            continue;
        }
        entry = changed;
        result.changed.push_back(n);
    }
    return result;
}

BatchResult DeleteChannels(RadioData& data, const std::vector<int>& channels) {
    BatchResult result;
    const ChannelList& list = data.channels;
    int memoryChannels = 0;
    // The count covers every row with a memory number and drops with each delete. If 1 and 2 are
    // the only memory rows, 1 is deleted and 2 refused.
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i)
        if (IsMemoryChannel(list.UFreData[static_cast<std::size_t>(i)].ChannelNo)) ++memoryChannels;
    for (int n : Sorted(channels)) {
        if (!ChannelExists(data.channels, n)) continue;
        if (!IsMemoryChannel(n)) {
            result.refused.push_back({n, ChannelRefusal::VfoNotDeleted});
        } else if (memoryChannels <= 1) {
            result.refused.push_back({n, ChannelRefusal::LastMemoryChannel});
        } else {
            DeleteChannel(data.channels, n);
            --memoryChannels;
            result.changed.push_back(n);
        }
    }
    // Function settings are fixed only when a delete happened, since only then can a referenced
    // memory channel be gone.
    if (!result.changed.empty()) FixMemChannelRefs(data);
    return result;
}

void SwapChannels(RadioData& data, int a, int b) {
    if (!IsMemoryChannel(a) || !IsMemoryChannel(b) || a == b) return;
    // The map sends a to b and b to a. When a is empty, only b's row changes number, but
    // references to either number still swap.
    RenumberChannels(data, {{a, b}, {b, a}});
}

void RenumberChannels(RadioData& data, const std::map<int, int>& numbers) {
    ChannelList& list = data.channels;
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i) {
        FreData& r = list.UFreData[static_cast<std::size_t>(i)];
        if (const auto it = numbers.find(r.ChannelNo); it != numbers.end())
            r.ChannelNo = static_cast<std::int16_t>(it->second);
    }
    // A reference holds the channel number less base.
    auto follow = [&numbers](auto& ref, int base) {
        using T = std::remove_reference_t<decltype(ref)>;
        // With base 1, a stored 4 stands for channel 5, so mapping 5 to 7 stores 6. The emergency
        // channel uses base 0 and holds the number itself.
        if (const auto it = numbers.find(ref + base); it != numbers.end())
            ref = static_cast<T>(it->second - base);
    };
    OptionRecord& option = data.signalling.Option;
    follow(option.MemChannelA, 1);
    follow(option.MemChannelB, 1);
    ScanRecord& scan = data.signalling.Scan;
    for (Byte* priority : {&scan.Priority1First, &scan.Priority1Second, &scan.Priority2First,
                           &scan.Priority2Second, &scan.Priority3First, &scan.Priority3Second})
        follow(*priority, 1);
    follow(data.signalling.Alert.EmergencyChannel, 0);
}

BatchResult PasteChannels(RadioData& data, int from, const std::vector<FreData>& channels) {
    BatchResult result;
    int n = from;
    for (const FreData& source : channels) {
        FreData record = source;
        record.ChannelNo = static_cast<std::int16_t>(n);
        record.Present = 1;
        const int at = FindChannelIndex(data.channels, n);
        // A number past 200 (not a memory number) has no place. Neither does a new row when the
        // list is already full.
        if (!IsMemoryChannel(n) || (at < 0 && data.channels.UFreDataCount >= kChannelListSize)) {
            result.refused.push_back({n, ChannelRefusal::NoLocationLeft});
        } else if (const auto breaches = ChannelRuleBreaches(record, data); !breaches.empty()) {
            result.refused.push_back({n, breaches.front()});
        } else {
            if (at >= 0)
                data.channels.UFreData[static_cast<std::size_t>(at)] = record;
            else
                AddChannel(data.channels, record);
            result.changed.push_back(n);
        }
        // The number advances for refused channels too, so later channels keep the places they
        // would have had.
        ++n;
    }
    return result;
}

std::vector<int> SortChannels(RadioData& data, std::vector<int> channels, ChannelOrder order) {
    const ChannelList& list = data.channels;
    std::vector<const FreData*> sorted;
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i) {
        const FreData& r = list.UFreData[static_cast<std::size_t>(i)];
        const bool listed =
            channels.empty() || std::find(channels.begin(), channels.end(), r.ChannelNo) != channels.end();
        // Only present memory channels take part; VFO slots, absent rows and unlisted channels
        // keep their numbers.
        if (listed && IsMemoryChannel(r.ChannelNo) && r.Present == 1) sorted.push_back(&r);
    }
    // numbers keeps these slots in ascending order, and the orderings below permute only sorted.
    // The k-th channel in the new order takes the k-th lowest number, and stable_sort keeps number
    // order among ties.
    std::sort(sorted.begin(), sorted.end(),
              [](const FreData* a, const FreData* b) { return a->ChannelNo < b->ChannelNo; });
    if (sorted.empty()) return {};
    std::vector<int> numbers;
    for (const FreData* r : sorted) numbers.push_back(r->ChannelNo);
    const auto name = [](const FreData* r) {
        // CutAtNul leaves blanks that stood before a NUL, so the name is trimmed again. Upper case
        // makes the comparison ignore letter case.
        std::string text = TrimRight(CutAtNul(r->Name.str()));
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    const auto frequency = [](const FreData* r) {
        // A frequency that is not one sorts last.
        const std::string digits = TrimRight(CutAtNul(r->RxFreq.str()));
        const bool number = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
        // "14652500" sorts by its value. An empty text, or one with any non-digit, gets the
        // largest long long and sorts last.
        return number ? std::stoll(digits) : std::numeric_limits<long long>::max();
    };
    if (order == ChannelOrder::RxFrequency) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const FreData* a, const FreData* b) { return frequency(a) < frequency(b); });
    } else if (order == ChannelOrder::Name) {
        std::stable_sort(sorted.begin(), sorted.end(), [&](const FreData* a, const FreData* b) {
            const std::string x = name(a), y = name(b);
            // When exactly one name is empty, a comes first only if b's is empty, so unnamed
            // channels go last.
            if (x.empty() != y.empty()) return y.empty();
            return x < y;
        });
    } else {
        // The numbers from the first on that no other channel holds.
        std::set<int> others;
        for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i) {
            const int n = list.UFreData[static_cast<std::size_t>(i)].ChannelNo;
            if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) others.insert(n);
        }
        // With all channels, numbering starts at 1; with a chosen set, at the lowest of them. For
        // example, chosen 3 and 6, with another channel at 4, become 3 and 5.
        int next = channels.empty() ? 1 : numbers.front();
        for (int& n : numbers) {
            while (others.contains(next)) ++next;
            n = next++;
        }
    }
    std::map<int, int> renumber;
    std::vector<int> moved;
    std::set<int> from, to;
    for (std::size_t k = 0; k < sorted.size(); ++k)
        if (sorted[k]->ChannelNo != numbers[k]) {
            renumber[sorted[k]->ChannelNo] = numbers[k];
            moved.push_back(numbers[k]);
            from.insert(sorted[k]->ChannelNo);
            to.insert(numbers[k]);
        }
    // A reference to an empty number that a channel now takes goes to the
    // number the gap moved to, so that it points at no channel as before.
    std::vector<int> filled, freed;
    std::set_difference(to.begin(), to.end(), from.begin(), from.end(), std::back_inserter(filled));
    std::set_difference(from.begin(), from.end(), to.begin(), to.end(), std::back_inserter(freed));
    // Closing 1, 3, 5 to 1, 2, 3 gives from {3,5} and to {2,3}, so filled is {2} and freed is {5}.
    // Adding 2→5 makes the map a permutation, and a reference to the empty 2 now names the empty
    // 5.
    for (std::size_t k = 0; k < filled.size() && k < freed.size(); ++k) renumber[filled[k]] = freed[k];
    RenumberChannels(data, renumber);
    std::sort(moved.begin(), moved.end());
    return moved;
}

bool CanMoveChannels(const std::vector<int>& channels, int step) {
    if (channels.empty() || (step != -1 && step != 1)) return false;
    for (int n : channels)
        if (!IsMemoryChannel(n) || !IsMemoryChannel(n + step)) return false;
    return true;
}

std::vector<int> MoveChannels(RadioData& data, std::vector<int> channels, int step) {
    channels = Sorted(std::move(channels));
    if (!CanMoveChannels(channels, step)) return {};
    // The channel nearest the end it moves to goes first, so that a block
    // moves as one.
    if (step > 0) std::reverse(channels.begin(), channels.end());
    std::vector<int> moved;
    for (int n : channels) {
        SwapChannels(data, n, n + step);
        moved.push_back(n + step);
    }
    std::sort(moved.begin(), moved.end());
    return moved;
}

}  // namespace zephil
