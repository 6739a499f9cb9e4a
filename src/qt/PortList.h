// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial ports of the machine under stable "COM" numbers (see
// link/ComPorts.h). The numbers are remembered in the section "ports" of the
// settings file given (the program's language/mysetup.ini).
#include <QString>
#include <string>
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

// A cheap look at whether the serial ports may have changed, for a list
// refreshed every second: the device folder's and its by-id folder's times,
// the pseudo-terminals present, the settings file and the devices it
// remembers. No device is opened and the device tree is not walked; the
// settings file is read only when it has changed.
class PortChangeWatch {
public:
    explicit PortChangeWatch(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}
    // True the first time and whenever the look differs from the last one.
    bool Changed();

private:
    std::string Look();

    QString settingsFile_;
    std::string last_;
    bool looked_ = false;
    std::string settingsStamp_;
    std::vector<std::string> remembered_;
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
