// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dealer tool's port setting: key "comPort" of section "language" in the
// file mysetup.ini of the application folder itself (not of its language
// folder, where the programming application keeps its own).
#include <string>
#include <vector>

namespace zephil {

inline constexpr char kDealerSetupFile[] = "/mysetup.ini";

// The value as a 512-character buffer receives it, up to a NUL, blanks
// removed, read as a whole number. A missing file or key, a text that is no
// number or a number outside 16 bits gives 0 (no port).
int ReadDealerComPort(const std::string& path);
// False when the file could not be written; other lines of the file stay.
bool WriteDealerComPort(const std::string& path, int comPort);

// The port to select among the listed port numbers (in list order):
// comPort when it is listed, else the first one; 0 when none is listed.
int ChooseDealerComPort(int comPort, const std::vector<int>& listed);

}  // namespace zephil
