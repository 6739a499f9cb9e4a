// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Data files for the exchange format tests: new data as the program makes
// them, and files in which every byte is set to something.
#include <cstdint>

#include "datafile/DataFile.h"
#include "datafile/DataFileRecords.h"
#include "datafile/DefaultData.h"

namespace zephil::test {

// New data of band set band: record defaults and the five default channels.
inline DataFileRecords NewDataRecords(int band = 0) {
    RadioData data;
    SelectBandSet(data.identity, band);
    SetDefaultRecords(data);
    AddDefaultChannels(data);
    Bytes buffer = EmptyDataFileBuffer();
    TakeSnapshot(data, buffer);
    return DecodeDataFile(buffer);
}

// Every byte of the file pseudo-random (control characters, GBK pairs and
// bytes that are no text at all included), with a band, a count and channel
// numbers that let the program open it.
inline Bytes NoiseDataFile(std::uint32_t seed, int count = 7) {
    Bytes b = EmptyDataFileBuffer();
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (Byte& byte : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        byte = static_cast<Byte>(x >> 8);
    }
    ByteWriter out(b);
    out.seek(DataFileOffset::Band);
    out.i16(static_cast<std::int16_t>(seed % 3));
    out.seek(DataFileOffset::Count);
    out.i16(static_cast<std::int16_t>(count));
    for (int k = 0; k < count; ++k) {
        out.seek(ChannelRecordOffset(static_cast<std::size_t>(k)));
        out.i16(static_cast<std::int16_t>(k * 31 % 203 + 1));
    }
    return b;
}

}  // namespace zephil::test
