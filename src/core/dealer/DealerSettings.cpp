// SPDX-License-Identifier: GPL-3.0-or-later
#include "dealer/DealerSettings.h"

#include <algorithm>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "text/IniFile.h"
#include "text/Startup.h"

namespace zephil {

int ReadDealerComPort(const std::string& path) {
    const std::string value = ReadProfileString(path, kMySetupSection, "comPort", "", 512);
    // Only the text before the first NUL counts. When there is none, find gives npos and substr
    // keeps the whole value.
    const std::string text = TrimBlanks(std::string_view(value).substr(0, value.find('\0')));
    const auto n = ParseInteger(text);
    // The 16-bit range is -32768..32767: "70000" or "abc" both give 0.
    if (!n || *n < -32768 || *n > 32767) return 0;
    return static_cast<int>(*n);
}

bool WriteDealerComPort(const std::string& path, int comPort) {
    return WriteProfileString(path, kMySetupSection, "comPort", std::to_string(comPort));
}

int ChooseDealerComPort(int comPort, const std::vector<int>& listed) {
    if (listed.empty()) return 0;
    // A listed port is kept only when it is 1 or more; 0 or a negative falls back to the first
    // entry. Example: comPort 3 with list {1, 4} gives 1, and comPort 4 gives 4.
    if (comPort >= 1 && std::find(listed.begin(), listed.end(), comPort) != listed.end()) return comPort;
    return listed.front();
}

}  // namespace zephil
