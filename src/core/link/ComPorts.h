// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stable "COM" numbers for the serial devices of a Linux machine, the way the
// user knows them from Windows: a device seen for the first time gets the
// lowest free number and keeps it, remembered by its stable identity (its
// /dev/serial/by-id name where it has one, else its path) in the section
// "ports" of the settings file ("COM3=/dev/serial/by-id/usb-FTDI_..."). An
// entry there that names an existing device the enumeration misses (a
// pseudo-terminal, a symlink) is listed too.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zephil {

constexpr std::string_view kPortsSection = "ports";

struct SerialDevice {
    std::string identity;  // by-id name, else path
    std::string path;      // /dev/ttyUSB0
    std::string description;
};

struct ComPort {
    int number = 0;
    std::string identity;
    std::string path;
    std::string description;
    bool enumerated = true;  // false: listed only because the settings name it
};

struct ComPortNumbering {
    std::vector<ComPort> ports;        // ascending by number
    std::map<int, std::string> added;  // numbers given now, to be remembered
};

// "COM12" -> 12; anything else -> 0.
int ComNumberOf(std::string_view text);
std::string ComKeyOf(int number);

// canonicalPath answers the resolved path of an existing file, "" when there
// is none.
ComPortNumbering NumberComPorts(const std::vector<SerialDevice>& devices,
                                const std::map<int, std::string>& remembered,
                                const std::function<std::string(const std::string&)>& canonicalPath);

// One key for a device under any of its names (/dev/serial/by-id/..., a
// link, /dev/ttyUSB0, a second device node): its device number where it is a
// device, else its resolved path, else the path as given.
std::string DeviceKey(const std::string& path);

// What to tell the user after a failed open, by the system's error number
// (EACCES: the group "dialout"; EBUSY: another program holds the port).
// "" when there is nothing to add.
std::string PortOpenHint(int errorNumber, int langIndex);

}  // namespace zephil
