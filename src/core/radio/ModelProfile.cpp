// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ModelProfile.h"

#include "image/Option.h"
#include "radio/RadioData.h"
#include "signalling/CommuBook.h"
#include "signalling/Dtmf.h"
#include "signalling/FiveTone.h"

namespace zephil {

// Entry order is both write and read order, and FindWriteProblems takes the first entry as the
// channel step; each name prefixes the failure message and is the filter FindWriteProblems
// compares.
const ImageCodecStep kZephilCodecs[5] = {
    {"SetCommDataByFrequency",
     [](RadioData& d, CommImage& i) { return SetCommDataByFrequency(d.channels, i); },
     [](RadioData& d, const CommImage& i) { SetFrequencyByCommData(d.channels, i); }},
    {"SetCommDataByOption",
     [](RadioData& d, CommImage& i) {
         // The DTMF send time travels with the function settings, so this step and not the DTMF
         // step writes it and, below, reads it back.
         return SetCommDataByOption(d.signalling.Option, d.signalling.DTMF.SendTime, i);
     },
     [](RadioData& d, const CommImage& i) {
         GetCommDataByOption(i, d.signalling.Option, d.signalling.DTMF.SendTime);
     }},
    {"SetCommDataBy5Tone",
     [](RadioData& d, CommImage& i) { return SetCommDataBy5Tone(d.signalling.Tone5, i); },
     [](RadioData& d, const CommImage& i) { Set5ToneByCommData(i, d.signalling.Tone5); }},
    {"SetCommDataByDTMF", [](RadioData& d, CommImage& i) { return SetCommDataByDTMF(d.signalling.DTMF, i); },
     [](RadioData& d, const CommImage& i) { SetDTMFByCommData(i, d.signalling.DTMF); }},
    {"SetCommDataByDTMFCommuBook",
     [](RadioData& d, CommImage& i) { return SetCommDataByDTMFCommuBook(d.book, i); },
     [](RadioData& d, const CommImage& i) { SetCommuBookByCommData(i, d.book); }},
};

}  // namespace zephil
