// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ChannelTexts.h"

#include "base/TextUtil.h"
#include "image/Channel.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "text/CodePage.h"

namespace zephil {

namespace {

// Text numbers of the headings, by column.
constexpr int kHeadingText[kChannelGridColumns] = {1101, 1140, 1103, 1104, 1106,
                                                   1143, 1109, 1107, 1107, 1110};
// The tone column headings get one of these two texts as their second line: the receive column
// takes the first and the transmit column the second.
constexpr int kTextDecode = 1112;
constexpr int kTextEncode = 1113;
// The scan column shows these for ScanAdd 0 and 1.
constexpr int kTextScanSkip = 1144;
constexpr int kTextScanAdd = 1145;

}  // namespace

std::string ChannelToneText(int toneType, int ctcssIndex, int dcsValue, int userCTCSS,
                            const std::string& offText) {
    // toneType follows the ToneType codes: 1 shows the CTCSS name and 2 the DCS code. Any other
    // value, including 0 or a damaged field, shows offText.
    switch (toneType) {
        case 1:
            return CTCSSDisplay(ctcssIndex, userCTCSS);
        case 2:
            return DCSDisplay(dcsValue);
        default:
            return offText;
    }
}

int PowerTextNumber(int txPower) {
    constexpr int kPowerTexts[] = {1205, 1221, 1204};
    // The range check keeps a damaged TxPower from indexing past the table; the 0 it returns makes
    // ChannelCellText leave the cell empty.
    return txPower >= 0 && txPower <= 2 ? kPowerTexts[txPower] : 0;
}

// This matches ChannelLabel in Channel.cpp except for channel 203, which shows "TRF" here and "RT"
// there.
std::string ChannelRowLabel(int channelNo) {
    switch (channelNo) {
        case kChannelVFO1:
            return "VFO1";
        case kChannelVFO2:
            return "VFO2";
        case kChannelTRF:
            return "TRF";
        default:
            return std::to_string(channelNo);
    }
}

std::string ChannelColumnHeading(int column, const Texts& texts) {
    if (column < 0 || column >= kChannelGridColumns) return {};
    // Both tone columns share one heading text in kHeadingText, so the line appended below is what
    // tells them apart.
    std::string heading = texts.LangText(kHeadingText[column]);
    if (column == kColRxTone) heading += "\n" + texts.LangText(kTextDecode);
    if (column == kColTxTone) heading += "\n" + texts.LangText(kTextEncode);
    return heading;
}

std::string ChannelCellText(const FreData& r, int column, const UserIo& io) {
    switch (column) {
        case kColRxFreq:
            return DigitsToFreqText(r.RxFreq.str(), io);
        case kColTxFreq:
            return TxDisplayText(r, io);
        case kColName:
            // Name holds GBK bytes. It is cut at its first NUL, which DecodeChannel appends to
            // names of five characters or fewer, and is then converted for display.
            return GbkToUtf8(CutAtNul(r.Name.str()));
        case kColStep:
            return ListItemOr(r.StepIndex, StepNames(), -1);
        case kColBandwidth:
            return ListItemOr(r.Bandwidth, BandwidthNames(), -1);
        case kColScan:
            // A ScanAdd other than 0 or 1 shows an empty cell.
            if (r.ScanAdd == 0) return io.texts.LangText(kTextScanSkip);
            if (r.ScanAdd == 1) return io.texts.LangText(kTextScanAdd);
            return {};
        case kColPower:
            if (const int power = PowerTextNumber(r.TxPower)) return io.texts.LangText(power);
            return {};
        case kColRxTone:
            // Both directions share the one UserCTCSS value, which shows when the index is the
            // user index.
            return ChannelToneText(r.RxToneType, r.RxCTCSS, r.RxDCS, r.UserCTCSS,
                                   io.texts.LangText(kTextToneOff));
        case kColTxTone:
            return ChannelToneText(r.TxToneType, r.TxCTCSS, r.TxDCS, r.UserCTCSS,
                                   io.texts.LangText(kTextToneOff));
        case kColSignal:
            // DTMFCode counts from 0, so code 0 shows "DTMF M1". Any OptSignal other than DTMF or
            // 5-Tone shows the off text.
            if (r.OptSignal == OptSignal::DTMF) return "DTMF M" + std::to_string(r.DTMFCode + 1);
            if (r.OptSignal == OptSignal::FiveTone) return "5tone " + std::to_string(r.FiveToneID);
            return io.texts.LangText(kTextToneOff);
        default:
            return {};
    }
}

}  // namespace zephil
