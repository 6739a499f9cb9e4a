// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/SignallingFixes.h"

#include <cstddef>

#include "image/Channel.h"
#include "image/ChannelCodes.h"
#include "signalling/TwoTone.h"

namespace zephil {

// An entry counts as used when Empty is 0: with entries 0 and 1 empty and 2 used, k = 0 gives 2
// and k = -1 gives 2, and an all-empty list gives 0 although entry 0 is unused.
int FirstUsedFiveToneID(const Tone5Data& tone5, int k) {
    const int count = static_cast<int>(kTone5ListCount);
    if (k >= 0 && k < count && tone5.List[static_cast<std::size_t>(k)].Empty == 0) return k;
    for (int i = 0; i < count; ++i)
        if (tone5.List[static_cast<std::size_t>(i)].Empty == 0) return i;
    return 0;
}

void FixMemChannelRefs(RadioData& data) {
    OptionRecord& o = data.signalling.Option;
    o.MemChannelA = static_cast<std::int16_t>(NearestMemChannel(data.channels, o.MemChannelA));
    o.MemChannelB = static_cast<std::int16_t>(NearestMemChannel(data.channels, o.MemChannelB));
}

void FixChannelSignalling(RadioData& data, SignallingDialog confirmed) {
    const SignalRecord& s = data.signalling;
    ChannelList& list = data.channels;
    // Only the first UFreDataCount channels, capped at the list size, are visited; other
    // signalling types keep their codes.
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i) {
        FreData& r = list.UFreData[static_cast<std::size_t>(i)];
        if (r.OptSignal == OptSignal::TwoTone)
            r.TwoToneCode = static_cast<std::int16_t>(FirstUsedTwoTone(s.Tone2, r.TwoToneCode));
        else if (r.OptSignal == OptSignal::FiveTone)
            r.FiveToneID = static_cast<std::int16_t>(FirstUsedFiveToneID(s.Tone5, r.FiveToneID));
    }
    if (confirmed == SignallingDialog::FiveTone)
        FixAlertCodeIndex(data.signalling.Alert, [&](int k) { return FirstUsedFiveToneID(s.Tone5, k); });
}

void CommitSignalScratch(RadioData& data, const SignalRecord& scratch, SignallingDialog confirmed) {
    // The scratch copy goes in before the fixes, so the channels are checked against the confirmed
    // 2-Tone and 5-Tone lists, not the old ones.
    data.signalling = scratch;
    FixChannelSignalling(data, confirmed);
}

}  // namespace zephil
