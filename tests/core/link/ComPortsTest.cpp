// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>

#include "link/ComPorts.h"

namespace zephil {
namespace {

// Stands in for path resolution: the three device paths resolve to themselves, the two links
// resolve to their targets, and anything else gives an empty string, meaning gone.
std::string Exists(const std::string& p) {
    if (p == "/dev/pts/4" || p == "/dev/ttyUSB0" || p == "/dev/ttyS0") return p;
    if (p == "/tmp/radio-link") return "/dev/pts/4";
    if (p == "/tmp/usb-link") return "/dev/ttyUSB0";
    return {};
}

// The identity is the by-id link and the path is the device it resolves to; the onboard port uses
// its path as identity and has no description.
const SerialDevice kFtdi{"/dev/serial/by-id/usb-FTDI_A1-if00-port0", "/dev/ttyUSB0", "FT232R"};
const SerialDevice kOnboard{"/dev/ttyS0", "/dev/ttyS0", ""};

TEST(ComPorts, NewDevicesGetTheLowestFreeNumbers) {
    // Number 1 is still held by a remembered device that no longer exists, so the two new devices
    // take 2 and 3 and both go into added, keyed by identity.
    const auto r = NumberComPorts({kFtdi, kOnboard}, {{1, "/dev/serial/by-id/gone"}}, Exists);
    ASSERT_EQ(r.ports.size(), 2u);
    EXPECT_EQ(r.ports[0].number, 2);
    EXPECT_EQ(r.ports[0].path, "/dev/ttyUSB0");
    EXPECT_EQ(r.ports[1].number, 3);
    EXPECT_EQ(r.added, (std::map<int, std::string>{{2, kFtdi.identity}, {3, "/dev/ttyS0"}}));
}

TEST(ComPorts, RememberedDevicesKeepTheirNumbers) {
    const std::map<int, std::string> remembered{{7, kFtdi.identity}, {3, "/dev/ttyS0"}};
    const auto r = NumberComPorts({kFtdi, kOnboard}, remembered, Exists);
    ASSERT_EQ(r.ports.size(), 2u);
    // Ports come back ordered by number rather than in enumeration order, and a remembered device
    // keeps its description.
    EXPECT_EQ(r.ports[0].number, 3);
    EXPECT_EQ(r.ports[1].number, 7);
    EXPECT_EQ(r.ports[1].description, "FT232R");
    EXPECT_TRUE(r.added.empty());
}

TEST(ComPorts, AnEntryNamingThePathIsHonoured) {
    // A remembered entry may name the device path instead of the identity; it still matches, so
    // nothing is added.
    const auto r = NumberComPorts({kFtdi}, {{4, "/dev/ttyUSB0"}}, Exists);
    ASSERT_EQ(r.ports.size(), 1u);
    EXPECT_EQ(r.ports[0].number, 4);
    EXPECT_TRUE(r.added.empty());
}

TEST(ComPorts, EntriesForDevicesTheEnumerationMisses) {
    const std::map<int, std::string> remembered{
        {9, "/dev/pts/4"},        // a pseudo-terminal: listed
        {10, "/tmp/radio-link"},  // a symlink to it: listed too
        {11, "/dev/pts/99"},      // gone: not listed
        {12, "/tmp/usb-link"},    // a symlink to an enumerated device: not twice
    };
    const auto r = NumberComPorts({kFtdi}, remembered, Exists);
    std::vector<int> numbers;
    for (const auto& p : r.ports) numbers.push_back(p.number);
    // The FTDI device takes 1, the lowest free number, even though entry 12 resolves to its path.
    // Entries 9 and 10 both list the same pseudo-terminal, and 11 is dropped.
    EXPECT_EQ(numbers, (std::vector<int>{1, 9, 10}));
    EXPECT_FALSE(r.ports[1].enumerated);
    EXPECT_EQ(r.ports[1].path, "/dev/pts/4");
    EXPECT_EQ(r.added, (std::map<int, std::string>{{1, kFtdi.identity}})) << "11 and 12 stay reserved";
}

TEST(ComPorts, NoDevices) {
    const auto r = NumberComPorts({}, {}, Exists);
    EXPECT_TRUE(r.ports.empty());
    EXPECT_TRUE(r.added.empty());
}

TEST(ComPorts, ComNumbers) {
    EXPECT_EQ(ComNumberOf("COM3"), 3);
    // Case of the prefix is ignored; a missing or non-numeric number, or another prefix, gives 0.
    EXPECT_EQ(ComNumberOf("com12"), 12);
    EXPECT_EQ(ComNumberOf("COM"), 0);
    EXPECT_EQ(ComNumberOf("COMX"), 0);
    EXPECT_EQ(ComNumberOf("LPT1"), 0);
    EXPECT_EQ(ComKeyOf(12), "COM12");
}

TEST(ComPorts, OpenHints) {
    // Permission and busy errors each get a hint text, and other errors get an empty one.
    EXPECT_NE(PortOpenHint(EACCES, 1).find("dialout"), std::string::npos);
    EXPECT_NE(PortOpenHint(EACCES, 2).find("dialout"), std::string::npos);
    EXPECT_NE(PortOpenHint(EBUSY, 1).find("modem manager"), std::string::npos);
    EXPECT_EQ(PortOpenHint(EINVAL, 1), "");
}

}  // namespace
}  // namespace zephil
