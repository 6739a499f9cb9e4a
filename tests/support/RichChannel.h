// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A channel with every field of its slot set to a value other than the
// default and other than its neighbours', and still one the radio takes: a
// field dropped, moved or exchanged with another on the way through a form
// changes the result.
#include <string>

#include "image/Channel.h"

namespace zephil::test {

inline FreData ChannelWithEverythingSet(int n = 5) {
    FreData r = DefaultChannelRecord(n);
    r.Present = 1;
    r.RxFreq = "043501250";
    r.ScanAdd = 0;
    r.TxFreq = "000500000";
    r.ShiftDir = 2;
    r.TxPower = 2;
    r.TalkAround = 1;
    r.TxInhibit = 1;
    r.Reverse = 1;
    r.Bandwidth = 2;
    r.TxToneType = 1;
    r.RxToneType = 2;
    r.DTMFCode = 15;
    r.TxCTCSS = 51;
    r.RxCTCSS = 50;
    r.TxDCS = 17;
    r.RxDCS = 17 + 512;
    r.BusyLock = 2;
    r.DTMFPTTID = 3;
    r.FiveTonePTTID = 2;
    r.SquelchMode = 4;
    r.OptSignal = 3;
    r.TwoToneCode = 31;
    r.FiveToneID = 99;
    r.Name = std::string("AB-12\0", 6);
    r.UserCTCSS = 885;
    r.Scrambler = 1;
    return r;
}

}  // namespace zephil::test
