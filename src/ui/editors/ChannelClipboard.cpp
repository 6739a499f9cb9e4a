// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/ChannelClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "base/Bytes.h"
#include "datafile/DataFile.h"
#include "exchange/ChannelCsv.h"
#include "radio/RadioData.h"

namespace zephil {

namespace {

// Records bytes, the owner string and CSV text all go into one QMimeData. ChannelsOnClipboard
// compares the owner bytes exactly to tell this window's copy from any other.
const QString kOwnerFormat = QStringLiteral("application/x-anv-zephil-owner");

// The records in a data file's channel list pass the check a file load makes.
bool LoadWouldTake(const std::vector<FreData>& records) {
    // The records are written at their data-file offsets into an otherwise empty file buffer,
    // under the matching count. They then face the same CheckDataFileBuffer test as a loaded file.
    // Too many records fail before anything is written.
    if (records.size() > static_cast<std::size_t>(kChannelListSize)) return false;
    Bytes buffer = EmptyDataFileBuffer();
    ByteWriter out(buffer);
    out.seek(DataFileOffset::Count);
    // The count is stored as 16 bits; the size test above keeps it within the channel list size.
    out.i16(static_cast<std::int16_t>(records.size()));
    for (std::size_t k = 0; k < records.size(); ++k) {
        out.seek(ChannelRecordOffset(k));
        WriteChannelRecord(out, records[k]);
    }
    return CheckDataFileBuffer(buffer) == DataFileCheck::Ok;
}

}  // namespace

void PutChannelTextOnClipboard(const RadioData& data, const std::vector<int>& channels) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(ChannelCsvOf(data, channels)));
}

void PutChannelsOnClipboard(const RadioData& data, const std::vector<int>& channels, const QString& owner) {
    Bytes bytes;
    ByteWriter out(bytes);
    for (int n : channels) {
        const int at = FindChannelIndex(data.channels, n);
        // A channel number with no record yields a zeroed record stamped with that number. Copied
        // alone, it is kept as an empty slot. Among several channels it is skipped, as is any
        // record whose Present is not 1.
        FreData record{};
        if (at >= 0) record = data.channels.UFreData[static_cast<std::size_t>(at)];
        if (record.Present != 1 && channels.size() > 1) continue;
        if (at < 0) record.ChannelNo = static_cast<std::int16_t>(n);
        WriteChannelRecord(out, record);
    }
    auto* mime = new QMimeData;
    mime->setData(
        QString::fromLatin1(kChannelClipboardFormat),
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    mime->setData(kOwnerFormat, owner.toUtf8());
    mime->setText(QString::fromStdString(ChannelCsvOf(data, channels)));
    // setMimeData hands the QMimeData object to the clipboard, which owns it from then on.
    QGuiApplication::clipboard()->setMimeData(mime);
}

ClipboardChannels ChannelsOnClipboard(const QString& owner) {
    ClipboardChannels out;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return out;
    const QString format = QString::fromLatin1(kChannelClipboardFormat);
    if (mime->hasFormat(format)) {
        const QByteArray raw = mime->data(format);
        const Bytes bytes(raw.begin(), raw.end());
        // The loop stops only after the record count has gone past kChannelListSize. An oversized
        // payload therefore yields kChannelListSize+1 records, which fails the size test in
        // LoadWouldTake and is marked damaged rather than quietly cut short.
        std::vector<FreData> records;
        // Whole records only: a cut-off tail is not a channel. Any program
        // may put bytes under this format: past a full list they are not ours.
        for (std::size_t at = 0; at + kChannelRecordSize <= bytes.size() &&
                                 records.size() <= static_cast<std::size_t>(kChannelListSize);
             at += kChannelRecordSize) {
            ByteReader in(bytes, at);
            FreData record;
            ReadChannelRecord(in, record);
            records.push_back(record);
        }
        // fromOwner is set whenever the records format is present, even when those records are
        // then refused.
        out.fromOwner = mime->data(kOwnerFormat) == owner.toUtf8();
        if (LoadWouldTake(records))
            out.records = std::move(records);
        else
            out.damaged = true;
    }
    // The text is read on its own terms, so a paste can fall back to CSV when there are no usable
    // records.
    if (mime->hasText()) {
        const QByteArray text = mime->text().toUtf8();
        // textSize counts the UTF-8 bytes of the whole text. csv stays empty above the limit, and
        // the caller uses textSize to report how large the text was.
        out.textSize = static_cast<std::size_t>(text.size());
        if (out.textSize <= kPasteTextLimit) out.csv = text.toStdString();
    }
    return out;
}

}  // namespace zephil
