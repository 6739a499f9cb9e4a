// SPDX-License-Identifier: GPL-3.0-or-later
// The dealer tool's port setting in mysetup.ini of the application folder.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "dealer/DealerSettings.h"

namespace zephil::test {
namespace {

TEST(DealerSettings, ComPortFromTheFile) {
    struct Case {
        const char* file;
        int comPort;
    };
    // Only comPort in the [language] section counts, and spaces around the number are ignored.
    // Text, an empty value, 99999 and another section all read as 0, as a missing file does.
    for (const Case& c : {Case{"[language]\ncomPort=7\n", 7}, Case{"[language]\ncomPort=  12  \n", 12},
                          Case{"[language]\ncomPort=COM3\n", 0}, Case{"[language]\ncomPort=\n", 0},
                          Case{"[language]\ncomPort=99999\n", 0}, Case{"[other]\ncomPort=5\n", 0}}) {
        TempFolder dir;
        dir.Write("mysetup.ini", c.file);
        EXPECT_EQ(ReadDealerComPort(dir.Path("mysetup.ini")), c.comPort) << c.file;
    }
    TempFolder dir;
    EXPECT_EQ(ReadDealerComPort(dir.Path("mysetup.ini")), 0) << "no file";
    dir.Write("mysetup.ini", "[language]\nIsFirstRun=0\ncomPort=1\n");
    // Writing changes the port and keeps the other keys of the section, such as IsFirstRun.
    ASSERT_TRUE(WriteDealerComPort(dir.Path("mysetup.ini"), 9));
    EXPECT_EQ(ReadDealerComPort(dir.Path("mysetup.ini")), 9);
    EXPECT_NE(dir.Read("mysetup.ini").find("IsFirstRun=0"), std::string::npos);
}

// The saved port is kept when it is among the available ones, else the first available is chosen;
// with none available the result is 0.
TEST(DealerSettings, PortToSelect) {
    EXPECT_EQ(ChooseDealerComPort(10, {3, 10}), 10);
    EXPECT_EQ(ChooseDealerComPort(5, {3, 10}), 3);
    EXPECT_EQ(ChooseDealerComPort(0, {3, 10}), 3);
    EXPECT_EQ(ChooseDealerComPort(5, {}), 0);
}

}  // namespace
}  // namespace zephil::test
