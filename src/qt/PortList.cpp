// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/PortList.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "link/ComPorts.h"
#include "text/IniFile.h"

namespace zephil {

namespace {

// The resolved device path; "" when path names no serial device (missing, a
// plain file or folder, or a memory device such as /dev/null).
std::string Canonical(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) return {};
    const std::string canonical = info.canonicalFilePath().toStdString();
    struct stat st {};
    constexpr unsigned kMemoryDevices = 1;  // null, zero, full, random...
    if (::stat(canonical.c_str(), &st) != 0 || !S_ISCHR(st.st_mode) || major(st.st_rdev) == kMemoryDevices)
        return {};
    return canonical;
}

// Device path (resolved) -> its /dev/serial/by-id name.
std::map<QString, QString> ByIdNames() {
    std::map<QString, QString> names;
    const QDir dir(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo& link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty()) names.emplace(target, link.absoluteFilePath());
    }
    return names;
}

// The first line of a short file, "" when it cannot be read.
std::string FirstLine(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readLine(256).trimmed().toStdString();
}

// "manufacturer product" of the USB device a port belongs to, "" for another.
std::string UsbDescription(const std::string& deviceLink) {
    char resolved[PATH_MAX];
    if (!::realpath(deviceLink.c_str(), resolved)) return {};
    std::string dir = resolved;
    struct stat st {};
    // Up from the interface to the device, which carries the vendor's number.
    for (int up = 0; up < 4 && dir.size() > 1; ++up) {
        if (::stat((dir + "/idVendor").c_str(), &st) == 0) {
            const std::string manufacturer = FirstLine(dir + "/manufacturer");
            const std::string product = FirstLine(dir + "/product");
            if (manufacturer.empty() || product.find(manufacturer) != std::string::npos) return product;
            return product.empty() ? manufacturer : manufacturer + " " + product;
        }
        dir.erase(dir.rfind('/'));
    }
    return {};
}

// The serial ports of the machine, read from /sys/class/tty: a terminal with
// a device behind it (a USB adapter, a built-in port) or a Bluetooth serial
// port (rfcomm) is one; a virtual one (consoles, pseudo-terminals) is not,
// nor a built-in port behind which the system found no chip (type 0). Only
// the folder is read, and a few short files for the ports found: the list is
// looked at again whenever the ports may have changed, so it must be cheap.
std::vector<SerialDevice> EnumerateDevices() {
    const auto byId = ByIdNames();
    std::vector<std::string> names;
    if (DIR* dir = ::opendir("/sys/class/tty")) {
        while (const dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::vector<SerialDevice> devices;
    struct stat st {};
    for (const std::string& name : names) {
        const std::string base = "/sys/class/tty/" + name;
        // Bluetooth serial ports have no device behind them in this folder.
        if (::stat((base + "/device").c_str(), &st) != 0 && !name.starts_with("rfcomm")) continue;
        if (::stat((base + "/type").c_str(), &st) == 0 && FirstLine(base + "/type") == "0") continue;
        SerialDevice d;
        d.path = "/dev/" + name;
        if (::stat(d.path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) continue;
        const auto it = byId.find(QString::fromStdString(d.path));
        d.identity = it != byId.end() ? it->second.toStdString() : d.path;
        d.description = UsbDescription(base + "/device");
        devices.push_back(std::move(d));
    }
    return devices;
}

}  // namespace

QString ComPortEntry::label() const {
    QString s = text().leftJustified(7) + " " + devicePath;
    if (!description.isEmpty()) s += "  " + description;
    return s;
}

std::vector<ComPortEntry> PortList::Ports() const {
    const std::string file = settingsFile_.toStdString();
    IniFile ini = IniFile::Load(file);
    std::map<int, std::string> remembered;
    for (const auto& [key, identity] : ini.Entries(kPortsSection)) {
        const int n = ComNumberOf(key);
        if (n > 0 && !remembered.contains(n)) remembered[n] = identity;
    }
    const ComPortNumbering numbering = NumberComPorts(EnumerateDevices(), remembered, Canonical);
    if (!numbering.added.empty() && !file.empty()) {
        for (const auto& [n, identity] : numbering.added) ini.Set(kPortsSection, ComKeyOf(n), identity);
        ini.Save(file);  // a read-only settings file only costs the memory of the numbers
    }
    std::vector<ComPortEntry> list;
    for (const ComPort& p : numbering.ports)
        list.push_back({p.number, QString::fromStdString(p.path), QString::fromStdString(p.description),
                        QString::fromStdString(p.identity)});
    return list;
}

QString PortList::DevicePathOf(int number) const {
    for (const ComPortEntry& e : Ports())
        if (e.number == number) return e.devicePath;
    return {};
}

namespace {

// "path:seconds.nanoseconds:device;" of the file's status, "path:-;" when missing.
std::string Stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return path + ":-;";
    return path + ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_rdev) + ";";
}

// The pseudo-terminals present (their folder's time does not follow them).
std::string PseudoTerminals() {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir("/dev/pts")) {
        while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& n : names) list += n + ",";
    return list;
}

}  // namespace

bool PortChangeWatch::Changed() {
    std::string look = Look();
    const bool changed = !looked_ || look != last_;
    looked_ = true;
    last_ = std::move(look);
    return changed;
}

std::string PortChangeWatch::Look() {
    std::string look = Stamp("/dev") + Stamp("/dev/serial/by-id") + PseudoTerminals();
    const std::string file = settingsFile_.toStdString();
    const std::string stamp = Stamp(file);
    if (stamp != settingsStamp_) {
        settingsStamp_ = stamp;
        remembered_.clear();
        for (const auto& [key, identity] : IniFile::Load(file).Entries(kPortsSection))
            if (ComNumberOf(key) > 0) remembered_.push_back(identity);
    }
    look += stamp;
    // A remembered link may come and go outside the device folder.
    for (const std::string& identity : remembered_) look += Stamp(identity);
    return look;
}

int FillComPortList(std::vector<ComPortEntry>& list, const QString& settingsFile) {
    list = PortList(settingsFile).Ports();
    return list.empty() ? 0 : list.front().number;
}

bool ComPortExists(int number, const QString& settingsFile) {
    return !PortList(settingsFile).DevicePathOf(number).isEmpty();
}

bool RememberedPortPresent(int number, const QString& settingsFile) {
    if (number <= 0) return false;
    const IniFile ini = IniFile::Load(settingsFile.toStdString());
    const std::string identity = ini.Get(kPortsSection, ComKeyOf(number));
    const std::string device = identity.empty() ? std::string() : Canonical(identity);
    if (device.empty()) return false;
    // The enumeration gives the number to the device's by-id name or its path;
    // any other name (a link of the user's own) may end under another number.
    if (identity != device && !identity.starts_with("/dev/serial/by-id/")) return false;
    for (const std::string& key : ini.Keys(kPortsSection)) {
        const int other = ComNumberOf(key);
        if (other <= 0 || other == number) continue;
        const std::string otherId = ini.Get(kPortsSection, key);
        if (otherId == identity || (!otherId.empty() && Canonical(otherId) == device)) return false;
    }
    return true;
}

int FirstComPort(const QString& settingsFile) {
    std::vector<ComPortEntry> list;
    return FillComPortList(list, settingsFile);
}

}  // namespace zephil
