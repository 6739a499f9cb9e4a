// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of zephil write. One command table lists them all; the single
// write (CmdWrite.cpp) and the fleet write (CmdWriteFleet.cpp) each run on
// the ones they need.
#include <string>

#include "programs/zephil/Command.h"
#include "radio/RadioData.h"

namespace zephil::cli {

inline constexpr OptionDef kImageOption{"--image", 0, "FILE.bin",
                                        "write this saved 12960-byte memory image instead of a data file"};
inline constexpr OptionDef kVerifyOption{"--verify", 0, nullptr,
                                         "read the written blocks back and compare them"};
inline constexpr OptionDef kAllowOutsideLicenceOption{"--allow-outside-licence", 0, nullptr,
                                                      "write channels that transmit outside the licence"};

// The options only a fleet write has.
inline constexpr OptionDef kFleetPortOption{
    "--port", 'p', "PORT", "COM3, 3 or a device path; several for several radios at once", true};
inline constexpr OptionDef kDtmfIdFromOption{"--dtmf-id-from", 0, "N",
                                             "own DTMF identities N, N+1, ... for the radios, in port order"};
inline constexpr OptionDef kFiveToneIdFromOption{
    "--5tone-id-from", 0, "N", "own 5-Tone identities N, N+1, ... for the radios, in port order"};
inline constexpr OptionDef kFleetLogOption{
    "--log", 0, "FILE.csv", "append a row per radio: time, port, band set, identities, result"};

// Several radios at once: the write with several --port or any fleet option.
int RunFleetWrite(const Args& args, CliContext& ctx);

// Channels that would transmit outside the licence stop a write (single or
// fleet) before any radio is called, unless --allow-outside-licence is given.
int RefuseOutsideLicence(const Args& args, CliContext& ctx, const RadioData& data, const std::string& file);

}  // namespace zephil::cli
