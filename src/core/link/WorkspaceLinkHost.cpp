// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/WorkspaceLinkHost.h"

#include "image/Identity.h"
#include "link/LinkIdentity.h"
#include "radio/ImageCodec.h"

namespace zephil {

bool WorkspaceLinkHost::OfferSave() {
    // Read before the save, because a completed save clears the modified mark; a cleared mark with
    // a done outcome still needs the title redrawn.
    const bool wasModified = ws_.IsModified();
    const CommandOutcome outcome = OfferSaveModified(ws_, io_, Files());
    // A save renames the data or clears their modified mark: the title shows both.
    if (outcome.redraw || (wasModified && outcome.done)) DataChanged();
    return outcome.done;
}

// The reply is kept even when refused, so Radio() still shows what the radio reported; the refusal
// is remembered for IdentityRefused().
bool WorkspaceLinkHost::CheckIdentity(const RadioIdentityReply& reply, LinkOperation op) {
    radio_ = reply;
    identityRefused_ = !TakeRadioIdentity(ws_.data.identity, reply, op, io_);
    if (identityRefused_) IdentityRefusedBy(ws_.data.identity, op);
    return !identityRefused_;
}

void WorkspaceLinkHost::EncodeAllData(CommImage& image) {
    SetCommDataByAllData(ws_.data, image, io_);
    // The encoder reports through image.CommDataOK; the flag keeps that answer for EncodeFailed().
    encodeFailed_ = !image.CommDataOK;
}

std::set<int> WorkspaceLinkHost::ChannelNumbers() {
    std::set<int> numbers;
    const ChannelList& list = ws_.data.channels;
    // Bounded both by the list's count and by kChannelListSize, so a count larger than the array
    // stops at its end; repeated numbers collapse in the set.
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i)
        numbers.insert(list.UFreData[static_cast<std::size_t>(i)].ChannelNo);
    return numbers;
}

void TakeReadImage(Workspace& ws, const CommImage& image) {
    AdoptRadioBand(ws.data.identity);
    SetAllDataByCommData(ws.data, image);
    ws.DataReadFromRadio();
}

void WorkspaceLinkHost::ReadSucceeded(const RadioIdentityReply&, const CommImage& image) {
    // The identity check has already taken the radio's band into RadioBandIndex.
    TakeReadImage(ws_, image);
    DataChanged();
}

}  // namespace zephil
