// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine for the connection check, built in a folder: the kernel's device
// tree of USB serial adapters (/sys), processes and the devices they hold
// (/proc), and the groups (/etc/group), laid out as Linux lays them out.
#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace zephil::test {

class FakeSystemTree {
public:
    std::string Root() const { return dir_.str(); }
    std::string Path(const std::string& rel) const { return dir_.Path(rel); }

    // A USB serial adapter on port usbPort ("1-1") with its ids; with a tty
    // (ttyUSB0) when a driver took it. driver: the usb-serial driver's name
    // bound to the tty's device ("ch341-uart"), "" for none.
    void AddUsbAdapter(const std::string& usbPort, const std::string& vendor, const std::string& product,
                       const std::string& tty, const std::string& driver) {
        const std::string usb = "sys/devices/pci0000:00/0000:00:14.0/usb1/" + usbPort;
        dir_.Write(usb + "/idVendor", vendor + "\n");
        dir_.Write(usb + "/idProduct", product + "\n");
        dir_.Write(usb + "/product", "USB Serial\n");
        const std::string iface = usb + "/" + usbPort + ":1.0";
        std::filesystem::create_directories(Path(iface));
        Link("sys/bus/usb/devices/" + usbPort, usb);
        if (tty.empty()) return;
        Link(iface + "/driver", "sys/bus/usb/drivers/" + driver);
        const std::string port = iface + "/" + tty;
        std::filesystem::create_directories(Path(port));
        Link(port + "/driver", "sys/bus/usb-serial/drivers/" + driver);
        std::filesystem::create_directories(Path("sys/class/tty/" + tty));
        Link("sys/class/tty/" + tty + "/device", port);
    }
    // One of the built-in serial ports every PC lists.
    void AddBuiltInPort(const std::string& tty) {
        const std::string dev = "sys/devices/platform/serial8250/" + tty;
        std::filesystem::create_directories(Path(dev));
        std::filesystem::create_directories(Path("sys/devices/platform/serial8250/driver"));
        Link(dev + "/driver", "sys/bus/platform/drivers/serial8250");
        std::filesystem::create_directories(Path("sys/class/tty/" + tty));
        Link("sys/class/tty/" + tty + "/device", dev);
    }
    // A driver that is loaded (its folder exists).
    void AddLoadedDriver(const std::string& usbSerialDriver) {
        std::filesystem::create_directories(Path("sys/bus/usb-serial/drivers/" + usbSerialDriver));
    }
    // A process pid named name that holds device open.
    void AddHolder(int pid, const std::string& name, const std::string& device) {
        dir_.Write("proc/" + std::to_string(pid) + "/comm", name + "\n");
        std::filesystem::create_directories(Path("proc/" + std::to_string(pid) + "/fd"));
        std::filesystem::create_symlink(device, Path("proc/" + std::to_string(pid) + "/fd/7"));
    }
    void SetGroups(const std::string& groupFile) { dir_.Write("etc/group", groupFile); }

private:
    // A relative link, as sysfs has them, so the tree can move.
    void Link(const std::string& from, const std::string& to) {
        const std::filesystem::path f = Path(from);
        std::filesystem::create_directories(f.parent_path());
        std::filesystem::create_directories(Path(to));
        std::filesystem::create_directory_symlink(std::filesystem::relative(Path(to), f.parent_path()), f);
    }
    TempFolder dir_;
};

}  // namespace zephil::test
