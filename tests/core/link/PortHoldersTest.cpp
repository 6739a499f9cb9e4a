// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TempFolder.h"
#include "link/PortHolders.h"

namespace zephil::test {
namespace {

namespace fs = std::filesystem;

// A process table of its own: each process a folder with its name and its
// open files as links to what they have open.
struct FakeProc {
    TempFolder root;
    void Process(int pid, const std::string& name) {
        fs::create_directories(root.Path("proc/" + std::to_string(pid) + "/fd"));
        fs::create_directories(root.Path("proc/" + std::to_string(pid) + "/fdinfo"));
        root.Write("proc/" + std::to_string(pid) + "/comm", name + "\n");
    }
    void Open(int pid, int fd, const std::string& target, const std::string& fdinfo = "pos:\t0\n") {
        const std::string base = "proc/" + std::to_string(pid);
        fs::create_symlink(target, root.Path(base + "/fd/" + std::to_string(fd)));
        root.Write(base + "/fdinfo/" + std::to_string(fd), fdinfo);
    }
    std::string Proc() const { return root.Path("proc"); }
};

// Every process with the device open under any of its names counts; this
// program does not; a device number decides, not the path.
TEST(PortHolders, EveryProcessWithTheDeviceOpenUnderAnyName) {
    FakeProc p;
    fs::create_symlink("/dev/null", p.root.Path("by-id-null"));
    p.Process(100, "minicom");
    p.Open(100, 3, "/dev/null");
    p.Process(200, "other");
    p.Open(200, 4, "/dev/zero");
    p.Process(300, "self");
    p.Open(300, 5, "/dev/null");
    p.Process(40, "throughalink");
    p.Open(40, 1, p.root.Path("by-id-null"));
    p.Process(600, "files");
    p.root.Write("plain", "x");
    p.Open(600, 2, p.root.Path("plain"));
    fs::create_directories(p.root.Path("proc/self/fd"));
    fs::create_directories(p.root.Path("proc/sys"));

    const std::vector<PortHolder> expected{{40, "throughalink"}, {100, "minicom"}};
    EXPECT_EQ(PortHolders(p.root.Path("by-id-null"), 300, p.Proc()), expected);
    EXPECT_EQ(PortHolders("/dev/null", 300, p.Proc()), expected);
    EXPECT_TRUE(PortHolders(p.root.Path("plain"), 300, p.Proc()).empty()) << "not a device";
    EXPECT_TRUE(PortHolders("/dev/no-such-port", 300, p.Proc()).empty());
}

// A pseudo-terminal is held by whoever has its master side open: the
// multiplexer's open file names the terminal it serves.
TEST(PortHolders, MasterSideOfAPseudoTerminal) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    const std::string index = slave.substr(slave.rfind('/') + 1);
    FakeProc p;
    p.Process(7, "emulator");
    p.Open(7, 3, "/dev/ptmx", "pos:\t0\nflags:\t02\ntty-index:\t" + index + "\n");
    p.Process(8, "another-terminal");
    p.Open(8, 3, "/dev/ptmx", "pos:\t0\ntty-index:\t" + std::to_string(std::stoi(index) + 1) + "\n");
    EXPECT_EQ(PortHolders(slave, 0, p.Proc()), (std::vector<PortHolder>{{7, "emulator"}}));
    ::close(master);
}

TEST(PortHolders, HintNamesTheHoldersOrHowToFindThem) {
    for (int lang : {1, 2}) {
        SCOPED_TRACE(lang);
        const std::string named =
            BusyPortHint("/dev/ttyUSB0", {{40, "minicom"}, {100, "ModemManager"}}, lang);
        EXPECT_NE(named.find("minicom"), std::string::npos) << named;
        EXPECT_NE(named.find("40"), std::string::npos) << named;
        EXPECT_NE(named.find("ModemManager"), std::string::npos) << named;
        const std::string none = BusyPortHint("/dev/ttyUSB0", {}, lang);
        EXPECT_NE(none.find("fuser -v /dev/ttyUSB0"), std::string::npos) << none;
    }
}

}  // namespace
}  // namespace zephil::test
