// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's working data: everything the editors change and the data file
// keeps. One object, owned by the program and passed by reference.
#include <array>
#include <cstdint>

#include "base/FixedText.h"
#include "base/RecordFields.h"
#include "image/Channel.h"
#include "image/Identity.h"
#include "signalling/CommuBook.h"
#include "signalling/ScanAlert.h"
#include "signalling/SignalRecord.h"

namespace zephil {

// One entry of the FM broadcast receiver list. No window shows it; it only
// travels with the data file.
struct FMEntry {
    std::int16_t EntryNo = 0;
    std::int16_t Used = 0;                // 1 yes, 0 no
    FixedText<8> FreqDigits{"00000000"};  // units of 100 Hz, "01000000" = 100 MHz
    std::int16_t ScanChoice = 1;

    bool operator==(const FMEntry&) const = default;
};

template <class V, FieldsOf<FMEntry> R>
void Fields(V& v, R& r) {
    v("EntryNo", r.EntryNo);
    v("Used", r.Used);
    v("FreqDigits", r.FreqDigits);
    v("ScanChoice", r.ScanChoice);
}

constexpr int kFMEntryCount = 100;
using FMList = std::array<FMEntry, kFMEntryCount>;

// New data: entries 0..98 numbered 0..98, unused, "00000000"; the last one
// numbered 100, used, on 100 MHz; every scan choice 1.
void SetDefaultFMList(FMList& list);

struct RadioData {
    RadioIdentity identity;
    ChannelList channels;
    // DTMF, 2-Tone, 5-Tone, function settings, scan and alert.
    SignalRecord signalling;
    CommuBook book;
    ToneTipTable toneTips;
    FMList fmList{};
    // Kept from the data file's header as it was read; nothing uses it.
    std::int16_t reservedHeader = 0;

    bool operator==(const RadioData&) const = default;
};

}  // namespace zephil
