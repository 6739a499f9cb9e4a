// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the connection check learns from the system about serial devices: the
// device tree of the kernel (/sys), who holds a device (/proc), the groups
// (/etc/group). Everything is read below a root folder, "/" on a real system,
// a folder of its own in a test, which so builds any machine it needs.
#include <string>
#include <vector>

namespace zephil::doctor {

struct SystemView {
    std::string root;  // "" for the real system
    int uid = 0;
    std::vector<int> gids;  // of this session
    std::string userName;
    int ownPid = 0;
    // The machine this program runs on, with the session's user.
    static SystemView Real();
    std::string Under(const std::string& absolute) const { return root + absolute; }
};

// A USB serial chip by its ids; the names the kernel's drivers go by.
struct UsbChip {
    const char* vendor;
    const char* product;
    const char* chip;
    const char* driver;  // the kernel module
};
const UsbChip* FindUsbChip(const std::string& vendor, const std::string& product);

struct Adapter {
    std::string vendor, product;  // "1a86", "7523"; empty when not USB
    std::string chip;             // "WCH CH340/CH341", or the device's own product text
    std::string driver;           // the driver bound ("ch341-uart"), "" when none
    std::string module;           // the module that drives the chip ("ch341"), when known
    std::string usbPath;          // its folder under /sys (for the report)
    bool knownSerialChip = false;
    // A PL2303 the pl2303 driver is loaded for but took no interface of:
    // the driver refuses the counterfeit and end-of-life chips.
    bool refusedByDriver = false;
};

struct SerialDevice {
    std::string path;  // /dev/ttyUSB0
    std::string name;  // ttyUSB0
    Adapter adapter;
};

// The serial devices with hardware behind them (/sys/class/tty/*/device),
// the built-in 8250 ports left out (every PC lists 32 of them).
std::vector<SerialDevice> SerialDevices(const SystemView& sys);
// The adapter of a device by its name below /dev ("ttyUSB0"; a pseudo-
// terminal has none).
Adapter AdapterOf(const SystemView& sys, const std::string& name);
// USB serial chips plugged in with no driver bound to them.
std::vector<Adapter> UnboundAdapters(const SystemView& sys);

struct Holder {
    int pid = 0;
    std::string name;  // its command name (/proc/PID/comm)
};
// The other processes that have devicePath open.
std::vector<Holder> HoldersOf(const SystemView& sys, const std::string& devicePath);

struct GroupEntry {
    std::string name;
    int gid = -1;
    std::vector<std::string> members;
};
std::vector<GroupEntry> Groups(const SystemView& sys);
std::string GroupName(const SystemView& sys, int gid);

// Whether the session may open the device for reading and writing by its
// owner, group and mode; when not, the group that may.
struct Permission {
    bool allowed = true;
    std::string group;
    // The group file lists the user in it: the session predates that.
    bool joinedButNotLoggedIn = false;
};
Permission PermissionOf(const SystemView& sys, const std::string& devicePath);

}  // namespace zephil::doctor
