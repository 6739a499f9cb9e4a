// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/PortCheck.h"

namespace zephil {

int CheckComPort(int configured, const std::vector<ComPortEntry>& ports) {
    for (const ComPortEntry& e : ports)
        if (configured > 0 && e.number == configured) return configured;
    return ports.empty() ? 0 : ports.front().number;
}

int CheckComPort(int configured, const QString& settingsFile) {
    // The configured port still present answers without walking every serial
    // device of the machine, which is most of the files start-up opens.
    if (RememberedPortPresent(configured, settingsFile)) return configured;
    // One enumeration answers both questions.
    std::vector<ComPortEntry> ports;
    FillComPortList(ports, settingsFile);
    return CheckComPort(configured, ports);
}

}  // namespace zephil
