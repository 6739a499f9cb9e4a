// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A data file as a JSON document and back, byte for byte.
//
//   {
//     "Format": "zephil data file", "FormatVersion": 1,
//     "Model": "ZEPHILP", "BandIndex": 0, "Version": "V100",
//     "DTMF": {...}, "Tone2": {...}, "Tone5": {...}, "Option": {...},
//     "Scan": {...}, "Alert": {...}, "UFreDataCount": 5, "ReservedHeader": 0,
//     "FMList": [...], "CommuBook": {"Entries": [...]}, "ToneTips": {"Entries": [...]},
//     "UFreData": [ the channel records in use, in list order ],
//     "UnusedChannelRecords": [ the 203 - UFreDataCount records behind them ]
//   }
//
// Keys are the field names of the records. Integers are numbers; texts are
// strings or {"hex": ".."} (see RecordText.h); reserved fields and the unused
// channel records are included, so nothing of the file is lost.
//
// Reading: unknown keys are refused (they are typing mistakes); a missing
// field takes its new-data value (channel records: the default channel
// record; missing unused records: zero bytes). UFreDataCount, when given, must
// be the number of records in UFreData. The result must be a data file the
// program can open: band 0..2, channel numbers 1..203, none twice.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/Bytes.h"
#include "datafile/DataFileRecords.h"
#include "exchange/Json.h"

namespace zephil {

inline constexpr const char* kDataJsonFormat = "zephil data file";
constexpr int kDataJsonFormatVersion = 1;

JsonValue DataFileToJson(const DataFileRecords& records);
std::string DataFileToJsonText(const DataFileRecords& records);

struct DataJsonLoad {
    std::optional<DataFileRecords> records;
    std::string error;  // "UFreData[2].RxFreq: ..." when records is empty
};
DataJsonLoad DataFileFromJson(const JsonValue& document);
DataJsonLoad DataFileFromJsonText(std::string_view text);

// The new-data values of every header record, no channels, zero leftovers.
DataFileRecords DefaultDataFileRecords();

// Why a data file cannot be opened, as a sentence; "" when it can.
std::string DataFileProblem(const DataFileRecords& records);

}  // namespace zephil
