// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small radio data for the codec tests: channels 1..5 as new data puts them,
// plus the special slots (a cleared special slot would read back as a
// channel on 0 MHz).
#include "radio/RadioData.h"

namespace zephil::test {

inline RadioData SampleRadioData() {
    RadioData data;
    for (int n = 1; n <= 5; ++n)
        AddChannel(data.channels, NewChannelRecord(n, n % 2 ? "435.5000" : "146.5000"));
    AddChannel(data.channels, NewChannelRecord(201, "438.0000"));
    AddChannel(data.channels, NewChannelRecord(202, "145.5000"));
    AddChannel(data.channels, NewChannelRecord(203, "145.0000"));
    return data;
}

}  // namespace zephil::test
