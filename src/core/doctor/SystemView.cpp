// SPDX-License-Identifier: GPL-3.0-or-later
#include "doctor/SystemView.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zephil::doctor {

namespace fs = std::filesystem;

namespace {

// Table searched by FindUsbChip. The ids are compared exactly with the text read from idVendor and
// idProduct, and each entry names a chip and its kernel module.
constexpr std::array<UsbChip, 14> kChips{{
    {"1a86", "7523", "WCH CH340/CH341", "ch341"},
    {"1a86", "5523", "WCH CH341", "ch341"},
    {"1a86", "55d4", "WCH CH9102", "cdc_acm"},
    {"067b", "2303", "Prolific PL2303", "pl2303"},
    {"067b", "23a3", "Prolific PL2303GC", "pl2303"},
    {"067b", "23c3", "Prolific PL2303GT", "pl2303"},
    {"067b", "23d3", "Prolific PL2303GE", "pl2303"},
    {"10c4", "ea60", "Silicon Labs CP210x", "cp210x"},
    {"10c4", "ea70", "Silicon Labs CP2105", "cp210x"},
    {"0403", "6001", "FTDI FT232R", "ftdi_sio"},
    {"0403", "6010", "FTDI FT2232", "ftdi_sio"},
    {"0403", "6014", "FTDI FT232H", "ftdi_sio"},
    {"0403", "6015", "FTDI FT231X", "ftdi_sio"},
    {"04d8", "000a", "Microchip CDC", "cdc_acm"},
}};

// Returns a file's first line with trailing newline, carriage return and spaces removed. A missing
// or unreadable file gives "".
std::string ReadLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// Returns the last part of the link's target, so a driver link ending in ch341-uart gives
// "ch341-uart". An unreadable link gives "".
std::string LinkName(const fs::path& link) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(link, ec);
    return ec ? std::string() : target.filename().string();
}

// The folder of the USB device a device folder lies in (the first one up
// that has idVendor), "" when none.
fs::path UsbDeviceOf(fs::path folder, const fs::path& stop) {
    std::error_code ec;
    // Walks up the parent folders but stops at stop (the root's /sys) or the filesystem root. A
    // tty with no USB ancestor therefore yields an empty path.
    while (!folder.empty() && folder != stop && folder != folder.root_path()) {
        if (fs::exists(folder / "idVendor", ec)) return folder;
        folder = folder.parent_path();
    }
    return {};
}

void Describe(Adapter& a, const fs::path& usb) {
    a.usbPath = usb.string();
    a.vendor = ReadLine(usb / "idVendor");
    a.product = ReadLine(usb / "idProduct");
    // A known chip gets the table's name and module and is flagged known. Otherwise the device's
    // own product text is used and module stays empty.
    if (const UsbChip* chip = FindUsbChip(a.vendor, a.product)) {
        a.chip = chip->chip;
        a.module = chip->driver;
        a.knownSerialChip = true;
    } else {
        a.chip = ReadLine(usb / "product");
    }
}

}  // namespace

SystemView SystemView::Real() {
    SystemView s;
    s.uid = static_cast<int>(::getuid());
    s.ownPid = static_cast<int>(::getpid());
    // getgroups(0, nullptr) returns the group count. max turns its -1 error into 0 so the size
    // cannot wrap.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
    const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < n; ++i) s.gids.push_back(static_cast<int>(groups[static_cast<std::size_t>(i)]));
    const int gid = static_cast<int>(::getgid());
    // The primary group may be missing from the supplementary list, so it is added only when
    // absent.
    if (std::find(s.gids.begin(), s.gids.end(), gid) == s.gids.end()) s.gids.push_back(gid);
    if (const passwd* pw = ::getpwuid(::getuid())) s.userName = pw->pw_name;
    return s;
}

const UsbChip* FindUsbChip(const std::string& vendor, const std::string& product) {
    for (const UsbChip& c : kChips)
        if (vendor == c.vendor && product == c.product) return &c;
    return nullptr;
}

Adapter AdapterOf(const SystemView& sys, const std::string& name) {
    Adapter a;
    const fs::path link = sys.Under("/sys/class/tty/" + name + "/device");
    std::error_code ec;
    // A tty with no device link, such as a pseudo-terminal, fails to resolve and returns an
    // Adapter with every field empty.
    const fs::path device = fs::canonical(link, ec);
    if (ec) return a;
    a.driver = LinkName(device / "driver");
    const fs::path usb = UsbDeviceOf(device, fs::path(sys.Under("/sys")));
    if (!usb.empty()) Describe(a, usb);
    return a;
}

std::vector<SerialDevice> SerialDevices(const SystemView& sys) {
    std::vector<SerialDevice> list;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(sys.Under("/sys/class/tty"), ec)) {
        const std::string name = e.path().filename().string();
        // Entries without a device link have no hardware behind them and are skipped.
        if (!fs::exists(e.path() / "device", ec)) continue;
        Adapter a = AdapterOf(sys, name);
        // Ports driven by serial8250 or serial are left out.
        if (a.driver == "serial8250" || a.driver == "serial") continue;
        list.push_back({"/dev/" + name, name, std::move(a)});
    }
    // Sorting by path gives a stable order in the report, whatever the directory order.
    std::sort(list.begin(), list.end(),
              [](const SerialDevice& x, const SerialDevice& y) { return x.path < y.path; });
    return list;
}

std::vector<Adapter> UnboundAdapters(const SystemView& sys) {
    std::vector<Adapter> list;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(sys.Under("/sys/bus/usb/devices"), ec)) {
        const fs::path usb = fs::canonical(e.path(), ec);
        // Only folders with idVendor, which are USB devices, are kept.
        if (ec || !fs::exists(usb / "idVendor", ec)) continue;
        Adapter a;
        Describe(a, usb);
        // Chips missing from the table are ignored, so only known serial chips can be reported
        // unbound.
        if (!a.knownSerialChip) continue;
        // An interface (folder "1-1:1.0") with a driver link is bound.
        bool bound = false;
        for (const fs::directory_entry& i : fs::directory_iterator(usb, ec))
            if (i.path().filename().string().find(':') != std::string::npos &&
                fs::exists(i.path() / "driver", ec))
                bound = true;
        if (bound) continue;
        // Marks an unbound PL2303 as refused when the pl2303 usb-serial driver is present anyway.
        a.refusedByDriver =
            a.module == "pl2303" && fs::exists(sys.Under("/sys/bus/usb-serial/drivers/pl2303"), ec);
        list.push_back(std::move(a));
    }
    return list;
}

std::vector<Holder> HoldersOf(const SystemView& sys, const std::string& devicePath) {
    std::vector<Holder> list;
    std::error_code ec;
    // Also compares against the resolved path, so a symlinked device name still matches the real
    // device the fd links point to.
    const fs::path wanted = fs::weakly_canonical(devicePath, ec);
    for (const fs::directory_entry& p : fs::directory_iterator(sys.Under("/proc"), ec)) {
        const std::string pidText = p.path().filename().string();
        // Only numeric /proc entries are processes.
        if (pidText.empty() || !std::all_of(pidText.begin(), pidText.end(), ::isdigit)) continue;
        const int pid = std::stoi(pidText);
        // This program's own descriptors for the port are not counted as a holder.
        if (pid == sys.ownPid) continue;
        std::error_code fdError;
        bool holds = false;
        bool master = false;
        // A process whose fd folder cannot be read yields no entries, so it is never listed as a
        // holder.
        for (const fs::directory_entry& fd : fs::directory_iterator(p.path() / "fd", fdError)) {
            std::error_code linkError;
            const fs::path target = fs::read_symlink(fd.path(), linkError);
            if (linkError) continue;
            holds = holds || target == devicePath || target == wanted;
            master = master || target == "/dev/ptmx" || target == "/dev/pts/ptmx";
        }
        // The other end of a pseudo-terminal (a practice radio) is no
        // program in the way.
        if (holds && !(master && wanted.string().starts_with("/dev/pts/")))
            list.push_back({pid, ReadLine(p.path() / "comm")});
    }
    return list;
}

std::vector<GroupEntry> Groups(const SystemView& sys) {
    std::vector<GroupEntry> list;
    std::ifstream in(sys.Under("/etc/group"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string part;
        while (std::getline(ss, part, ':')) f.push_back(part);
        // A line "name:x:20:" gives three fields, because getline makes no trailing empty field,
        // so it has no members. Lines with fewer fields or a non-numeric gid are skipped.
        if (f.size() < 3) continue;
        GroupEntry g;
        g.name = f[0];
        try {
            g.gid = std::stoi(f[2]);
        } catch (...) {
            continue;
        }
        if (f.size() > 3) {
            std::stringstream ms(f[3]);
            while (std::getline(ms, part, ','))
                if (!part.empty()) g.members.push_back(part);
        }
        list.push_back(std::move(g));
    }
    return list;
}

std::string GroupName(const SystemView& sys, int gid) {
    // Re-reads the group file on every call, and an unknown gid comes back as its number.
    for (const GroupEntry& g : Groups(sys))
        if (g.gid == gid) return g.name;
    return std::to_string(gid);
}

Permission PermissionOf(const SystemView& sys, const std::string& devicePath) {
    Permission p;
    struct stat st {};
    // A failed stat, or running as root, leaves allowed true, so the open itself reports any
    // error.
    if (::stat(devicePath.c_str(), &st) != 0 || sys.uid == 0) return p;
    const auto has = [&](mode_t bits) { return (st.st_mode & bits) == bits; };
    const bool inGroup = std::find(sys.gids.begin(), sys.gids.end(), int(st.st_gid)) != sys.gids.end();
    // Read and write must both be granted by a single class: the owner, the file's group if the
    // session has it, or others.
    if ((int(st.st_uid) == sys.uid && has(S_IRUSR | S_IWUSR)) || (inGroup && has(S_IRGRP | S_IWGRP)) ||
        has(S_IROTH | S_IWOTH))
        return p;
    p.allowed = false;
    p.group = GroupName(sys, int(st.st_gid));
    // Set when the group file lists the user in the device's group even though the session's gids
    // did not grant access.
    for (const GroupEntry& g : Groups(sys))
        if (g.gid == int(st.st_gid))
            p.joinedButNotLoggedIn =
                std::find(g.members.begin(), g.members.end(), sys.userName) != g.members.end();
    return p;
}

}  // namespace zephil::doctor
