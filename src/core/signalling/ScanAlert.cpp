#include "signalling/ScanAlert.h"

#include <algorithm>
#include <initializer_list>

namespace zephil {

namespace {

void SetTip(ToneTip& tip, std::initializer_list<ToneTipTone> tones) {
    std::size_t i = 0;
    for (const auto& t : tones) tip.Tones[i++] = t;
    tip.Repeat = 1;
    tip.Pause = 0;
}

}  // namespace

bool ToneTip::IsDefined() const {
    return Repeat > 0 && std::any_of(Tones.begin(), Tones.end(), [](const ToneTipTone& t) { return t.Length > 0; });
}

void SetDefaultToneTips(ToneTipTable& table) {
    auto& e = table.Entries;
    SetTip(e[0], {{210, 10}, {0, 10}, {210, 10}, {0, 10}, {210, 10}, {0, 10}, {210, 10}});
    SetTip(e[1], {{80, 4}, {0, 4}, {80, 4}, {0, 4}, {80, 4}, {0, 4}, {80, 4},
                  {0, 4}, {80, 4}, {0, 4}, {80, 4}, {0, 4}, {80, 4}, {0, 4}});
    SetTip(e[2], {{170, 3}, {90, 3}, {170, 3}, {90, 3}, {170, 3}, {90, 3}, {170, 3}});
    SetTip(e[3], {{64, 6}, {94, 6}, {134, 6}, {163, 6}, {192, 6}});
    SetTip(e[4], {{150, 20}, {70, 20}, {150, 20}, {70, 20}, {150, 20}, {70, 20}});
}

void FixAlertCodeIndex(AlertRecord& alert, const std::function<int(int)>& firstUsedFiveToneID) {
    if (alert.CodeType != kAlertCodeTypeFiveTone || !firstUsedFiveToneID) return;
    const int k = firstUsedFiveToneID(alert.CodeIndex);
    alert.CodeIndex = static_cast<Byte>(std::clamp(k, 0, 255));
}

namespace {

template <class Rec, class F>
void VisitScan(Rec& s, F&& f) {
    for (auto* v : {&s.ScanMode, &s.PriorityMode, &s.RevertChannel, &s.RevertTimeA, &s.RevertTimeB,
                    &s.RxResumeDelay, &s.TxResumeDelay, &s.Reserved7, &s.ScanEntryTone, &s.Reserved9,
                    &s.Reserved10, &s.Priority1First, &s.Reserved12, &s.Priority1Second, &s.Priority2First,
                    &s.Priority2Second, &s.Priority3First, &s.Priority3Second})
        f(*v);
}

template <class Rec, class F>
void VisitAlert(Rec& a, F&& f) {
    for (auto* v : {&a.AlarmMode, &a.CodeType, &a.CodeIndex, &a.AlarmTime, &a.TxTime, &a.RxTime,
                    &a.ChannelChoice, &a.EmergencyChannel, &a.Cycle, &a.LoneWorkerAuto,
                    &a.LoneWorkerPreAlert, &a.LoneWorkerValid})
        f(*v);
}

template <class Rec, class F>
void VisitToneTips(Rec& t, F&& f) {
    for (auto& e : t.Entries) {
        for (auto& tone : e.Tones) {
            f(tone.Freq);
            f(tone.Length);
        }
        f(e.Repeat);
        f(e.Pause);
    }
}

}  // namespace

void WriteScanRecord(ByteWriter& out, const ScanRecord& scan) {
    VisitScan(scan, [&out](Byte v) { out.u8(v); });
}

void ReadScanRecord(ByteReader& in, ScanRecord& scan) {
    VisitScan(scan, [&in](Byte& v) { v = in.u8(); });
}

void WriteAlertRecord(ByteWriter& out, const AlertRecord& alert) {
    VisitAlert(alert, [&out](Byte v) { out.u8(v); });
}

void ReadAlertRecord(ByteReader& in, AlertRecord& alert) {
    VisitAlert(alert, [&in](Byte& v) { v = in.u8(); });
}

void WriteToneTipTable(ByteWriter& out, const ToneTipTable& table) {
    VisitToneTips(table, [&out](std::int16_t v) { out.i16(v); });
}

void ReadToneTipTable(ByteReader& in, ToneTipTable& table) {
    VisitToneTips(table, [&in](std::int16_t& v) { v = in.i16(); });
}

}  // namespace zephil
