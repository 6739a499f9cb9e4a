// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Corrections that keep references between records valid after an editor
// changed one side: the function settings' memory channels after a channel
// was stored, and the channels' 2-Tone and 5-Tone codes (and the alert's
// 5-Tone code) after the 2-Tone or 5-Tone dialog was confirmed.
#include "radio/RadioData.h"

namespace zephil {

// k when entry k of the 5-Tone identity list is used, else the first used
// entry, else 0 (a k outside the list counts as unused).
int FirstUsedFiveToneID(const Tone5Data& tone5, int k);

// MemChannelA and MemChannelB of the function settings point at a memory
// channel of the list (NearestMemChannel).
void FixMemChannelRefs(RadioData& data);

// Which dialog was confirmed: only the 5-Tone dialog corrects the alert's
// code index too.
enum class SignallingDialog { TwoTone, FiveTone };

// Channels of signalling type 2 refer to a used 2-Tone entry, those of type 3
// to a used 5-Tone identity; after the 5-Tone dialog an alert that sends a
// 5-Tone code is corrected the same way. The caller redraws the channel grid.
void FixChannelSignalling(RadioData& data, SignallingDialog confirmed);

// The 2-Tone and 5-Tone dialogs edit a scratch copy of the whole signalling
// record; OK puts it back in one piece and corrects the references to it.
// Cancel simply drops the copy.
void CommitSignalScratch(RadioData& data, const SignalRecord& scratch, SignallingDialog confirmed);

}  // namespace zephil
