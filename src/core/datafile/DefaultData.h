// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New data: the record defaults, the five default channels in the middle of
// the current band limits, and the template data files in the folder "Init"
// below the application folder (Workspace::NewData runs the steps).
//
//   model template     Init/<ModelName>_<BandIndex>.dat, e.g. Init/ZEPHILP_1.dat:
//                      when present, new data are exactly that file's data
//   fallback template  Init/ZEPHIL_0.dat: its settings and channels, with the
//                      band being edited and the five default channels behind
//                      its channels
#include <string>

#include "base/Bytes.h"
#include "radio/RadioData.h"

namespace zephil {

inline constexpr const char* kNewDataFileName = "new.dat";
inline constexpr const char* kTemplateFolder = "Init";
inline constexpr const char* kFallbackTemplateName = "ZEPHIL_0.dat";

// The middle of band 0 (UHF) or 1 (VHF) of the limits as typed text "000.0000":
// (integer part of the receive high limit + receive low limit + 1) / 2.
std::string BandMiddleText(const BandLimitTable& limits, int band);

// Appends, in this order: 201 (VFO1) in the middle of band 0, 202 (VFO2) in the
// middle of band 1, 203 (TRF) in the middle of band 0 with +1 MHz offset, 1 in
// the middle of band 0 and 2 in the middle of band 1. A channel whose number is
// already in the list, or that no longer fits, is left out, so a list never
// holds a channel number twice.
void AddDefaultChannels(RadioData& data);

// Record defaults of new data, in their order: DTMF, 2-Tone, 5-Tone, function
// settings, scan, alert, book; no channels; FM list; tone tips. Fields the
// defaults do not cover keep their values.
void SetDefaultRecords(RadioData& data);

// The fallback template delivered with the program: the record defaults of a
// fresh data set and no channels (new data add the default channels behind).
Bytes MakeFallbackTemplate();

}  // namespace zephil
