// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/RadioData.h"

namespace zephil {

void SetDefaultFMList(FMList& list) {
    for (int i = 0; i < kFMEntryCount; ++i) {
        FMEntry& e = list[static_cast<std::size_t>(i)];
        e.EntryNo = static_cast<std::int16_t>(i);
        e.Used = 0;
        e.FreqDigits = "00000000";
        e.ScanChoice = 1;
    }
    // The loop makes all 100 entries alike first; only then is entry 99 overwritten, so it is
    // numbered 100, not 99.
    FMEntry& last = list[kFMEntryCount - 1];
    last.EntryNo = 100;
    last.Used = 1;
    last.FreqDigits = "01000000";
}

}  // namespace zephil
