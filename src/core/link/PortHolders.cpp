// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortHolders.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

namespace zephil {

namespace {

namespace fs = std::filesystem;

// Unix 98 pseudo-terminal slaves (/dev/pts/N) have the majors 136 to 143.
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;
// The master multiplexer (/dev/ptmx, /dev/pts/ptmx).
constexpr unsigned kPtmxMajor = 5;
constexpr unsigned kPtmxMinor = 2;

// Only character devices yield a number, and st_rdev is the device the node stands for, so a link,
// a second name or a second node of the same device compare equal; a missing path or a regular
// file gives nullopt, and PortHolders then returns an empty list.
std::optional<dev_t> DeviceNumber(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return std::nullopt;
    return st.st_rdev;
}

// The pseudo-terminal's number of a slave device, -1 for any other device.
long PtyIndex(dev_t device) {
    // The slaves spread over eight majors of 256 minors each: major 137, minor 4 gives 1 * 256 + 4
    // = 260, the N of /dev/pts/N.
    const unsigned m = major(device);
    if (m < kPtySlaveMajorFirst || m > kPtySlaveMajorLast) return -1;
    return long(m - kPtySlaveMajorFirst) * 256 + long(minor(device));
}

// The pseudo-terminal a master file descriptor serves (its fdinfo says).
long MasterIndex(const fs::path& fdinfo) {
    // The fdinfo of a ptmx descriptor has a "tty-index:" line naming the slave it serves; other
    // lines are skipped, blanks after the key are stepped over, and a missing or unparsable number
    // leaves -1, since from_chars leaves index unchanged on failure.
    std::ifstream in(fdinfo);
    std::string line;
    constexpr std::string_view kKey = "tty-index:";
    while (std::getline(in, line)) {
        if (line.rfind(kKey, 0) != 0) continue;
        std::size_t at = kKey.size();
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        long index = -1;
        std::from_chars(line.data() + at, line.data() + line.size(), index);
        return index;
    }
    return -1;
}

std::string ProgramName(const fs::path& process) {
    std::ifstream in(process / "comm");
    std::string name;
    std::getline(in, name);
    // An unreadable or empty comm file gives "?".
    return name.empty() ? "?" : name;
}

bool HoldsDevice(const fs::path& process, dev_t device, long ptyIndex) {
    std::error_code ec;
    // Each fd entry is a link that stat follows to the open file; an iteration error, such as a
    // process that ended or a directory it may not read, ends the scan with false.
    for (fs::directory_iterator it(process / "fd", ec), end; !ec && it != end; it.increment(ec)) {
        const auto number = DeviceNumber(it->path().string());
        if (!number) continue;
        if (*number == device) return true;
        // A ptmx descriptor counts only for a pty slave device (ptyIndex not -1) and only when its
        // fdinfo names that same pty index.
        if (ptyIndex >= 0 && major(*number) == kPtmxMajor && minor(*number) == kPtmxMinor &&
            MasterIndex(process / "fdinfo" / it->path().filename()) == ptyIndex)
            return true;
    }
    return false;
}

}  // namespace

std::vector<PortHolder> PortHolders(const std::string& devicePath, int selfPid, const std::string& procRoot) {
    std::vector<PortHolder> holders;
    const auto device = DeviceNumber(devicePath);
    if (!device) return holders;
    // For a device that is not a pty slave this is -1, which turns the master check in HoldsDevice
    // off.
    const long ptyIndex = PtyIndex(*device);
    std::error_code ec;
    for (fs::directory_iterator it(procRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        int pid = 0;
        const auto [rest, error] = std::from_chars(entry.data(), entry.data() + entry.size(), pid);
        // Entries not wholly a decimal number, such as "self" or "12a", are skipped, as is
        // selfPid.
        if (error != std::errc() || rest != entry.data() + entry.size() || pid == selfPid) continue;
        if (HoldsDevice(it->path(), *device, ptyIndex)) holders.push_back({pid, ProgramName(it->path())});
    }
    // Sorted by process number so the message lists the holders in a stable order.
    std::sort(holders.begin(), holders.end(),
              [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

std::string BusyPortHint(const std::string& devicePath, const std::vector<PortHolder>& holders,
                         int langIndex) {
    // langIndex 2 selects the Chinese texts; any other index gives the English ones.
    const bool zh = langIndex == 2;
    if (holders.empty())
        return zh ? "未找到打开此端口的程序（其他用户的程序不可见）。以超级用户运行 \"fuser -v " +
                        devicePath +
                        "\" 可列出它们；最后一个程序关闭此端口，或拔下后重新插入编程线，端口即可再用。"
                  : "No program that has this port open was found (programs of other users are not shown): "
                    "\"fuser -v " +
                        devicePath +
                        "\" run as super-user names them. The port is free again once the last of them has "
                        "closed it, or when the cable is unplugged and plugged in again.";
    std::string list;
    for (const PortHolder& h : holders) {
        if (!list.empty()) list += zh ? "、" : ", ";
        // Holders are joined as "name (process pid)", e.g. "cat (process 812), ? (process 900)".
        list += h.name + (zh ? "（进程 " : " (process ") + std::to_string(h.pid) + (zh ? "）" : ")");
    }
    return zh ? "此端口正被以下程序打开：" + list +
                    "。端口已被独占；即使占用它的程序已意外结束（例如被强制终止），这些程序全部关闭此端口后才"
                    "能再用。"
              : "The port is open in " + list +
                    ". It was taken for one program alone, and stays so, even after that program ended "
                    "unexpectedly (killed, say), until all of these have closed it.";
}

}  // namespace zephil
