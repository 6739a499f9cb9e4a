// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable listings of a data file: every field as "path = value" lines, the
// channel list as a table, and lists of flat records as tables.
#include <string>
#include <string_view>
#include <vector>

#include "datafile/DataFileRecords.h"

namespace zephil {

struct FieldLine {
    std::string path;   // "Codes[3].Code", "KeyBeep", "QuickKey"
    std::string value;  // numbers as numbers, texts quoted, number lists "2, 3, 4, 5"
};

// Every field of a channel record; RxFreq and TxFreq in MHz (FreqFieldDisplay).
std::vector<FieldLine> FlattenChannel(const FreData& record);

struct HeaderSection {
    std::string name;  // "header" (identity, count, reserved), "DTMF", "Tone2", ...
    std::vector<FieldLine> fields;
};
// The header in sections, in file order.
std::vector<HeaderSection> FlattenHeader(const DataFileRecords& records);

// "band set 1 (Band 2: UHF 400-490 MHz, VHF 136-174 MHz)": one name for a
// band set wherever a listing or a message shows it.
std::string BandSetName(int index);

// The heading of a channel field's column in the listing: a shorter name
// where one reads better ("Ch", "BW"), else the field's own name.
std::string ChannelColumnHeading(std::string_view field);

// The whole file, readable: identity, the channel table (every field of each
// channel in use, decoded), then every header record.
std::string ShowDataFile(const DataFileRecords& records);

}  // namespace zephil
