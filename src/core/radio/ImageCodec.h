// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two drivers between the working data and the memory image: all encoders
// before a write, all decoders after a read, always in the profile's order
// (for the ZEPHILP: channels, function settings with the DTMF send time at
// 0x321A, 5-Tone, DTMF, communication book).
#include "base/Texts.h"
#include "image/CommData.h"
#include "radio/ModelProfile.h"
#include "radio/RadioData.h"

namespace zephil {

// Runs the encoders into the image, each only while CommDataOK is still true.
// The caller clears the image (InitCommData) and sets CommDataOK first. An
// encoder that fails shows "<its name>Error" and clears CommDataOK, which stops
// the rest and the write. The data are not const: the DTMF encoder normalises
// the own identity and the book encoder sorts the live book.
void SetCommDataByAllData(RadioData& data, CommImage& image, const UserIo& io,
                          const ModelProfile& model = kZephilProfile);

// Runs the decoders; they show nothing and replace what they cannot decode by
// their own empty or default values.
void SetAllDataByCommData(RadioData& data, const CommImage& image,
                          const ModelProfile& model = kZephilProfile);

}  // namespace zephil
