// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFile.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/TextUtil.h"
#include "datafile/DataFileRecords.h"
#include "image/Identity.h"

namespace zephil {

namespace {

std::int16_t ReadInt(std::span<const Byte> buffer, std::size_t offset) {
    ByteReader in(buffer, offset);
    return in.i16();
}

// The working data's header: the identity as this program writes it, every
// record, the count, the reserved integer and the FM list.
void PutHeader(const RadioData& data, const ModelProfile& model, DataFileRecords& r) {
    SetOwnIdentity(r, data.identity.BandIndex, model);
    r.signalling = data.signalling;
    r.UFreDataCount = static_cast<std::int16_t>(data.channels.UFreDataCount);
    r.ReservedHeader = data.reservedHeader;
    r.FM = data.fmList;
    r.Book = data.book;
    r.ToneTips = data.toneTips;
}

// A channel as the modified test sees it: texts without surrounding blanks,
// no tuning step (the image does not hold it), no reserved integers.
FreData Compared(FreData r) {
    r.RxFreq = TrimBlanks(r.RxFreq.str());
    r.TxFreq = TrimBlanks(r.TxFreq.str());
    r.Name = TrimBlanks(r.Name.str());
    r.StepIndex = 0;
    ClearReservedFields(r);
    return r;
}

// The records without their reserved fields, which travel with the data but
// never make them count as modified.
SignalRecord Compared(SignalRecord s) {
    ClearReservedFields(s);
    return s;
}

}  // namespace

Bytes EmptyDataFileBuffer() {
    return Bytes(kDataFileSize, 0);
}

void TakeSnapshot(const RadioData& data, Bytes& buffer, const ModelProfile& model) {
    if (buffer.size() != kDataFileSize) buffer.resize(kDataFileSize, 0);
    DataFileRecords records = DecodeDataFile(buffer);
    PutHeader(data, model, records);
    SetChannelList(records, data.channels);
    buffer = EncodeDataFile(records);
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
    const DataFileRecords r = DecodeDataFile(buffer);
    data.identity.ModelName = TrimBlanks(r.Model.str());
    SelectBandSet(data.identity, r.BandIndex);
    data.signalling = r.signalling;
    data.reservedHeader = r.ReservedHeader;
    data.fmList = r.FM;
    data.book = r.Book;
    data.toneTips = r.ToneTips;

    // The records behind the count keep what the list held there.
    ChannelList& list = data.channels;
    list.UFreDataCount = r.UFreDataCount;
    std::copy_n(r.Records.begin(), r.UFreDataCount, list.UFreData.begin());
    return true;
}

bool IsModified(const RadioData& data, std::span<const Byte> snapshot) {
    if (CheckDataFileBuffer(snapshot) != DataFileCheck::Ok) return true;
    const DataFileRecords stored = DecodeDataFile(snapshot);
    const ChannelList& list = data.channels;
    if (list.UFreDataCount != stored.UFreDataCount) return true;

    for (int k = 0; k < stored.UFreDataCount; ++k) {
        const FreData& s = stored.Records[static_cast<std::size_t>(k)];
        int at = k;
        if (list.UFreData[static_cast<std::size_t>(k)].ChannelNo != s.ChannelNo)
            at = FindChannelIndex(list, s.ChannelNo);
        if (at < 0 || Compared(list.UFreData[static_cast<std::size_t>(at)]) != Compared(s)) return true;
    }
    return Compared(data.signalling) != Compared(stored.signalling) || data.book != stored.Book ||
           data.toneTips != stored.ToneTips;
}

}  // namespace zephil
