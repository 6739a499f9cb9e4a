#pragma once
// Every stored byte of a data file as named fields: the header as it stands
// (model and version texts included), every record, and all 203 channel
// records, also those behind UFreDataCount that readers ignore. Decoding and
// encoding are exact: EncodeDataFile(DecodeDataFile(b)) == b for any buffer
// of kDataFileSize bytes.
#include <array>
#include <cstdint>
#include <span>

#include "base/Bytes.h"
#include "base/FixedText.h"
#include "datafile/DataFile.h"
#include "radio/RadioData.h"

namespace zephil {

struct DataFileRecords {
    FixedText<8> Model{"ZEPHILP"};
    std::int16_t BandIndex = 0;
    FixedText<4> Version{"V100"};
    SignalRecord signalling;  // DTMF, Tone2, Tone5, Option, Scan, Alert
    std::int16_t UFreDataCount = 0;
    std::int16_t ReservedHeader = 0;
    FMList FM{};
    CommuBook Book;
    ToneTipTable ToneTips;
    // Records 0..UFreDataCount-1 are the channel list; the rest are leftovers.
    std::array<FreData, kChannelListSize> Records{};

    bool operator==(const DataFileRecords&) const = default;
};

// buffer must be kDataFileSize bytes (missing bytes read as zeros).
DataFileRecords DecodeDataFile(std::span<const Byte> buffer);
Bytes EncodeDataFile(const DataFileRecords& records);

// The working data as a program holds them after opening the file (what
// ApplySnapshot gives); false when the file cannot be applied.
bool RecordsToRadioData(const DataFileRecords& records, RadioData& data);

// The channels in use, as a list.
ChannelList ChannelListOf(const DataFileRecords& records);
// Replaces the channels in use by list; records behind the list keep their
// leftovers.
void SetChannelList(DataFileRecords& records, const ChannelList& list);

}  // namespace zephil
