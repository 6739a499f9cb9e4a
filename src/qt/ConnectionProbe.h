// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection check on the serial ports of this machine, for the window
// and the command line alike: the system's view of each port first, then a
// conversation that writes nothing to the radio (doctor/ConnectionCheck.h).
#include <QString>
#include <string>
#include <vector>

#include "doctor/ConnectionCheck.h"

namespace zephil {

// Talks to the port at devicePath as the plan of the check says.
doctor::ProbeRecord ProbePort(const QString& devicePath);

struct ConnectionCheckResult {
    std::vector<doctor::Diagnosis> diagnoses;  // one per port tried
    std::vector<doctor::ProbeRecord> records;  // the same order
    // The first port on which a radio answered; -1 when none.
    int answeredAt = -1;
};

// The system's root for the device information: ZEPHIL_SYSTEM_ROOT when set
// (a test's device tree), else the real one.
doctor::SystemView ConnectionCheckSystem();

// Checks port (a device path), or, when it is empty, every serial device of
// the system and every port the settings file remembers that exists.
ConnectionCheckResult CheckConnection(const doctor::SystemView& sys, const std::string& port,
                                      const QString& settingsFile);

// "Linux 6.1.0 x86_64" and the distribution's name.
std::string SystemName();

}  // namespace zephil
