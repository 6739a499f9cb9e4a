// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scan, alert and tone-tip records. None of them goes into the memory image;
// they travel in the data file, stored field by field in declared order:
//   ScanRecord   18 one-byte fields
//   AlertRecord  12 one-byte fields
//   ToneTipTable 8 x [14 x (Freq, Length), Repeat, Pause], 16-bit integers (480 bytes)
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/Bytes.h"
#include "base/RecordFields.h"

namespace zephil {

// Default member values are the new-data values.
struct ScanRecord {
    Byte ScanMode = 0;        // list index
    Byte PriorityMode = 0;    // list index
    Byte RevertChannel = 0;   // list index
    Byte RevertTimeA = 20;    // seconds, 5 upwards
    Byte RevertTimeB = 30;    // seconds, 5 upwards
    Byte RxResumeDelay = 31;  // seconds, 1 upwards
    Byte TxResumeDelay = 31;  // seconds, 1 upwards
    Byte Reserved7 = 0;
    Byte ScanEntryTone = 0;  // 0 off, 1 on
    Byte Reserved9 = 0;
    Byte Reserved10 = 0;
    Byte Priority1First = 0;  // channel number - 1
    Byte Reserved12 = 0;
    Byte Priority1Second = 1;
    Byte Priority2First = 0;
    Byte Priority2Second = 1;
    Byte Priority3First = 0;
    Byte Priority3Second = 1;  // like the other second priority channels

    bool operator==(const ScanRecord&) const = default;
};

template <class V, FieldsOf<ScanRecord> R>
void Fields(V& v, R& r) {
    v("ScanMode", r.ScanMode);
    v("PriorityMode", r.PriorityMode);
    v("RevertChannel", r.RevertChannel);
    v("RevertTimeA", r.RevertTimeA);
    v("RevertTimeB", r.RevertTimeB);
    v("RxResumeDelay", r.RxResumeDelay);
    v("TxResumeDelay", r.TxResumeDelay);
    v("Reserved7", r.Reserved7);
    v("ScanEntryTone", r.ScanEntryTone);
    v("Reserved9", r.Reserved9);
    v("Reserved10", r.Reserved10);
    v("Priority1First", r.Priority1First);
    v("Reserved12", r.Reserved12);
    v("Priority1Second", r.Priority1Second);
    v("Priority2First", r.Priority2First);
    v("Priority2Second", r.Priority2Second);
    v("Priority3First", r.Priority3First);
    v("Priority3Second", r.Priority3Second);
}

// Default member values are the new-data values.
struct AlertRecord {
    Byte AlarmMode = 0;           // list index 0..3
    Byte CodeType = 0;            // 0 none, 1 DTMF, 2 5-Tone
    Byte CodeIndex = 0;           // DTMF memory number - 1, or 5-Tone code number
    Byte AlarmTime = 0;           // seconds
    Byte TxTime = 0;              // seconds
    Byte RxTime = 0;              // seconds
    Byte ChannelChoice = 0;       // list index 0..1
    Byte EmergencyChannel = 0;    // channel number
    Byte Cycle = 0;               // list index
    Byte LoneWorkerAuto = 0;      // 0 off, 1 on
    Byte LoneWorkerPreAlert = 1;  // seconds
    Byte LoneWorkerValid = 5;     // seconds

    bool operator==(const AlertRecord&) const = default;
};

template <class V, FieldsOf<AlertRecord> R>
void Fields(V& v, R& r) {
    v("AlarmMode", r.AlarmMode);
    v("CodeType", r.CodeType);
    v("CodeIndex", r.CodeIndex);
    v("AlarmTime", r.AlarmTime);
    v("TxTime", r.TxTime);
    v("RxTime", r.RxTime);
    v("ChannelChoice", r.ChannelChoice);
    v("EmergencyChannel", r.EmergencyChannel);
    v("Cycle", r.Cycle);
    v("LoneWorkerAuto", r.LoneWorkerAuto);
    v("LoneWorkerPreAlert", r.LoneWorkerPreAlert);
    v("LoneWorkerValid", r.LoneWorkerValid);
}

struct ToneTipTone {
    std::int16_t Freq = 0;    // units of 10 Hz; 4 or less is a pause
    std::int16_t Length = 0;  // units of 10 ms; 0 = absent

    bool operator==(const ToneTipTone&) const = default;
};

template <class V, FieldsOf<ToneTipTone> R>
void Fields(V& v, R& r) {
    v("Freq", r.Freq);
    v("Length", r.Length);
}

struct ToneTip {
    std::array<ToneTipTone, 14> Tones{};
    std::int16_t Repeat = 0;
    std::int16_t Pause = 0;

    // A repeat count above 0 and at least one tone with a length.
    bool IsDefined() const;
    bool operator==(const ToneTip&) const = default;
};

template <class V, FieldsOf<ToneTip> R>
void Fields(V& v, R& r) {
    v("Tones", r.Tones);
    v("Repeat", r.Repeat);
    v("Pause", r.Pause);
}

struct ToneTipTable {
    std::array<ToneTip, 8> Entries{};

    bool operator==(const ToneTipTable&) const = default;
};

template <class V, FieldsOf<ToneTipTable> R>
void Fields(V& v, R& r) {
    v("Entries", r.Entries);
}

constexpr std::size_t kScanRecordStoredSize = 18;
constexpr std::size_t kAlertRecordStoredSize = 12;
constexpr std::size_t kToneTipTableStoredSize = 480;
constexpr int kAlertCodeTypeFiveTone = 2;

inline void SetDefaultScan(ScanRecord& scan) {
    scan = ScanRecord{};
}
inline void SetDefaultAlert(AlertRecord& alert) {
    alert = AlertRecord{};
}
// Sets the five default patterns; every other integer keeps its value.
void SetDefaultToneTips(ToneTipTable& table);

// After the 5-Tone settings are confirmed: an alert that sends a 5-Tone code
// must point at a used identity entry (firstUsedFiveToneID gives k when entry
// k is used, else the lowest used entry, else 0).
void FixAlertCodeIndex(AlertRecord& alert, const std::function<int(int)>& firstUsedFiveToneID);

// The data file's stored forms (their stored sizes at the writer's or reader's
// position).
inline void WriteScanRecord(ByteWriter& out, const ScanRecord& scan) {
    WriteStored(out, scan);
}
inline void ReadScanRecord(ByteReader& in, ScanRecord& scan) {
    ReadStored(in, scan);
}
inline void WriteAlertRecord(ByteWriter& out, const AlertRecord& alert) {
    WriteStored(out, alert);
}
inline void ReadAlertRecord(ByteReader& in, AlertRecord& alert) {
    ReadStored(in, alert);
}
inline void WriteToneTipTable(ByteWriter& out, const ToneTipTable& table) {
    WriteStored(out, table);
}
inline void ReadToneTipTable(ByteReader& in, ToneTipTable& table) {
    ReadStored(in, table);
}

}  // namespace zephil
