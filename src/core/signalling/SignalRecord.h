// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signalling record: DTMF, 2-Tone, 5-Tone, the function settings, scan and
// alert, in this order, as one value. The 2-Tone and 5-Tone dialogs edit a
// scratch copy of the whole record and put it back whole on OK, so a plain
// copy must carry everything.
#include "image/Option.h"
#include "signalling/Dtmf.h"
#include "signalling/FiveTone.h"
#include "signalling/ScanAlert.h"
#include "signalling/TwoTone.h"

namespace zephil {

struct SignalRecord {
    DTMFData DTMF;
    Tone2Data Tone2;
    Tone5Data Tone5;
    OptionRecord Option;
    ScanRecord Scan;
    AlertRecord Alert;

    bool operator==(const SignalRecord&) const = default;
};

template <class V, FieldsOf<SignalRecord> R>
void Fields(V& v, R& r) {
    v("DTMF", r.DTMF);
    v("Tone2", r.Tone2);
    v("Tone5", r.Tone5);
    v("Option", r.Option);
    v("Scan", r.Scan);
    v("Alert", r.Alert);
}

// New-data values of every part, in the order new data set them up.
inline void SetDefaultSignalRecord(SignalRecord& record) {
    SetDefaultDTMF(record.DTMF);
    SetDefaultTone2(record.Tone2);
    SetDefault5Tone(record.Tone5);
    SetDefaultOptions(record.Option);
    SetDefaultScan(record.Scan);
    SetDefaultAlert(record.Alert);
}

}  // namespace zephil
