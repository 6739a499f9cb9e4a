// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/PortList.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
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

std::vector<SerialDevice> EnumerateDevices() {
    const auto byId = ByIdNames();
    std::vector<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString path = info.systemLocation();
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const auto it = byId.find(canonical.isEmpty() ? path : canonical);
        SerialDevice d;
        d.path = path.toStdString();
        d.identity = it != byId.end() ? it->second.toStdString() : d.path;
        QString description = info.description();
        if (!info.manufacturer().isEmpty() && !description.contains(info.manufacturer()))
            description = info.manufacturer() + " " + description;
        d.description = description.trimmed().toStdString();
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
