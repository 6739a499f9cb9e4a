#include "datafile/ChannelBatch.h"

#include <algorithm>
#include <map>
#include <optional>

#include "base/Number.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "radio/SignallingFixes.h"

namespace zephil {

namespace {

// The rules are asked quietly: a correction the editor would warn about is a
// breach here.
class NoTexts : public Texts {
public:
    int LangIndex() const override { return 1; }
    std::string LangText(int) const override { return {}; }
    std::string MsgText(std::string_view) const override { return {}; }
    std::string OptionText(int) const override { return {}; }
};

template <class List>
bool EntryInUse(const List& list, int k) {
    return k >= 0 && k < static_cast<int>(list.size()) && list[static_cast<std::size_t>(k)].Empty == 0;
}

// The shifted transmit frequency stays where the editor would leave it.
bool OffsetFits(const FreData& r, const BandLimitTable& limits, const UserIo& io) {
    if (r.ShiftDir != ShiftDir::Plus && r.ShiftDir != ShiftDir::Minus) return true;
    const std::string rx = DigitsToFreqText(r.RxFreq.str(), io);
    const std::string offset = DigitsToFreqText(r.TxFreq.str(), io);
    const auto value = ParseNumber(offset);
    if (!ParseNumber(rx) || !value) return true;
    int direction = r.ShiftDir;
    const std::string checked = OffsetFromTx(offset, rx, direction, limits, io);
    return direction == r.ShiftDir && checked == FormatNumber(*value, "#0.00000");
}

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
    const auto offered = OfferedSquelchModes(referenceTone > ToneType::None, r.OptSignal != OptSignal::None);
    if (std::find(offered.begin(), offered.end(), r.SquelchMode) == offered.end())
        out.push_back(ChannelRefusal::SquelchNotOffered);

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
    FreData values = edit.values;
    FieldAddresses from;
    Fields(from, values);
    CopyNamedFields copy{from, edit.fields};
    Fields(copy, record);
}

BatchResult EditChannels(RadioData& data, const std::vector<int>& channels, const ChannelEdit& edit) {
    BatchResult result;
    for (int n : Sorted(channels)) {
        const int at = FindChannelIndex(data.channels, n);
        if (at < 0) continue;
        FreData& entry = data.channels.UFreData[static_cast<std::size_t>(at)];
        if (entry.Present != 1) continue;
        FreData changed = entry;
        ApplyChannelEdit(changed, edit);
        // Only a rule the edit breaks refuses it: a channel may already break
        // one (read from a radio) and still take other changes.
        const auto before = ChannelRuleBreaches(entry, data);
        const auto after = ChannelRuleBreaches(changed, data);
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
    if (!result.changed.empty()) FixMemChannelRefs(data);
    return result;
}

void SwapChannels(RadioData& data, int a, int b) {
    if (!IsMemoryChannel(a) || !IsMemoryChannel(b) || a == b) return;
    ChannelList& list = data.channels;
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i) {
        FreData& r = list.UFreData[static_cast<std::size_t>(i)];
        if (r.ChannelNo == a)
            r.ChannelNo = static_cast<std::int16_t>(b);
        else if (r.ChannelNo == b)
            r.ChannelNo = static_cast<std::int16_t>(a);
    }
    // A reference holds the channel number less base.
    auto follow = [a, b](auto& ref, int base) {
        using T = std::remove_reference_t<decltype(ref)>;
        if (ref + base == a)
            ref = static_cast<T>(b - base);
        else if (ref + base == b)
            ref = static_cast<T>(a - base);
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

std::vector<int> MoveChannels(RadioData& data, std::vector<int> channels, int step) {
    channels = Sorted(std::move(channels));
    if (channels.empty() || (step != -1 && step != 1)) return {};
    for (int n : channels)
        if (!IsMemoryChannel(n) || !IsMemoryChannel(n + step)) return {};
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
