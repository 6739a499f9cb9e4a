#include "datafile/DataFile.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/TextUtil.h"
#include "image/Identity.h"
#include "image/Option.h"
#include "signalling/CommuBook.h"
#include "signalling/Dtmf.h"
#include "signalling/FiveTone.h"
#include "signalling/ScanAlert.h"
#include "signalling/TwoTone.h"

namespace zephil {

namespace {

// The 21 integers of a channel record from ShiftDir to FiveToneID, in stored order.
template <class Rec>
auto MiddleIntegers(Rec& r) {
    return std::array{&r.ShiftDir,  &r.StepIndex,     &r.TxPower,     &r.TalkAround, &r.TxInhibit,
                      &r.Reverse,   &r.Bandwidth,     &r.TxToneType,  &r.RxToneType, &r.DTMFCode,
                      &r.TxCTCSS,   &r.RxCTCSS,       &r.TxDCS,       &r.RxDCS,      &r.BusyLock,
                      &r.DTMFPTTID, &r.FiveTonePTTID, &r.SquelchMode, &r.OptSignal,  &r.TwoToneCode,
                      &r.FiveToneID};
}

std::int16_t ReadInt(std::span<const Byte> buffer, std::size_t offset) {
    ByteReader in(buffer, offset);
    return in.i16();
}

// Writes the header blocks, each at its own offset.
void WriteHeader(const RadioData& data, Bytes& buffer) {
    ByteWriter out(buffer);
    out.seek(DataFileOffset::Model);
    out.text(kExpectedModelName, 8);
    out.seek(DataFileOffset::Band);
    out.i16(data.identity.BandIndex);
    out.seek(DataFileOffset::Version);
    out.text(kExpectedModelVersion, 4);
    const SignalRecord& s = data.signalling;
    out.seek(DataFileOffset::DTMF);
    WriteDTMFData(out, s.DTMF);
    out.seek(DataFileOffset::Tone2);
    WriteTone2Data(out, s.Tone2);
    out.seek(DataFileOffset::Tone5);
    WriteTone5Data(out, s.Tone5);
    out.seek(DataFileOffset::Option);
    WriteOptionRecord(out, s.Option);
    out.seek(DataFileOffset::Scan);
    WriteScanRecord(out, s.Scan);
    out.seek(DataFileOffset::Alert);
    WriteAlertRecord(out, s.Alert);
    out.seek(DataFileOffset::Count);
    out.i16(static_cast<std::int16_t>(data.channels.UFreDataCount));
    out.seek(DataFileOffset::Reserved);
    out.i16(data.reservedHeader);
    out.seek(DataFileOffset::FM);
    for (const FMEntry& e : data.fmList) WriteFMEntry(out, e);
    out.seek(DataFileOffset::Book);
    WriteCommuBook(out, data.book);
    out.seek(DataFileOffset::ToneTips);
    WriteToneTipTable(out, data.toneTips);
}

// Reserved fields travel with the data but never make them count as modified.
SignalRecord WithoutReserved(SignalRecord s) {
    s.Option.Reserved1 = 0;
    s.Option.ReservedRest = {};
    s.Scan.Reserved7 = s.Scan.Reserved9 = s.Scan.Reserved10 = s.Scan.Reserved12 = 0;
    s.Tone5.Reserved0 = 0;
    s.Tone5.PTTIDBegin.Reserved = s.Tone5.PTTIDEnd.Reserved = 0;
    for (Tone5Code& c : s.Tone5.List) c.Reserved = 0;
    return s;
}

bool SameChannel(const FreData& a, const FreData& b) {
    if (TrimBlanks(a.RxFreq.str()) != TrimBlanks(b.RxFreq.str())) return false;
    if (TrimBlanks(a.TxFreq.str()) != TrimBlanks(b.TxFreq.str())) return false;
    if (TrimBlanks(a.Name.str()) != TrimBlanks(b.Name.str())) return false;
    const auto ia = MiddleIntegers(a);
    const auto ib = MiddleIntegers(b);
    for (std::size_t i = 0; i < ia.size(); ++i) {
        if (ia[i] == &a.StepIndex) continue;  // not in the image
        if (*ia[i] != *ib[i]) return false;
    }
    return a.Present == b.Present && a.ScanAdd == b.ScanAdd && a.UserCTCSS == b.UserCTCSS &&
           a.Scrambler == b.Scrambler;
}

}  // namespace

Bytes EmptyDataFileBuffer() {
    return Bytes(kDataFileSize, 0);
}

void WriteChannelRecord(ByteWriter& out, const FreData& r) {
    out.i16(r.ChannelNo);
    out.i16(r.Present);
    out.i16(r.ScanAdd);
    out.text(r.RxFreq.str(), 9);
    out.text(r.TxFreq.str(), 9);
    for (const std::int16_t* v : MiddleIntegers(r)) out.i16(*v);
    out.text(r.Name.str(), 6);
    out.i16(r.UserCTCSS);
    out.i16(r.Scrambler);
    for (std::int16_t v : r.reserved) out.i16(v);
}

void ReadChannelRecord(ByteReader& in, FreData& r) {
    r.ChannelNo = in.i16();
    r.Present = in.i16();
    r.ScanAdd = in.i16();
    r.RxFreq = in.text(9);
    r.TxFreq = in.text(9);
    for (std::int16_t* v : MiddleIntegers(r)) *v = in.i16();
    r.Name = in.text(6);
    r.UserCTCSS = in.i16();
    r.Scrambler = in.i16();
    for (std::int16_t& v : r.reserved) v = in.i16();
}

void WriteFMEntry(ByteWriter& out, const FMEntry& e) {
    out.i16(e.EntryNo);
    out.i16(e.Used);
    out.text(e.FreqDigits.str(), 8);
    out.i16(e.ScanChoice);
}

void ReadFMEntry(ByteReader& in, FMEntry& e) {
    e.EntryNo = in.i16();
    e.Used = in.i16();
    e.FreqDigits = in.text(8);
    e.ScanChoice = in.i16();
}

void TakeSnapshot(const RadioData& data, Bytes& buffer) {
    if (buffer.size() != kDataFileSize) buffer.resize(kDataFileSize, 0);
    WriteHeader(data, buffer);
    const ChannelList& list = data.channels;
    const int count = std::clamp(list.UFreDataCount, 0, kChannelListSize);
    for (int k = 0; k < count; ++k) {
        ByteWriter out(buffer, ChannelRecordOffset(static_cast<std::size_t>(k)));
        WriteChannelRecord(out, list.UFreData[static_cast<std::size_t>(k)]);
    }
}

DataFileCheck CheckDataFileBuffer(std::span<const Byte> buffer) {
    if (buffer.size() != kDataFileSize) return DataFileCheck::WrongLength;
    const int band = ReadInt(buffer, DataFileOffset::Band);
    if (band < 0 || band >= kBandSetCount) return DataFileCheck::BadBand;
    const int count = ReadInt(buffer, DataFileOffset::Count);
    if (count < 0 || count > kChannelListSize) return DataFileCheck::BadCount;
    std::array<bool, kChannelListSize + 1> seen{};
    for (int k = 0; k < count; ++k) {
        const int n = ReadInt(buffer, ChannelRecordOffset(static_cast<std::size_t>(k)));
        if (n < 1 || n > kChannelListSize || seen[static_cast<std::size_t>(n)])
            return DataFileCheck::BadChannel;
        seen[static_cast<std::size_t>(n)] = true;
    }
    return DataFileCheck::Ok;
}

bool ApplySnapshot(std::span<const Byte> buffer, RadioData& data) {
    if (CheckDataFileBuffer(buffer) != DataFileCheck::Ok) return false;
    ByteReader in(buffer);
    in.seek(DataFileOffset::Model);
    data.identity.ModelName = TrimBlanks(in.text(8));
    SelectBandSet(data.identity, ReadInt(buffer, DataFileOffset::Band));

    SignalRecord& s = data.signalling;
    in.seek(DataFileOffset::DTMF);
    ReadDTMFData(in, s.DTMF);
    in.seek(DataFileOffset::Tone2);
    ReadTone2Data(in, s.Tone2);
    in.seek(DataFileOffset::Tone5);
    ReadTone5Data(in, s.Tone5);
    in.seek(DataFileOffset::Option);
    ReadOptionRecord(in, s.Option);
    in.seek(DataFileOffset::Scan);
    ReadScanRecord(in, s.Scan);
    in.seek(DataFileOffset::Alert);
    ReadAlertRecord(in, s.Alert);
    data.reservedHeader = ReadInt(buffer, DataFileOffset::Reserved);
    in.seek(DataFileOffset::FM);
    for (FMEntry& e : data.fmList) ReadFMEntry(in, e);
    in.seek(DataFileOffset::Book);
    ReadCommuBook(in, data.book);
    in.seek(DataFileOffset::ToneTips);
    ReadToneTipTable(in, data.toneTips);

    ChannelList& list = data.channels;
    list.UFreDataCount = ReadInt(buffer, DataFileOffset::Count);
    for (int k = 0; k < list.UFreDataCount; ++k) {
        in.seek(ChannelRecordOffset(static_cast<std::size_t>(k)));
        ReadChannelRecord(in, list.UFreData[static_cast<std::size_t>(k)]);
    }
    return true;
}

bool IsModified(const RadioData& data, std::span<const Byte> snapshot) {
    if (CheckDataFileBuffer(snapshot) != DataFileCheck::Ok) return true;
    const ChannelList& list = data.channels;
    const int storedCount = ReadInt(snapshot, DataFileOffset::Count);
    if (list.UFreDataCount != storedCount) return true;

    for (int k = 0; k < storedCount; ++k) {
        ByteReader in(snapshot, ChannelRecordOffset(static_cast<std::size_t>(k)));
        FreData stored;
        ReadChannelRecord(in, stored);
        int at = k;
        if (list.UFreData[static_cast<std::size_t>(k)].ChannelNo != stored.ChannelNo)
            at = FindChannelIndex(list, stored.ChannelNo);
        if (at < 0 || !SameChannel(list.UFreData[static_cast<std::size_t>(at)], stored)) return true;
    }

    RadioData stored;
    ApplySnapshot(snapshot, stored);
    return WithoutReserved(data.signalling) != WithoutReserved(stored.signalling) ||
           data.book != stored.book || data.toneTips != stored.toneTips;
}

}  // namespace zephil
