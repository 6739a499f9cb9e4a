// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of the value codes that OptionRecord fields hold (the radio fixes the
// numbers), and the functions of the programmable and quick keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zephil {

enum class ChannelLockCode : std::int16_t { Unlocked = 0, Locked = 1 };
// DisplayModeA: what side A shows.
enum class DisplayModeCode : std::int16_t { Frequency = 0, ChannelNumber = 1, ChannelName = 2 };
// WorkModeA / WorkModeB.
enum class WorkModeCode : std::int16_t { Frequency = 0, Memory = 1 };

// Function codes of KeyAssign and QuickKey. Codes 0 and 19 upwards mean no
// function, like Null.
enum class KeyFunction : std::int16_t {
    None = 0,
    AB = 1,
    VM = 2,
    SQL = 3,
    VOL = 4,
    POW = 5,
    CDT = 6,
    REV = 7,
    SCN = 8,
    CAL = 9,
    TALK = 10,
    BND = 11,
    SFT = 12,
    MON = 13,
    DIR = 14,
    TRF = 15,
    RDW = 16,
    VOX = 17,
    Null = 18,
};

// Codes 1 to 17 give their names ("A/B" .. "VOX"); every other code "NULL".
std::string KeyFunctionName(int code);
// A name of the table gives its code, "NULL" 18, any other text 0. Trailing
// blanks and what follows a NUL are cut first; the comparison is case-sensitive.
int KeyFunctionCode(std::string_view name);
// The names offered for the programmable keys: codes 1 to 18 in order.
std::vector<std::string> ProgrammableKeyNames();
// The names offered for the quick keys: codes 2 to 17 in order.
std::vector<std::string> QuickKeyNames();

}  // namespace zephil
