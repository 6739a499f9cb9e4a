// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio data file (".dat"): 46363 bytes of fixed layout, one header record
// holding the identity and every editor's record, then 203 channel records of
// 176 bytes. The layout is the field table of DataFileRecords: integers 16-bit
// signed little-endian (8-bit fields one byte), texts single-byte and blank
// padded, records packed field after field.
//
// Only records 0..UFreDataCount-1 hold channels; the others keep whatever the
// file buffer held there and are never read.
#include <cstddef>
#include <span>

#include "base/Bytes.h"
#include "radio/ModelProfile.h"
#include "radio/RadioData.h"

namespace zephil {

constexpr std::size_t kDataFileSize = 46363;
constexpr std::size_t kDataHeaderSize = 10635;
constexpr std::size_t kChannelRecordSize = 176;
static_assert(
    StoredSize<FreData>() == kChannelRecordSize,
    "a channel record keeps its 176 bytes in the data file: take a new field's bytes from FreData's "
    "reserved words");

// Offsets of the fields read or patched in place.
namespace DataFileOffset {
constexpr std::size_t Model = 0;
constexpr std::size_t Band = 8;
constexpr std::size_t Version = 10;
constexpr std::size_t Option = 6720;
constexpr std::size_t Count = 6959;
constexpr std::size_t Reserved = 6961;
constexpr std::size_t Channels = 10635;
}  // namespace DataFileOffset

inline constexpr std::size_t ChannelRecordOffset(std::size_t k) {
    return DataFileOffset::Channels + kChannelRecordSize * k;
}

// A file buffer of kDataFileSize zero bytes.
Bytes EmptyDataFileBuffer();

inline void WriteChannelRecord(ByteWriter& out, const FreData& record) {
    WriteStored(out, record);
}
inline void ReadChannelRecord(ByteReader& in, FreData& record) {
    ReadStored(in, record);
}

// Working data into the file buffer: the whole header (the model's name and
// version, the band being edited, every record, the count, the reserved integer,
// the FM list) and channel records 0..UFreDataCount-1. The other channel
// records of the buffer stay as they are. A buffer of another size is first
// made kDataFileSize bytes long.
void TakeSnapshot(const RadioData& data, Bytes& buffer, const ModelProfile& model = kZephilProfile);

// Whether a file buffer can be applied, and why not.
enum class DataFileCheck { Ok, WrongLength, BadBand, BadCount, BadChannel };
// Length kDataFileSize, band 0..2, count 0..203, and the channel records in use
// carry channel numbers 1..203, none twice.
DataFileCheck CheckDataFileBuffer(std::span<const Byte> buffer);

// File buffer into the working data: every record of the header, ModelName
// (blanks removed), the band set with its limits, and the channels in use.
// ModelVersion and the channel clipboard are not touched. False, and the data
// unchanged, when CheckDataFileBuffer refuses the buffer.
bool ApplySnapshot(std::span<const Byte> buffer, RadioData& data);

// True when the working data differ from the snapshot: the channel count; each
// stored channel against the working channel of the same number (frequency
// and name texts without surrounding blanks, present and scan flags, and every
// field the image encoding uses, not StepIndex nor the reserved integers); the
// DTMF, 2-Tone, 5-Tone, function settings, scan and alert records, the book
// and the tone tips. The identity, the FM list and the reserved fields (the
// header's integer, the records' Reserved... fields) are not compared. A
// snapshot that cannot be applied counts as different.
bool IsModified(const RadioData& data, std::span<const Byte> snapshot);

}  // namespace zephil
