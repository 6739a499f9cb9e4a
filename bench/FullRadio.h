// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window benchmarks share: all 200 memory channels in use, with
// names, tones and signalling, so that every column of the grid has text.
#include <cstdio>
#include <string>

#include "image/Channel.h"
#include "radio/RadioData.h"

namespace zephil::bench {

inline void FillAllChannels(RadioData& data) {
    data.channels.UFreDataCount = 0;
    for (int n = 1; n <= kChannelListSize; ++n) {
        char rx[16];
        std::snprintf(rx, sizeof rx, "%d.%05d", n % 2 ? 435 : 145, (n * 125) % 100000);
        FreData r = NewChannelRecord(n, rx);
        r.Name = "CH" + std::to_string(n);
        r.RxToneType = static_cast<std::int16_t>(n % 3);
        r.TxToneType = static_cast<std::int16_t>((n + 1) % 3);
        r.RxCTCSS = static_cast<std::int16_t>(n % 50);
        r.TxDCS = static_cast<std::int16_t>(n % 100);
        r.OptSignal = static_cast<std::int16_t>(n % 2 ? 1 : 3);
        AddChannel(data.channels, r);
    }
}

}  // namespace zephil::bench
