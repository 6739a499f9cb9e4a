// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"
#include "text/IniFile.h"
#include "text/Startup.h"

using namespace zephil;
using zephil::test::TempFolder;

namespace {

// The settings file as delivered: a [language] section with six keys, CRLF endings, and
// IsFirstRun=1.
const char kDelivered[] =
    "[language]\r\nIsFirstRun=1\r\nSkin=0\r\ncomPort=1\r\nHandshaking=0\r\nStopBit=0\r\nFactoryFres=0\r\n";

}  // namespace

// Section and key names match whatever their case, and values are trimmed: ' blue ' gives 'blue'
// and ' 7 ' gives 7.
TEST(MySetupFile, ReadsTheSixKeys) {
    TempFolder dir;
    dir.Write(
        "m.ini",
        "[Language]\nisfirstrun = 0\nSkin= blue \ncomPort= 7 \nHandshaking=2\nStopBit=1\nFactoryFres=1\n");
    const MySetup s = ReadMySetup(dir.Path("m.ini"));
    EXPECT_FALSE(s.IsFirstRun);
    EXPECT_EQ(s.Skin, "blue");
    EXPECT_EQ(s.comPort, 7);
    EXPECT_EQ(s.Handshaking, 2);
    EXPECT_EQ(s.StopBit, 1);
    EXPECT_EQ(s.FactoryFres, 1);
}

// 'maybe', 'COM3', 99999 and an empty StopBit are each rejected, and the default is used in their
// place.
TEST(MySetupFile, MissingOrBadValuesGiveTheDeliveredDefaults) {
    TempFolder dir;
    dir.Write("m.ini", "[language]\nIsFirstRun=maybe\ncomPort=COM3\nHandshaking=99999\nStopBit=\n");
    const MySetup s = ReadMySetup(dir.Path("m.ini"));
    // Every value, the one out of the 16-bit range too, is the default.
    EXPECT_TRUE(s == MySetup{});
    // A missing file gives the defaults: IsFirstRun true and comPort 1.
    const MySetup none = ReadMySetup(dir.Path("none.ini"));
    EXPECT_TRUE(none.IsFirstRun);
    EXPECT_EQ(none.comPort, 1);
    // Fractional numbers are rounded half to even, so 2.5 gives 2 and 3.5 gives 4.
    dir.Write("n.ini", "[language]\nIsFirstRun=2\ncomPort=2.5\nStopBit=3.5\n");
    const MySetup n = ReadMySetup(dir.Path("n.ini"));
    EXPECT_TRUE(n.IsFirstRun) << "any number but 0 is true";
    EXPECT_EQ(n.comPort, 2) << "rounded to even";
    EXPECT_EQ(n.StopBit, 4);
}

// On the first start, IsFirstRun goes from 1 to 0 and the changed comPort is written in place. The
// other keys, the CRLF endings and the [ports] section are kept byte for byte.
TEST(MySetupFile, WriteBackRules) {
    TempFolder dir;
    dir.Write("language/mysetup.ini", std::string(kDelivered) + "\r\n[ports]\r\nCOM1=/dev/ttyUSB0\r\n");
    MySetup s = ReadMySetup(dir.Path("language/mysetup.ini"));
    ASSERT_TRUE(s.IsFirstRun);
    s.comPort = 3;
    ASSERT_TRUE(WriteBackMySetup(dir.Path("language/mysetup.ini"), s));
    EXPECT_EQ(
        dir.Read("language/mysetup.ini"),
        "[language]\r\nIsFirstRun=0\r\nSkin=0\r\ncomPort=3\r\nHandshaking=0\r\nStopBit=0\r\nFactoryFres=0\r\n"
        "\r\n[ports]\r\nCOM1=/dev/ttyUSB0\r\n");

    // Second start: IsFirstRun stays as written, comPort is written again.
    dir.Write("language/mysetup.ini",
              "[language]\nIsFirstRun=00\ncomPort=3\nSkin=x\nHandshaking=a\nStopBit=0\nFactoryFres=0\n");
    // '00' reads as false, so IsFirstRun is not rewritten and keeps its '00' text.
    s = ReadMySetup(dir.Path("language/mysetup.ini"));
    EXPECT_FALSE(s.IsFirstRun);
    s.comPort = 0;
    ASSERT_TRUE(WriteBackMySetup(dir.Path("language/mysetup.ini"), s));
    EXPECT_EQ(dir.Read("language/mysetup.ini"),
              "[language]\nIsFirstRun=00\ncomPort=0\nSkin=x\nHandshaking=a\nStopBit=0\nFactoryFres=0\n")
        << "keys that are never written keep their text, even when it is not a number";
}

// With no file, the [language] section is created with all six keys in a fixed order, IsFirstRun
// set to 0 and the given comPort, using LF endings.
TEST(MySetupFile, MissingFileOrKeysAreRecreated) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("language"));
    MySetup s = ReadMySetup(dir.Path("language/mysetup.ini"));
    s.comPort = 0;
    ASSERT_TRUE(WriteBackMySetup(dir.Path("language/mysetup.ini"), s));
    EXPECT_EQ(dir.Read("language/mysetup.ini"),
              "[language]\nIsFirstRun=0\nSkin=0\ncomPort=0\nHandshaking=0\nStopBit=0\nFactoryFres=0\n");

    // comPort keeps its place and its value 5, and the five missing keys are appended after it.
    // The [other] section survives.
    dir.Write("language/mysetup.ini", "[other]\nx=1\n[language]\ncomPort=5\n");
    s = ReadMySetup(dir.Path("language/mysetup.ini"));
    ASSERT_TRUE(WriteBackMySetup(dir.Path("language/mysetup.ini"), s));
    const IniFile ini = IniFile::Load(dir.Path("language/mysetup.ini"));
    EXPECT_EQ(ini.Get("other", "x"), "1");
    EXPECT_EQ(ini.Keys("language"), (std::vector<std::string>{"comPort", "IsFirstRun", "Skin", "Handshaking",
                                                              "StopBit", "FactoryFres"}));
    EXPECT_EQ(ini.Get("language", "comPort"), "5");
    EXPECT_EQ(ini.Get("language", "IsFirstRun"), "0");
}

// Setting.ini holds a binary record of 16-bit fields. As the expectations show, each field is
// stored low byte first: 05 80 gives 0x8005, FF FF gives -1 and 34 12 gives 0x1234.
TEST(SettingFile, RoundTripKeepsTheBytes) {
    TempFolder dir;
    const std::string bytes("\x05\x80\x01\x00\xFF\xFF\x34\x12", 8);
    dir.Write("Setting.ini", bytes);
    const SettingRecord r = ReadSettingRecord(dir.Path("Setting.ini"));
    EXPECT_EQ(r.Show2Tone, 1);
    EXPECT_EQ(r.Reserved1, static_cast<std::int16_t>(0x8005));
    EXPECT_EQ(r.Reserved3, -1);
    EXPECT_EQ(r.Reserved4, 0x1234);
    // Writing reproduces the same 8 bytes, whether it replaces a file or creates one.
    ASSERT_TRUE(WriteSettingRecord(dir.Path("Setting.ini"), r));
    EXPECT_EQ(dir.Read("Setting.ini"), bytes);
    ASSERT_TRUE(WriteSettingRecord(dir.Path("new.ini"), r));
    EXPECT_EQ(dir.Read("new.ini"), bytes) << "created when absent";
}

// A missing file, a file of only 7 bytes, or a folder gives the default record. A longer file is
// read from its first 8 bytes.
TEST(SettingFile, ShortMissingOrLongFiles) {
    TempFolder dir;
    EXPECT_EQ(ReadSettingRecord(dir.Path("none.ini")), SettingRecord{});
    dir.Write("short.ini", std::string("\x01\x00\x01\x00\x01\x00\x01", 7));
    EXPECT_EQ(ReadSettingRecord(dir.Path("short.ini")), SettingRecord{});
    EXPECT_EQ(ReadSettingRecord(dir.str()), SettingRecord{}) << "a folder, not a file";
    dir.Write("long.ini", std::string("\0\0\1\0\0\0\0\0tail", 12));
    SettingRecord r = ReadSettingRecord(dir.Path("long.ini"));
    EXPECT_EQ(r.Show2Tone, 1);
    r.Show2Tone = 0;
    ASSERT_TRUE(WriteSettingRecord(dir.Path("long.ini"), r));
    // Only the first 8 bytes are replaced, so the trailing 'tail' survives the write.
    EXPECT_EQ(dir.Read("long.ini"), std::string("\0\0\0\0\0\0\0\0tail", 12));
}

// --lang takes its value from the next argument or after '='. A missing value, an unknown language
// or an unknown option each set error.
TEST(StartupOptionsTest, CommandLine) {
    EXPECT_FALSE(ParseStartupOptions({}).langIndex);
    auto o = ParseStartupOptions({"--lang", "zh", "--no-splash"});
    EXPECT_EQ(o.langIndex, 2);
    EXPECT_TRUE(o.noSplash);
    EXPECT_TRUE(o.error.empty());
    EXPECT_EQ(ParseStartupOptions({"--lang=en"}).langIndex, 1);
    EXPECT_TRUE(ParseStartupOptions({"--help"}).help);
    EXPECT_FALSE(ParseStartupOptions({"--lang"}).error.empty());
    EXPECT_FALSE(ParseStartupOptions({"--lang", "fr"}).error.empty());
    EXPECT_FALSE(ParseStartupOptions({"--bogus"}).error.empty());
    EXPECT_NE(StartupUsage("ANV_ZEPHIL").find("--lang en|zh"), std::string::npos);

    // --lang wins over the locale, both ways.
    EXPECT_EQ(ChooseLangIndex(ParseStartupOptions({}), nullptr, nullptr, "zh_CN.UTF-8"), 2);
    EXPECT_EQ(ChooseLangIndex(ParseStartupOptions({"--lang", "en"}), nullptr, nullptr, "zh_CN.UTF-8"), 1);
    EXPECT_EQ(ChooseLangIndex(ParseStartupOptions({"--lang", "zh"}), "C", nullptr, "en_US.UTF-8"), 2);
}

// Each hook records its call so the order can be checked. The texts must already be in language 2
// when resetEditorState runs. checkComPort receives the port read from the file, and its answer,
// 4, must be saved before clearGridCells runs.
TEST(StartupSequence, RunsInOrderAndAppliesTheSettingsRules) {
    TempFolder dir;
    dir.Write("language/mysetup.ini", kDelivered);
    dir.Write("Setting.ini", std::string("\0\0\1\0\0\0\0\0", 8));
    LanguageTexts texts(dir.str(), 1);
    std::vector<std::string> calls;
    const auto rec = [&](const char* name) { return [&calls, name] { calls.emplace_back(name); }; };
    StartupHooks hooks;
    hooks.resetProductionExport = rec("resetProductionExport");
    hooks.setPreReadRange = rec("setPreReadRange");
    hooks.clearInitInProgress = rec("clearInitInProgress");
    hooks.resetEditorState = [&] {
        calls.emplace_back("resetEditorState lang " + std::to_string(texts.LangIndex()));
    };
    hooks.setRadioDefaults = rec("setRadioDefaults");
    hooks.checkComPort = [&](int port) {
        calls.emplace_back("checkComPort " + std::to_string(port));
        return 4;
    };
    // The hook reads the file at call time, so the recorded text shows what had been saved by
    // then.
    hooks.clearGridCells = [&] {
        calls.emplace_back("clearGridCells, comPort in file " +
                           IniFile::Load(dir.Path("language/mysetup.ini")).Get("language", "comPort"));
    };
    hooks.newData = rec("newData");
    hooks.showSplash = rec("showSplash");
    hooks.productionMarkerCheck = rec("productionMarkerCheck");

    const StartupResult r = RunStartup(texts, 2, hooks);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"resetProductionExport", "setPreReadRange", "clearInitInProgress",
                                        "resetEditorState lang 2", "setRadioDefaults", "checkComPort 1",
                                        "clearGridCells, comPort in file 4", "newData", "showSplash",
                                        "productionMarkerCheck"}));
    EXPECT_FALSE(r.OSIsNT60);
    EXPECT_EQ(r.setup.comPort, 4);
    EXPECT_EQ(r.setting.Show2Tone, 1);
    EXPECT_EQ(texts.LangFileName(), "chinese.ini");
    const IniFile ini = IniFile::Load(dir.Path("language/mysetup.ini"));
    EXPECT_EQ(ini.Get("language", "IsFirstRun"), "0");

    // RunExit writes the record back, and the bytes read at start come out unchanged.
    RunExit(dir.str(), r.setting);
    EXPECT_EQ(dir.Read("Setting.ini"), std::string("\0\0\1\0\0\0\0\0", 8));
}

TEST(StartupSequence, EmptyFolderStartsWithDefaults) {
    TempFolder dir;
    LanguageTexts texts(dir.str(), 1);
    const StartupResult r = RunStartup(texts, 1, {});
    EXPECT_EQ(r.setting, SettingRecord{});
    EXPECT_EQ(r.setup.comPort, 1) << "no port check wired";
    EXPECT_FALSE(dir.Exists("language/mysetup.ini")) << "no language folder to write into";
    RunExit(dir.str(), r.setting);
    EXPECT_EQ(dir.Read("Setting.ini"), std::string(8, '\0'));
}

// A start that changes no setting leaves the settings file alone: not even
// rewritten with the same text (a file another program watches, a read-only
// medium, a file's time stamp).
TEST(MySetupFile, AStartThatChangesNothingWritesNothing) {
    TempFolder dir;
    const std::string settled =
        "[language]\nIsFirstRun=0\nSkin=0\ncomPort=3\nHandshaking=0\nStopBit=0\nFactoryFres=0\n";
    dir.Write("language/mysetup.ini", settled);
    // A save replaces the file by a new one: another inode.
    const auto inode = [&] {
        // stat failing gives inode 0.
        struct stat st {};
        return ::stat(dir.Path("language/mysetup.ini").c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t before = inode();
    MySetup s = ReadMySetup(dir.Path("language/mysetup.ini"));
    // Nothing read has changed, so the text and the inode must stay as they were.
    ASSERT_TRUE(WriteBackMySetup(dir.Path("language/mysetup.ini"), s));
    EXPECT_EQ(dir.Read("language/mysetup.ini"), settled);
    EXPECT_EQ(inode(), before);

    s.comPort = 4;  // a changed port is written
    ASSERT_TRUE(WriteBackMySetup(dir.Path("language/mysetup.ini"), s));
    EXPECT_NE(dir.Read("language/mysetup.ini"), settled);
}
