// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check of the configured port at program start.
#include <QString>
#include <vector>

#include "qt/PortList.h"

namespace zephil {

// configured when it is among ports, else the first of ports, else 0.
int CheckComPort(int configured, const std::vector<ComPortEntry>& ports);
// The same for the ports present now. settingsFile: language/mysetup.ini,
// which keeps the numbers of the ports.
int CheckComPort(int configured, const QString& settingsFile);

}  // namespace zephil
