// SPDX-License-Identifier: GPL-3.0-or-later
// The memory channels as CSV rows.
#include <algorithm>

#include "base/TextUtil.h"
#include "exchange/ChannelCsv.h"
#include "exchange/ChannelCsvValues.h"
#include "exchange/ChannelValues.h"
#include "exchange/Json.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"

namespace zephil {

namespace csv {

namespace {

// Every unused CTCSS column gets this tone and every unused DCS column gets this code. A row
// therefore never has an empty tone cell, whatever the channel's tone types.
constexpr const char* kIdleCtcss = "88.5";
constexpr const char* kIdleDcs = "023";

struct ToneColumns {
    std::string tone, rTone, cTone, dtcs, polarity, rxDtcs, cross;
};

// The seven tone columns are built together because the Tone mode depends on the texts already
// chosen. TSQL and DTCS need both directions to write the same tone or code.
ToneColumns ToneColumnsOf(const FreData& c) {
    // Columns a direction does not use carry the values other tools write
    // there (88.5 Hz, 023 normal, "Tone->Tone"); import does not read them.
    const int tx = c.TxToneType;
    const int rx = c.RxToneType;
    ToneColumns t;
    t.rTone = tx == ToneType::CTCSS ? CTCSSText(c.TxCTCSS, c.UserCTCSS) : kIdleCtcss;
    t.cTone = rx == ToneType::CTCSS ? CTCSSText(c.RxCTCSS, c.UserCTCSS) : kIdleCtcss;
    t.dtcs = tx == ToneType::DCS ? OctalCode(c.TxDCS) : kIdleDcs;
    t.rxDtcs = rx == ToneType::DCS ? OctalCode(c.RxDCS) : kIdleDcs;
    // A DCS field at kDCSCount or above holds an inverted code (the import's SetDcs stores code +
    // kDCSCount). For example, TxDCS = kDCSCount + 3 with receive DCS field 3 writes "RN".
    t.polarity = std::string(tx == ToneType::DCS && c.TxDCS >= kDCSCount ? "R" : "N") +
                 (rx == ToneType::DCS && c.RxDCS >= kDCSCount ? "R" : "N");
    t.cross = "Tone->Tone";
    // The branch order matters. CTCSS both ways with different texts, such as 88.5 and 100.0,
    // misses TSQL and lands on Cross with the default "Tone->Tone". A pair that no branch matches,
    // such as None both ways, leaves Tone empty.
    if (tx == ToneType::CTCSS && rx == ToneType::None) {
        t.tone = "Tone";
    } else if (tx == ToneType::CTCSS && rx == ToneType::CTCSS && t.rTone == t.cTone) {
        t.tone = "TSQL";
    } else if (tx == ToneType::DCS && rx == ToneType::DCS && t.dtcs == t.rxDtcs) {
        // Only the octal codes are compared. The same code with polarity "NR" still writes DTCS,
        // and the polarity column carries the difference.
        t.tone = "DTCS";
    } else if (tx == ToneType::CTCSS && rx == ToneType::CTCSS) {
        t.tone = "Cross";
    } else if (tx == ToneType::CTCSS && rx == ToneType::DCS) {
        t.tone = "Cross", t.cross = "Tone->DTCS";
    } else if (tx == ToneType::DCS && rx == ToneType::CTCSS) {
        t.tone = "Cross", t.cross = "DTCS->Tone";
    } else if (tx == ToneType::None && rx == ToneType::CTCSS) {
        t.tone = "Cross", t.cross = "->Tone";
    } else if (tx == ToneType::None && rx == ToneType::DCS) {
        t.tone = "Cross", t.cross = "->DTCS";
    } else if (tx == ToneType::DCS && rx == ToneType::None) {
        t.tone = "Cross", t.cross = "DTCS->";
    } else if (tx == ToneType::DCS && rx == ToneType::DCS) {
        t.tone = "Cross", t.cross = "DTCS->DTCS";
    }
    return t;
}

}  // namespace

// A frequency that is not a number is written as stored, so that the row
// still names the channel (an import into the file that holds it keeps it as
// it is).
std::vector<std::string> ChannelCsvCells(const FreData& c) {
    // rx is empty when the stored receive text does not read as a number. The cell then carries
    // the stored text up to its first NUL.
    const auto rx = FreqUnitsOf(c.RxFreq.str());
    // A channel without a shift, and one that does not transmit, writes an empty Duplex and a zero
    // Offset.
    std::string duplex, offset = "0.000000";
    // TxInhibit is tested before the shift, so an inhibited channel writes "off" and no offset,
    // whatever ShiftDir holds.
    if (c.TxInhibit == 1) {
        duplex = "off";
    } else if (c.ShiftDir >= ShiftDir::Plus && c.ShiftDir <= ShiftDir::Split) {
        duplex = ShiftDisplay(c.ShiftDir);
        const auto tx = FreqUnitsOf(c.TxFreq.str());
        // TxFreq holds the offset for + and - and the transmit frequency for split. Either way it
        // is written as MHz with six decimals.
        offset = tx ? FreqUnitsText(*tx, 6) : CutAtNul(c.TxFreq.str());
    }
    const ToneColumns t = ToneColumnsOf(c);
    // The cells follow kChannelCsvColumns one for one, and the import's Column enum and
    // RowIsWritten index them by that position. The last five are always empty.
    return {std::to_string(c.ChannelNo),
            NameText(c),
            rx ? FreqUnitsText(*rx, 6) : CutAtNul(c.RxFreq.str()),
            duplex,
            offset,
            t.tone,
            t.rTone,
            t.cTone,
            t.dtcs,
            t.polarity,
            t.rxDtcs,
            t.cross,
            c.Bandwidth == Bandwidth::Narrow ? "NFM" : "FM",
            StepText(c.StepIndex),
            c.ScanAdd == 0 ? "S" : "",
            PowerDisplay(c.TxPower),
            "",
            "",
            "",
            "",
            ""};
}

}  // namespace csv

// Built by the same code as the export's Tone column, so a list and the CSV name a channel's tone
// mode alike.
std::string ChannelToneMode(const FreData& channel) {
    return csv::ToneColumnsOf(channel).tone;
}

std::string ChannelOffsetText(const FreData& channel) {
    if (channel.TxInhibit == 1) return "off";
    if (channel.ShiftDir == ShiftDir::Split) return ShiftDisplay(channel.ShiftDir);
    if (channel.ShiftDir != ShiftDir::Plus && channel.ShiftDir != ShiftDir::Minus) return {};
    // Unlike the Offset column, the offset is written at FreqUnitsText's default precision, and
    // the sign takes the place of the Duplex column.
    const auto offset = FreqUnitsOf(channel.TxFreq.str());
    return ShiftDisplay(channel.ShiftDir) +
           (offset ? FreqUnitsText(*offset) : CutAtNul(channel.TxFreq.str()));
}

const std::string& ChannelCsvHeader() {
    // Built once, on the first call. Later calls return the same string.
    static const std::string header = [] {
        std::string text;
        for (const CsvColumn& c : kChannelCsvColumns) text += (text.empty() ? "" : ",") + std::string(c.name);
        return text;
    }();
    return header;
}

CsvExport ExportChannelCsv(const DataFileRecords& records) {
    return ExportChannelCsv(ChannelListOf(records));
}

// Pointers into list are sorted by ChannelNo, so rows come out ascending whatever the storage
// order. list is not changed while they are held.
CsvExport ExportChannelCsv(const ChannelList& list) {
    CsvExport result;
    result.text = ChannelCsvHeader() + "\r\n";
    std::vector<const FreData*> channels;
    for (int k = 0; k < list.UFreDataCount; ++k) {
        const FreData& c = list.UFreData[static_cast<std::size_t>(k)];
        if (IsMemoryChannel(c.ChannelNo)) channels.push_back(&c);
    }
    std::sort(channels.begin(), channels.end(),
              [](const FreData* a, const FreData* b) { return a->ChannelNo < b->ChannelNo; });
    for (const FreData* c : channels) {
        // A receive frequency that does not read as a number still gets its row; the warning says
        // where that row can import back.
        if (!FreqUnitsOf(c->RxFreq.str()))
            result.warnings.push_back("channel " + std::to_string(c->ChannelNo) + ": receive frequency " +
                                      MessageQuote(CutAtNul(c->RxFreq.str())) +
                                      " is not a number; written as stored, it imports back only into "
                                      "a file that holds this channel");
        result.text += CsvLine(csv::ChannelCsvCells(*c));
    }
    return result;
}

}  // namespace zephil
