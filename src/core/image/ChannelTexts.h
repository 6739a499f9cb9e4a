// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel fields in the words of the channel grid's columns, for every place
// that shows them as the grid does (the grid, the printed channel list). The
// words come from the language in use.
#include <string>

#include "base/Texts.h"

namespace zephil {

struct FreData;

inline constexpr int kTextToneOff = 1206;
// Heading of the row label column ("CH").
inline constexpr int kTextChannelLabelHeading = 3006;

// The columns of a channel row after its label, in the grid's order.
enum ChannelGridColumn {
    kColRxFreq = 0,
    kColTxFreq,
    kColName,
    kColStep,  // hidden in the grid
    kColBandwidth,
    kColScan,
    kColPower,
    kColRxTone,
    kColTxTone,
    kColSignal,
    kChannelGridColumns
};

// Tone of one direction: offText for no tone, the CTCSS name (user value for
// index 51), "D023N" for DCS.
std::string ChannelToneText(int toneType, int ctcssIndex, int dcsValue, int userCTCSS,
                            const std::string& offText);
// The number of the language text of TxPower 0..2 ("High", "Middle", "Low");
// 0 for any other value, which shows nothing.
int PowerTextNumber(int txPower);

// "1".."200", "VFO1", "VFO2", "TRF".
std::string ChannelRowLabel(int channelNo);
// Heading of a column; the two tone columns have two lines joined by "\n"
// ("Tone" / "Decode").
std::string ChannelColumnHeading(int column, const Texts& texts);
// The text of one cell of a present channel record (UTF-8). A damaged
// frequency is reported through io.prompter.
std::string ChannelCellText(const FreData& record, int column, const UserIo& io);

}  // namespace zephil
