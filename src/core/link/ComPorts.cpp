// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ComPorts.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

namespace zephil {

int ComNumberOf(std::string_view text) {
    // Accepts "COM" followed by 1 to 5 digits. At most five digits keeps n within int. OR-ing with
    // 0x20 makes the prefix case-insensitive, so "com7" gives 7. "COM0" gives 0, which is the same
    // as invalid text.
    if (text.size() < 4 || text.size() > 8) return 0;
    for (int i = 0; i < 3; ++i)
        if ((text[std::size_t(i)] | 0x20) != "com"[i]) return 0;
    int n = 0;
    for (std::size_t i = 3; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

std::string ComKeyOf(int number) {
    return "COM" + std::to_string(number);
}

ComPortNumbering NumberComPorts(const std::vector<SerialDevice>& devices,
                                const std::map<int, std::string>& remembered,
                                const std::function<std::string(const std::string&)>& canonicalPath) {
    ComPortNumbering out;
    std::set<int> used;
    std::set<std::string> matched;  // remembered identities that a device took
    std::set<int> reserved;
    // Every remembered number is reserved, so a new device never takes the number of a remembered
    // device that is absent now.
    for (const auto& [n, id] : remembered) reserved.insert(n);

    auto rememberedNumber = [&](const std::string& name) {
        for (const auto& [n, id] : remembered)
            if (!name.empty() && id == name && !used.contains(n)) return n;
        return 0;
    };
    auto lowestFree = [&] {
        int n = 1;
        while (used.contains(n) || reserved.contains(n)) ++n;
        return n;
    };

    std::set<std::string> devicePaths;
    for (const SerialDevice& d : devices) {
        // The identity is tried first, then the path, so an entry stored under a device's path
        // still finds it.
        int n = rememberedNumber(d.identity);
        if (n == 0) n = rememberedNumber(d.path);
        if (n == 0) {
            n = lowestFree();
            out.added[n] = d.identity;
        } else {
            // Records the remembered identity so that the second pass does not list it again as a
            // non-enumerated port.
            matched.insert(remembered.at(n));
        }
        used.insert(n);
        out.ports.push_back({n, d.identity, d.path, d.description, true});
        devicePaths.insert(d.path);
        // Both the path and its resolved form are recorded, so a remembered link that points at an
        // enumerated device is not listed twice.
        const std::string canonical = canonicalPath(d.path);
        if (!canonical.empty()) devicePaths.insert(canonical);
    }

    for (const auto& [n, id] : remembered) {
        // The second pass lists remembered entries that no device took, under their remembered
        // numbers.
        if (used.contains(n) || matched.contains(id) || id.empty()) continue;
        const std::string canonical = canonicalPath(id);
        // An entry is listed only when its file exists (the canonical path is non-empty) and it is
        // none of the enumerated devices under either name.
        if (canonical.empty() || devicePaths.contains(canonical) || devicePaths.contains(id)) continue;
        used.insert(n);
        out.ports.push_back({n, id, id, {}, false});
    }

    std::sort(out.ports.begin(), out.ports.end(),
              [](const ComPort& a, const ComPort& b) { return a.number < b.number; });
    return out;
}

std::string DeviceKey(const std::string& path) {
    struct stat st {};
    // Device nodes are keyed by the major:minor pair of their device number, so two node names for
    // one device give the same key.
    if (::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)))
        return "device " + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

std::string PortOpenHint(int errorNumber, int langIndex) {
    // langIndex 2 selects the Chinese texts; every other index gives the English ones.
    const bool zh = langIndex == 2;
    switch (errorNumber) {
        case EACCES:
        case EPERM:
            return zh ? "请将当前用户加入 \"dialout\" 组（sudo usermod -aG dialout $USER），然后重新登录。"
                      : "You must belong to the group \"dialout\" to use this port "
                        "(sudo usermod -aG dialout $USER, then log in again).";
        case EBUSY:
            return zh ? "另一个程序（例如调制解调器管理程序或盲文驱动）可能正在占用此端口。"
                      : "Another program (a modem manager, a braille driver) may be holding this port.";
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return zh ? "此端口不存在，请检查编程线是否已插好。"
                      : "The port is not present: check that the programming cable is plugged in.";
        default:
            return {};
    }
}

}  // namespace zephil
