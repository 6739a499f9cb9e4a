#pragma once
// The two drivers between the working data and the memory image: all encoders
// before a write, all decoders after a read, always in the same order:
// channels, function settings, 5-Tone, DTMF, communication book.
#include "base/Texts.h"
#include "image/CommData.h"
#include "radio/RadioData.h"

namespace zephil {

// Runs the encoders into the image, each only while CommDataOK is still true.
// The caller clears the image (InitCommData) and sets CommDataOK first. An
// encoder that fails shows "<its name>Error" and clears CommDataOK, which stops
// the rest and the write.
void SetCommDataByAllData(const RadioData& data, CommImage& image, const UserIo& io);

// Runs the decoders; they show nothing and replace what they cannot decode by
// their own empty or default values.
void SetAllDataByCommData(RadioData& data, const CommImage& image);

}  // namespace zephil
