// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFileRecords.h"

#include <algorithm>

namespace zephil {

// Only the model name, band index and version are overwritten; every other field keeps what was
// decoded, so a snapshot always carries this program's identity whatever the buffer held before.
void SetOwnIdentity(DataFileRecords& records, std::int16_t band, const ModelProfile& model) {
    records.Model = model.ModelName;
    records.BandIndex = band;
    records.Version = model.ModelVersion;
}

DataFileRecords DecodeDataFile(std::span<const Byte> buffer) {
    DataFileRecords r;
    ByteReader in(buffer);
    // Fills the fields in the order of the field table, so the decoded fields line up with the
    // file's byte layout.
    ReadStored(in, r);
    return r;
}

Bytes EncodeDataFile(const DataFileRecords& r) {
    return StoredBytes(r);
}

ChannelList ChannelListOf(const DataFileRecords& records) {
    ChannelList list;
    // The stored count is a raw 16-bit value and may be out of range in an unchecked buffer: -5
    // gives an empty list, 500 gives 203 channels, so the copy never runs past Records.
    list.UFreDataCount = std::clamp<int>(records.UFreDataCount, 0, kChannelListSize);
    for (int k = 0; k < list.UFreDataCount; ++k)
        list.UFreData[static_cast<std::size_t>(k)] = records.Records[static_cast<std::size_t>(k)];
    return list;
}

void SetChannelList(DataFileRecords& records, const ChannelList& list) {
    // The count written is the count copied, so the records never claim more channels than they
    // were given.
    const int count = std::clamp(list.UFreDataCount, 0, kChannelListSize);
    records.UFreDataCount = static_cast<std::int16_t>(count);
    for (int k = 0; k < count; ++k)
        records.Records[static_cast<std::size_t>(k)] = list.UFreData[static_cast<std::size_t>(k)];
}

}  // namespace zephil
