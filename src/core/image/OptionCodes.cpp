// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/OptionCodes.h"

#include <array>

#include "base/TextUtil.h"

namespace zephil {

namespace {

constexpr int kFirstNamed = static_cast<int>(KeyFunction::AB);
constexpr int kLastNamed = static_cast<int>(KeyFunction::VOX);
constexpr int kNullCode = static_cast<int>(KeyFunction::Null);

// Indexed directly by code, so entry 0 belongs to None and entry 18 to Null, and the table holds
// kNullCode + 1 names.
constexpr std::array<std::string_view, kNullCode + 1> kNames = {
    "",     "A/B", "V/M", "SQL", "VOL", "POW", "CDT", "REV", "SCN",  "CAL",
    "TALK", "BND", "SFT", "MON", "DIR", "TRF", "RDW", "VOX", "NULL",
};

std::vector<std::string> Names(int first, int last) {
    std::vector<std::string> out;
    for (int code = first; code <= last; ++code) out.push_back(KeyFunctionName(code));
    return out;
}

}  // namespace

std::string KeyFunctionName(int code) {
    // Codes outside 1..17, including None, Null itself and anything negative or above 18, fall
    // through to the "NULL" entry; code 25, for example, gives "NULL".
    if (code >= kFirstNamed && code <= kLastNamed) return std::string(kNames[static_cast<std::size_t>(code)]);
    return std::string(kNames[kNullCode]);
}

int KeyFunctionCode(std::string_view name) {
    const std::string cut = CutAtNul(std::string(name));
    if (cut.empty()) return static_cast<int>(KeyFunction::None);
    // The scan starts at kFirstNamed, so entry 0 is never compared, and it runs up to kNullCode so
    // that "NULL" maps back to 18.
    for (int code = kFirstNamed; code <= kNullCode; ++code)
        if (cut == kNames[static_cast<std::size_t>(code)]) return code;
    return static_cast<int>(KeyFunction::None);
}

std::vector<std::string> ProgrammableKeyNames() {
    return Names(kFirstNamed, kNullCode);
}

std::vector<std::string> QuickKeyNames() {
    // Starting at VM leaves "A/B" out of the quick key list, and stopping at kLastNamed leaves
    // "NULL" out, unlike the programmable key list.
    return Names(static_cast<int>(KeyFunction::VM), kLastNamed);
}

}  // namespace zephil
