/*
 * Converts between a data file's bytes and DataFileRecords, and from those records to RadioData
 * and to a channel list. Decoding seeks to each section's fixed offset and reads it. Encoding
 * writes the same sections at the same offsets over EmptyDataFileBuffer, so bytes outside every
 * section come from that buffer. RecordsToRadioData goes through encoding and ApplySnapshot.
 * ChannelListOf and SetChannelList copy only the used channel records.
 */
#include "exchange/DataFileRecords.h"

#include <algorithm>

#include "image/Option.h"
#include "signalling/CommuBook.h"
#include "signalling/Dtmf.h"
#include "signalling/FiveTone.h"
#include "signalling/ScanAlert.h"
#include "signalling/TwoTone.h"

namespace zephil {

// Every section is reached by its own seek, so sections do not depend on one another's lengths.
// Model, BandIndex and Version are read one after another from the Model offset. All channel
// records are read, including those past UFreDataCount.
DataFileRecords DecodeDataFile(std::span<const Byte> buffer) {
    DataFileRecords r;
    ByteReader in(buffer);
    in.seek(DataFileOffset::Model);
    r.Model = in.text(8);
    r.BandIndex = in.i16();
    r.Version = in.text(4);
    in.seek(DataFileOffset::DTMF);
    ReadDTMFData(in, r.signalling.DTMF);
    in.seek(DataFileOffset::Tone2);
    ReadTone2Data(in, r.signalling.Tone2);
    in.seek(DataFileOffset::Tone5);
    ReadTone5Data(in, r.signalling.Tone5);
    in.seek(DataFileOffset::Option);
    ReadOptionRecord(in, r.signalling.Option);
    in.seek(DataFileOffset::Scan);
    ReadScanRecord(in, r.signalling.Scan);
    in.seek(DataFileOffset::Alert);
    ReadAlertRecord(in, r.signalling.Alert);
    in.seek(DataFileOffset::Count);
    r.UFreDataCount = in.i16();
    r.ReservedHeader = in.i16();
    in.seek(DataFileOffset::FM);
    for (FMEntry& e : r.FM) ReadFMEntry(in, e);
    in.seek(DataFileOffset::Book);
    ReadCommuBook(in, r.Book);
    in.seek(DataFileOffset::ToneTips);
    ReadToneTipTable(in, r.ToneTips);
    for (std::size_t k = 0; k < r.Records.size(); ++k) {
        in.seek(ChannelRecordOffset(k));
        ReadChannelRecord(in, r.Records[k]);
    }
    return r;
}

// Each channel record is written through its own writer placed at that record's offset, including
// unused records.
Bytes EncodeDataFile(const DataFileRecords& r) {
    Bytes b = EmptyDataFileBuffer();
    ByteWriter out(b);
    out.seek(DataFileOffset::Model);
    out.text(r.Model.str(), 8);
    out.i16(r.BandIndex);
    out.text(r.Version.str(), 4);
    out.seek(DataFileOffset::DTMF);
    WriteDTMFData(out, r.signalling.DTMF);
    out.seek(DataFileOffset::Tone2);
    WriteTone2Data(out, r.signalling.Tone2);
    out.seek(DataFileOffset::Tone5);
    WriteTone5Data(out, r.signalling.Tone5);
    out.seek(DataFileOffset::Option);
    WriteOptionRecord(out, r.signalling.Option);
    out.seek(DataFileOffset::Scan);
    WriteScanRecord(out, r.signalling.Scan);
    out.seek(DataFileOffset::Alert);
    WriteAlertRecord(out, r.signalling.Alert);
    out.seek(DataFileOffset::Count);
    out.i16(r.UFreDataCount);
    out.i16(r.ReservedHeader);
    out.seek(DataFileOffset::FM);
    for (const FMEntry& e : r.FM) WriteFMEntry(out, e);
    out.seek(DataFileOffset::Book);
    WriteCommuBook(out, r.Book);
    out.seek(DataFileOffset::ToneTips);
    WriteToneTipTable(out, r.ToneTips);
    for (std::size_t k = 0; k < r.Records.size(); ++k) {
        ByteWriter rec(b, ChannelRecordOffset(k));
        WriteChannelRecord(rec, r.Records[k]);
    }
    return b;
}

// Returns whatever ApplySnapshot returns for the encoded bytes; the records themselves are not
// changed.
bool RecordsToRadioData(const DataFileRecords& records, RadioData& data) {
    return ApplySnapshot(EncodeDataFile(records), data);
}

// The count is clamped to 0..kChannelListSize; entries past it keep ChannelList's defaults.
ChannelList ChannelListOf(const DataFileRecords& records) {
    ChannelList list;
    list.UFreDataCount = std::clamp<int>(records.UFreDataCount, 0, kChannelListSize);
    for (int k = 0; k < list.UFreDataCount; ++k)
        list.UFreData[static_cast<std::size_t>(k)] = records.Records[static_cast<std::size_t>(k)];
    return list;
}

// Only the first count records are overwritten. Records past the new count keep their old
// contents, which DataDifferences reports when it compares unused records.
void SetChannelList(DataFileRecords& records, const ChannelList& list) {
    const int count = std::clamp(list.UFreDataCount, 0, kChannelListSize);
    records.UFreDataCount = static_cast<std::int16_t>(count);
    for (int k = 0; k < count; ++k)
        records.Records[static_cast<std::size_t>(k)] = list.UFreData[static_cast<std::size_t>(k)];
}

}  // namespace zephil
