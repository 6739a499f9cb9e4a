// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "text/AppFolders.h"
#include "text/IniFile.h"
#include "text/Startup.h"

using namespace zephil;
using zephil::test::TempFolder;

namespace {

// One row of the layout table: which language folders exist, whether the program folder counts as
// writable, the environment, and the data and settings folders DecideAppFolders must return.
struct FolderCase {
    const char* name;
    bool programHasLanguage;
    bool shareHasLanguage;  // <root>/share/anv-zephil/language beside <root>/bin
    bool writable;
    FolderEnvironment env;  // "<root>" in zephilHome is replaced by the temporary folder
    const char* data;       // relative to the temporary folder
    const char* settings;   // absolute, or relative when it starts with "@"
};

}  // namespace

// Across the rows, language texts in bin make bin the data folder, and also the settings folder
// when it is writable; a set zephilHome makes its folder both; otherwise data is share/anv-zephil.
// The remaining settings folders are the second environment field plus ANV_ZEPHIL, or, when that
// field is empty or relative, the third plus .config/ANV_ZEPHIL, with trailing slashes dropped.
TEST(AppFoldersTest, DecidesTheFoldersByTheLayout) {
    const FolderCase cases[] = {
        {"build tree", true, false, true, {"", "/x", "/h"}, "bin", "@bin"},
        {"build tree wins over a share folder", true, true, true, {"", "", "/h"}, "bin", "@bin"},
        {"ZEPHIL_HOME, trailing slash cut",
         false,
         true,
         false,
         {"<root>/mine/", "/x", "/h"},
         "mine",
         "@mine"},
        {"installed",
         false,
         true,
         false,
         {"", "", "/home/u"},
         "share/anv-zephil",
         "/home/u/.config/ANV_ZEPHIL"},
        {"installed, writable bin",
         false,
         true,
         true,
         {"", "/cfg/", "/h"},
         "share/anv-zephil",
         "/cfg/ANV_ZEPHIL"},
        {"relative XDG_CONFIG_HOME ignored",
         false,
         true,
         false,
         {"", "cfg", "/h/"},
         "share/anv-zephil",
         "/h/.config/ANV_ZEPHIL"},
        {"unwritable portable copy", true, false, false, {"", "/x", "/h"}, "bin", "/x/ANV_ZEPHIL"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        // Every layout has a program file in bin, so the program folder exists.
        root.Write("bin/zephil", "");
        if (c.programHasLanguage) root.Write("bin/language/english.ini", "");
        if (c.shareHasLanguage) root.Write("share/anv-zephil/language/english.ini", "");
        FolderEnvironment env = c.env;
        // substr(6) drops the six characters of "<root>" and keeps the rest, including its
        // trailing slash.
        if (env.zephilHome.starts_with("<root>")) env.zephilHome = root.str() + env.zephilHome.substr(6);
        // Skipping the '@' turns a relative setting into a path under the temporary folder.
        const std::string settings = c.settings[0] == '@' ? root.Path(c.settings + 1) : c.settings;
        const AppFolders f = DecideAppFolders(root.Path("bin/"), c.writable, env);
        EXPECT_EQ(f.data, root.Path(c.data));
        EXPECT_EQ(f.settings, settings);
    }
}

TEST(AppFoldersTest, FirstStartCopiesTheDeliveredSettingsAndKeepsTheUsersOnes) {
    TempFolder data, home;
    data.Write("language/mysetup.ini", "[language]\r\nIsFirstRun=1\r\n");
    data.Write("language/english.ini", "[OTHER]\r\n");
    data.Write("mysetup.ini", "[language]\r\ncomPort=2\r\n");
    const AppFolders folders{data.str(), home.Path("cfg/ANV_ZEPHIL")};

    ASSERT_TRUE(PrepareSettingsFolder(folders));
    EXPECT_EQ(home.Read("cfg/ANV_ZEPHIL/language/mysetup.ini"), "[language]\r\nIsFirstRun=1\r\n");
    EXPECT_EQ(home.Read("cfg/ANV_ZEPHIL/mysetup.ini"), "[language]\r\ncomPort=2\r\n");
    EXPECT_FALSE(home.Exists("cfg/ANV_ZEPHIL/language/english.ini"))
        << "delivered texts stay in the data folder";
    EXPECT_FALSE(home.Exists("cfg/ANV_ZEPHIL/Setting.ini")) << "none delivered: written at exit";

    // A start writes the settings folder only; the next preparation keeps what the user has.
    LanguageTexts texts(folders.data, 1);
    // Startup and exit run against the settings folder, which turns IsFirstRun to 0 and writes
    // Setting.ini there; the second preparation must keep both, and the data folder stays
    // untouched.
    const StartupResult r = RunStartup(texts, 1, {}, folders.settings);
    RunExit(r.settingsFolder, r.setting);
    ASSERT_TRUE(PrepareSettingsFolder(folders));
    EXPECT_EQ(IniFile::Load(home.Path("cfg/ANV_ZEPHIL/language/mysetup.ini")).Get("language", "IsFirstRun"),
              "0");
    EXPECT_TRUE(home.Exists("cfg/ANV_ZEPHIL/Setting.ini"));
    EXPECT_EQ(data.Read("language/mysetup.ini"), "[language]\r\nIsFirstRun=1\r\n");
    EXPECT_FALSE(data.Exists("Setting.ini"));
}

// With data and settings in one folder nothing is copied, so no language folder appears, and the
// call still reports success.
TEST(AppFoldersTest, SameFolderNeedsNoPreparation) {
    TempFolder dir;
    EXPECT_TRUE(PrepareSettingsFolder({dir.str(), dir.str()}));
    EXPECT_FALSE(dir.Exists("language"));
}
