// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The practice radio: a radio of the family played by the program itself, for
// a user without a radio yet, a class or a shop's scripts. Its memory is kept
// in a file of its own between runs; its faults are the ones the connection
// check names, so that each of its messages can be seen once.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "practice/RadioModel.h"

namespace zephil::practice {

enum class PracticeFault { SwitchedOff, NoAnswer, RefusedBlock, Noise, OtherModel };

struct PracticeFaultName {
    PracticeFault fault;
    const char* name;  // as the command line takes it: "switched-off"
    const char* what;  // one line of help
};
std::span<const PracticeFaultName> PracticeFaults();
std::optional<PracticeFault> PracticeFaultOf(std::string_view name);
// "switched-off, no-answer, ..." for help and messages.
std::string PracticeFaultList();

// The model another-model answers with; the connection check names it.
inline constexpr const char* kOtherPracticeModel = "ZEPHILX";
// The write block a refused-block radio refuses (the function settings, which
// every write sends).
inline constexpr int kRefusedPracticeBlock = 0x1980;

void ApplyPracticeFault(RadioModel& radio, PracticeFault fault);

// A radio as it leaves the shop: the default settings and channels of band
// set band, an identity block of its own (serial number "PRACTICE00000001"),
// no password.
RadioMemory FreshPracticeMemory(int band);

// $folder/practice-radio.img: the radio's whole memory (65536 bytes).
std::string PracticeMemoryFile(const std::string& userDataFolder);

// A memory file: the whole memory (65536 bytes), or a 12960-byte image as
// 'zephil read --image' saves it (the rest as a fresh radio of band set band
// holds it). Nothing, with error set, when it cannot be read or has another size.
std::optional<RadioMemory> LoadPracticeMemory(const std::string& path, int band, std::string& error);
// Writes the memory whole or not at all, making the folder; "" or the reason.
std::string SavePracticeMemory(const std::string& path, const RadioMemory& memory);

// The band set a memory holds in its identity block (0 when none is valid).
int BandOfMemory(const RadioMemory& memory);

}  // namespace zephil::practice
