/*
 * Lists the fields of each data file record as calls to one visitor, with one Fields overload per
 * record type and HeaderFields for the file header. The traits sort a field's type into number,
 * text, array or record, so a visitor can branch with if constexpr and recurse through Fields when
 * it meets a record or an array of records. Each overload takes a non-const reference, so the same
 * list serves visitors that fill records and visitors that only read them. The order of the calls
 * is the order in which every visitor meets the names, so moving a call changes the order of
 * anything built from a visit.
 */
#pragma once
// The fields of every data file record by name, in declared order, for the
// visitors that turn records into JSON, read them back, list them and compare
// them. A visitor v is called as v("Name", field) for each field, where field
// is an integer, a FixedText, a std::array of either or of records, or a
// record; a record is visited by calling Fields(v, record) again.
//
// Read-only visitors get the records through a const_cast: the functions
// below never change a field themselves.
#include <array>
#include <cstddef>
#include <type_traits>

#include "exchange/DataFileRecords.h"

namespace zephil {

// True only for a FixedText of some width; a visitor that needs the width reads N off the type
// itself.
template <class T>
struct IsFixedText : std::false_type {};
template <std::size_t N>
struct IsFixedText<FixedText<N>> : std::true_type {};

// Matches a std::array of any element type and size without checking the element, so an array of
// integers, of texts and of records are all array fields here.
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// The kinds of field a visitor meets.
template <class T>
constexpr bool kIsNumberField = std::is_integral_v<T>;
// IsFixedText and IsStdArray match the bare type only: a const FixedText or a reference is not
// matched, while std::is_integral_v does accept a const integer. A visitor therefore removes cv
// and reference qualifiers, for example with std::remove_cvref_t, before testing.
template <class T>
constexpr bool kIsTextField = IsFixedText<T>::value;
template <class T>
constexpr bool kIsArrayField = IsStdArray<T>::value;
// Everything else counts as a record, enums and floating types included; the visitor then calls
// Fields on it, which compiles only for a type with an overload here. So each field must be an
// integer, a FixedText, a std::array or a listed record.
template <class T>
constexpr bool kIsRecordField = !kIsNumberField<T> && !kIsTextField<T> && !kIsArrayField<T>;

// The names are distinct within each overload. A visitor that uses them as JSON object keys
// depends on that, since ParseJson refuses a repeated key and set replaces an earlier value.
template <class V>
void Fields(V& v, FreData& r) {
    v("ChannelNo", r.ChannelNo);
    v("Present", r.Present);
    v("ScanAdd", r.ScanAdd);
    v("RxFreq", r.RxFreq);
    v("TxFreq", r.TxFreq);
    v("ShiftDir", r.ShiftDir);
    v("StepIndex", r.StepIndex);
    v("TxPower", r.TxPower);
    v("TalkAround", r.TalkAround);
    v("TxInhibit", r.TxInhibit);
    v("Reverse", r.Reverse);
    v("Bandwidth", r.Bandwidth);
    v("TxToneType", r.TxToneType);
    v("RxToneType", r.RxToneType);
    v("DTMFCode", r.DTMFCode);
    v("TxCTCSS", r.TxCTCSS);
    v("RxCTCSS", r.RxCTCSS);
    v("TxDCS", r.TxDCS);
    v("RxDCS", r.RxDCS);
    v("BusyLock", r.BusyLock);
    v("DTMFPTTID", r.DTMFPTTID);
    v("FiveTonePTTID", r.FiveTonePTTID);
    v("SquelchMode", r.SquelchMode);
    v("OptSignal", r.OptSignal);
    v("TwoToneCode", r.TwoToneCode);
    v("FiveToneID", r.FiveToneID);
    v("Name", r.Name);
    v("UserCTCSS", r.UserCTCSS);
    v("Scrambler", r.Scrambler);
    // Reserved bytes are visited like any other field, so visitors that copy, read back or compare
    // a record reach them too.
    v("reserved", r.reserved);
}

// Small nested records need their own overload as well: a visitor that recurses into a record
// field or an array element calls Fields on it, and without a matching overload that call fails to
// compile.
template <class V>
void Fields(V& v, DTMFCode& r) {
    v("Code", r.Code);
    v("Length", r.Length);
}

template <class V>
void Fields(V& v, DTMFData& r) {
    v("Codes", r.Codes);
    v("PTTIDBegin", r.PTTIDBegin);
    v("PTTIDBeginLen", r.PTTIDBeginLen);
    v("PTTIDEnd", r.PTTIDEnd);
    v("PTTIDEndLen", r.PTTIDEndLen);
    v("KillCode", r.KillCode);
    v("KillCodeLen", r.KillCodeLen);
    v("StunCode", r.StunCode);
    v("StunCodeLen", r.StunCodeLen);
    v("ANI", r.ANI);
    v("SendTime", r.SendTime);
    v("PTTIDMode", r.PTTIDMode);
    v("IDLength", r.IDLength);
    v("ID", r.ID);
    v("Separator", r.Separator);
    v("GroupCode", r.GroupCode);
    v("DecodeResponse", r.DecodeResponse);
    v("FirstDigitDelay", r.FirstDigitDelay);
    v("PreSendDelay", r.PreSendDelay);
    v("ResetTime", r.ResetTime);
    v("PostSendDelay", r.PostSendDelay);
    v("PauseTime", r.PauseTime);
    v("SideTone", r.SideTone);
}

template <class V>
void Fields(V& v, Tone2Entry& r) {
    v("Empty", r.Empty);
    v("Div1Hi", r.Div1Hi);
    v("Div1Lo", r.Div1Lo);
    v("Div2Hi", r.Div2Hi);
    v("Div2Lo", r.Div2Lo);
    v("Tone1Hi", r.Tone1Hi);
    v("Tone1Lo", r.Tone1Lo);
    v("Tone2Hi", r.Tone2Hi);
    v("Tone2Lo", r.Tone2Lo);
    v("Name", r.Name);
}

template <class V>
void Fields(V& v, Tone2Data& r) {
    v("Tone1Hi", r.Tone1Hi);
    v("Tone1Lo", r.Tone1Lo);
    v("Tone2Hi", r.Tone2Hi);
    v("Tone2Lo", r.Tone2Lo);
    v("Sequence", r.Sequence);
    v("Div1Hi", r.Div1Hi);
    v("Div1Lo", r.Div1Lo);
    v("Div2Hi", r.Div2Hi);
    v("Div2Lo", r.Div2Lo);
    v("Combo4Index", r.Combo4Index);
    v("DecodeResponse", r.DecodeResponse);
    v("SideTone", r.SideTone);
    v("ToneALo", r.ToneALo);
    v("ToneAHi", r.ToneAHi);
    v("ToneBLo", r.ToneBLo);
    v("ToneBHi", r.ToneBHi);
    v("ToneCLo", r.ToneCLo);
    v("ToneCHi", r.ToneCHi);
    v("ToneDLo", r.ToneDLo);
    v("ToneDHi", r.ToneDHi);
    v("Combo0Value", r.Combo0Value);
    v("Combo1Value", r.Combo1Value);
    v("Combo2Value", r.Combo2Value);
    v("Combo3Index", r.Combo3Index);
    v("Entries", r.Entries);
}

template <class V>
void Fields(V& v, Tone5Code& r) {
    v("Empty", r.Empty);
    v("Reserved", r.Reserved);
    v("Standard", r.Standard);
    v("Count", r.Count);
    v("ToneLength", r.ToneLength);
    v("Digits", r.Digits);
    v("Name", r.Name);
}

template <class V>
void Fields(V& v, Tone5Info& r) {
    v("Function", r.Function);
    v("Response", r.Response);
    v("Count", r.Count);
    v("Digits", r.Digits);
    v("Name", r.Name);
}

template <class V>
void Fields(V& v, Tone5Data& r) {
    v("Reserved0", r.Reserved0);
    v("DecodeResponse", r.DecodeResponse);
    v("Standard", r.Standard);
    v("IDLength", r.IDLength);
    v("ToneLength", r.ToneLength);
    v("ID", r.ID);
    v("TimingA", r.TimingA);
    v("TimingB", r.TimingB);
    v("TimingC", r.TimingC);
    v("TimingD", r.TimingD);
    v("FirstDigitDelay", r.FirstDigitDelay);
    v("PauseTime", r.PauseTime);
    v("PauseCode", r.PauseCode);
    v("SideTone", r.SideTone);
    v("ANISeparator", r.ANISeparator);
    v("Info", r.Info);
    v("PTTIDBegin", r.PTTIDBegin);
    v("PTTIDEnd", r.PTTIDEnd);
    v("List", r.List);
}

template <class V>
void Fields(V& v, OptionRecord& r) {
    // The same name may appear in different records, ScanMode here and in ScanRecord, because each
    // record's names form their own set.
    v("KeyBeep", r.KeyBeep);
    v("FreqStep", r.FreqStep);
    v("DisplayModeA", r.DisplayModeA);
    v("Reserved1", r.Reserved1);
    v("SquelchA", r.SquelchA);
    v("SquelchB", r.SquelchB);
    v("SpeakerVolume", r.SpeakerVolume);
    v("PowerOnPasswordOn", r.PowerOnPasswordOn);
    v("PowerOnPassword", r.PowerOnPassword);
    v("ScanMode", r.ScanMode);
    v("ScanResume", r.ScanResume);
    v("AutoPowerOn", r.AutoPowerOn);
    v("MainSubDirection", r.MainSubDirection);
    v("ChannelPath", r.ChannelPath);
    v("Backlight", r.Backlight);
    v("TOT", r.TOT);
    v("AutoPowerOff", r.AutoPowerOff);
    v("ToneBurst", r.ToneBurst);
    v("DisplayDirection", r.DisplayDirection);
    v("MicKeyBrightness", r.MicKeyBrightness);
    v("SpeakerSwitch", r.SpeakerSwitch);
    v("QuickKey", r.QuickKey);
    v("TailElimMode", r.TailElimMode);
    v("TailElimFreq", r.TailElimFreq);
    v("KnobMode", r.KnobMode);
    v("TrfEnable", r.TrfEnable);
    v("PowerOnReset", r.PowerOnReset);
    v("ChannelStore", r.ChannelStore);
    v("ChannelLock", r.ChannelLock);
    v("SqlKeyFunction", r.SqlKeyFunction);
    v("KeyAssign", r.KeyAssign);
    v("MemChannelA", r.MemChannelA);
    v("WorkModeA", r.WorkModeA);
    v("MemChannelB", r.MemChannelB);
    v("WorkModeB", r.WorkModeB);
    v("PowerOnText", r.PowerOnText);
    v("VoxOn", r.VoxOn);
    v("VoxLevel", r.VoxLevel);
    v("VoxDelay", r.VoxDelay);
    v("ReservedRest", r.ReservedRest);
}

template <class V>
void Fields(V& v, ScanRecord& r) {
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

template <class V>
void Fields(V& v, AlertRecord& r) {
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

template <class V>
void Fields(V& v, FMEntry& r) {
    v("EntryNo", r.EntryNo);
    v("Used", r.Used);
    v("FreqDigits", r.FreqDigits);
    v("ScanChoice", r.ScanChoice);
}

template <class V>
void Fields(V& v, BookEntry& r) {
    v("Index", r.Index);
    v("Number", r.Number);
    v("BookName", r.BookName);
}

template <class V>
void Fields(V& v, CommuBook& r) {
    v("Entries", r.Entries);
}

template <class V>
void Fields(V& v, ToneTipTone& r) {
    v("Freq", r.Freq);
    v("Length", r.Length);
}

template <class V>
void Fields(V& v, ToneTip& r) {
    v("Tones", r.Tones);
    v("Repeat", r.Repeat);
    v("Pause", r.Pause);
}

template <class V>
void Fields(V& v, ToneTipTable& r) {
    v("Entries", r.Entries);
}

// The header of the file, without the channel records.
template <class V>
void HeaderFields(V& v, DataFileRecords& r) {
    // Model, BandIndex and Version come first, so every visitor meets them before any signalling
    // record.
    v("Model", r.Model);
    v("BandIndex", r.BandIndex);
    v("Version", r.Version);
    // These records live in the nested signalling member but are visited at the header's own
    // level, so their names sit beside Model and Version rather than under a group of their own.
    v("DTMF", r.signalling.DTMF);
    v("Tone2", r.signalling.Tone2);
    v("Tone5", r.signalling.Tone5);
    v("Option", r.signalling.Option);
    v("Scan", r.signalling.Scan);
    v("Alert", r.signalling.Alert);
    // Only the count is visited; the records it counts are left out of the header visit.
    v("UFreDataCount", r.UFreDataCount);
    v("ReservedHeader", r.ReservedHeader);
    // The visited name differs from the member name here (FMList for FM, CommuBook for Book).
    // Visitors see only the string, so changing the string changes the names every visitor uses.
    v("FMList", r.FM);
    v("CommuBook", r.Book);
    v("ToneTips", r.ToneTips);
}

}  // namespace zephil
