// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every stored byte of a data file as named fields: the header as it stands
// (model and version texts included), every record, and all 203 channel
// records, also those behind UFreDataCount that readers ignore. The field
// table below is the file's layout: its fields packed in order are the 46363
// bytes, so EncodeDataFile(DecodeDataFile(b)) == b for any buffer of
// kDataFileSize bytes.
#include <array>
#include <cstdint>
#include <span>

#include "base/Bytes.h"
#include "base/FixedText.h"
#include "base/RecordFields.h"
#include "datafile/DataFile.h"
#include "radio/ModelProfile.h"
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

// The header of the file, without the channel records.
template <class V, FieldsOf<DataFileRecords> R>
void HeaderFields(V& v, R& r) {
    v("Model", r.Model);
    v("BandIndex", r.BandIndex);
    v("Version", r.Version);
    v("DTMF", r.signalling.DTMF);
    v("Tone2", r.signalling.Tone2);
    v("Tone5", r.signalling.Tone5);
    v("Option", r.signalling.Option);
    v("Scan", r.signalling.Scan);
    v("Alert", r.signalling.Alert);
    v("UFreDataCount", r.UFreDataCount);
    v("ReservedHeader", r.ReservedHeader);
    v("FMList", r.FM);
    v("CommuBook", r.Book);
    v("ToneTips", r.ToneTips);
}

// The whole file: the header, then the 203 channel records.
template <class V, FieldsOf<DataFileRecords> R>
void Fields(V& v, R& r) {
    HeaderFields(v, r);
    v("Records", r.Records);
}

// The identity as this program writes it: the model's name and version (for
// the ZEPHILP "ZEPHILP " and "V100") and the band set given.
void SetOwnIdentity(DataFileRecords& records, std::int16_t band, const ModelProfile& model = kZephilProfile);

// buffer must be kDataFileSize bytes (missing bytes read as zeros).
DataFileRecords DecodeDataFile(std::span<const Byte> buffer);
Bytes EncodeDataFile(const DataFileRecords& records);

// The channels in use, as a list.
ChannelList ChannelListOf(const DataFileRecords& records);
// Replaces the channels in use by list; records behind the list keep their
// leftovers.
void SetChannelList(DataFileRecords& records, const ChannelList& list);

}  // namespace zephil
