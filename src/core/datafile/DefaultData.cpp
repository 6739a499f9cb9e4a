// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DefaultData.h"

#include <cmath>

#include "base/Number.h"
#include "datafile/DataFile.h"
#include "image/Channel.h"
#include "image/ChannelCodes.h"
#include "signalling/CommuBook.h"
#include "signalling/ScanAlert.h"
#include "signalling/SignalRecord.h"

namespace zephil {

std::string BandMiddleText(const BandLimitTable& limits, int band) {
    // Any band other than VHF takes the UHF limits. With a receive low of 400 and a high of 470.5:
    // (470 + 400 + 1) / 2 = 435.5, text "435.5000"; only the high limit loses its fraction.
    const auto& b = limits[static_cast<std::size_t>(band == kBandVHF ? kBandVHF : kBandUHF)];
    return FormatNumber((std::trunc(b[kRxHigh]) + b[kRxLow] + 1) / 2, "000.0000");
}

void AddDefaultChannels(RadioData& data) {
    const std::string uhf = BandMiddleText(data.identity.BandLimits, kBandUHF);
    const std::string vhf = BandMiddleText(data.identity.BandLimits, kBandVHF);
    // TRF is built before the loop so its shift direction and transmit text can be set before it
    // joins the list.
    FreData trf = NewChannelRecord(kChannelTRF, uhf);
    trf.ShiftDir = ShiftDir::Plus;
    trf.TxFreq = "000100000";
    // AddChannel appends in the order of this list, and its result is ignored, so a channel left
    // out does not stop the ones after it.
    for (const FreData& r : {NewChannelRecord(kChannelVFO1, uhf), NewChannelRecord(kChannelVFO2, vhf), trf,
                             NewChannelRecord(1, uhf), NewChannelRecord(2, vhf)})
        AddChannel(data.channels, r);
}

void SetDefaultRecords(RadioData& data) {
    SetDefaultSignalRecord(data.signalling);
    SetDefaultCommuBook(data.book);
    // Only the count is reset; the channel records behind it keep their values but are never read.
    data.channels.UFreDataCount = 0;
    SetDefaultFMList(data.fmList);
    SetDefaultToneTips(data.toneTips);
}

// Fresh RadioData, so the identity and band are their defaults; the snapshot goes into a zeroed
// buffer with the default model profile.
Bytes MakeFallbackTemplate() {
    RadioData data;
    SetDefaultRecords(data);
    Bytes buffer = EmptyDataFileBuffer();
    TakeSnapshot(data, buffer);
    return buffer;
}

}  // namespace zephil
