#include "ui/link/PortCheck.h"

namespace zephil {

int CheckComPort(int configured, const std::vector<ComPortEntry>& ports) {
    for (const ComPortEntry& e : ports)
        if (configured > 0 && e.number == configured) return configured;
    return ports.empty() ? 0 : ports.front().number;
}

int CheckComPort(int configured, const QString& settingsFile) {
    // One enumeration answers both questions.
    std::vector<ComPortEntry> ports;
    FillComPortList(ports, settingsFile);
    return CheckComPort(configured, ports);
}

}  // namespace zephil
