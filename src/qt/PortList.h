// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial ports of the machine under stable "COM" numbers (see
// link/ComPorts.h). The numbers are remembered in the section "ports" of the
// settings file given (the program's language/mysetup.ini).
#include <QString>
#include <vector>

namespace zephil {

struct ComPortEntry {
    int number = 0;
    QString devicePath;
    QString description;
    QString identity;

    QString text() const { return QStringLiteral("COM%1").arg(number); }
    // "COM3    /dev/ttyUSB0  FT232R USB UART"
    QString label() const;
};

class PortList {
public:
    explicit PortList(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

    // Enumerates the ports now; devices seen for the first time are numbered
    // and remembered. Ascending by number.
    std::vector<ComPortEntry> Ports() const;
    // The device of port number n, "" when there is none now.
    QString DevicePathOf(int number) const;

private:
    QString settingsFile_;
};

// The port list as the port dialog and start-up use it. FillComPortList
// replaces list and answers the first port's number, 0 when there is none.
int FillComPortList(std::vector<ComPortEntry>& list, const QString& settingsFile);
bool ComPortExists(int number, const QString& settingsFile);
// Whether port number n is present by what the settings file remembers of it,
// without enumerating the serial devices: its device exists and no other
// remembered number names the same device. False does not mean absent, only
// that the enumeration must tell.
bool RememberedPortPresent(int number, const QString& settingsFile);
int FirstComPort(const QString& settingsFile);

}  // namespace zephil
