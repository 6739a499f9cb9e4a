// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings rules of program start and exit: the user settings file
// language/mysetup.ini, the 8-byte Setting.ini record, the command line, and
// the ordered start-up sequence. Steps owned by other parts of the program are
// hooks the program wires in; an empty hook is skipped.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Language.h"

namespace zephil {

// Relative to the application folder.
inline constexpr char kMySetupFile[] = "/language/mysetup.ini";
inline constexpr char kSettingFile[] = "/Setting.ini";
inline constexpr char kMySetupSection[] = "language";

// Section "language" of mysetup.ini. The defaults are the values delivered
// with the program; they stand in for a missing file or a key that is missing
// or not a number.
struct MySetup {
    bool IsFirstRun = true;
    std::string Skin = "0";
    int comPort = 1;
    int Handshaking = 0;
    int StopBit = 0;
    int FactoryFres = 0;

    bool operator==(const MySetup&) const = default;
};

MySetup ReadMySetup(const std::string& path);
// Writes "IsFirstRun" = "0" when it was true and "comPort" always; a missing
// file is recreated and missing keys are added with setup's values; every
// other line of the file stays. False when the file could not be written.
bool WriteBackMySetup(const std::string& path, const MySetup& setup);

// Setting.ini: one record of four 16-bit little-endian numbers.
struct SettingRecord {
    std::int16_t Reserved1 = 0;
    std::int16_t Show2Tone = 0;  // non-zero: the 2-Tone editor is offered
    std::int16_t Reserved3 = 0;
    std::int16_t Reserved4 = 0;
    bool operator==(const SettingRecord&) const = default;
};
inline constexpr std::size_t kSettingRecordSize = 8;

// A missing, short or unreadable file gives all zeros.
SettingRecord ReadSettingRecord(const std::string& path);
// Writes the record as the first 8 bytes; bytes after them in an existing
// file stay. False on failure.
bool WriteSettingRecord(const std::string& path, const SettingRecord& record);

// Command line of ANV_ZEPHIL: --lang en|zh (also --lang=zh), --no-splash,
// --help, --version and one file to open (a data file, or a CSV file to
// import); "--" ends the options.
struct StartupOptions {
    std::optional<int> langIndex;
    bool noSplash = false;
    bool help = false;
    bool version = false;
    std::string file;
    std::string error;  // not empty: the command line was not understood
};
StartupOptions ParseStartupOptions(const std::vector<std::string>& args);
// withFile: the program opens a file given on its command line.
std::string StartupUsage(std::string_view programName, bool withFile = true);
// The language of this run: --lang when given, else the locale (LC_ALL,
// LC_MESSAGES, LANG; see LangIndexFromLocale).
int ChooseLangIndex(const StartupOptions& options, const char* lcAll, const char* lcMessages,
                    const char* lang);

struct StartupHooks {
    std::function<void()> resetProductionExport;  // export counters and switches
    std::function<void()> setPreReadRange;        // fixed pre-read of the channel bit maps
    std::function<void()> clearInitInProgress;
    std::function<void()> resetEditorState;  // channel editor row, program password
    std::function<void()> setRadioDefaults;  // FM range, model identity and band limits, block sizes
    std::function<int(int)> checkComPort;    // configured port -> port to use (0: none)
    std::function<void()> clearGridCells;
    std::function<void()> newData;
    std::function<void()> showSplash;
    std::function<void()> productionMarkerCheck;
};

struct StartupResult {
    bool OSIsNT60 = false;
    MySetup setup;  // comPort as checked
    SettingRecord setting;
    std::string settingsFolder;  // where mysetup.ini was and Setting.ini goes
};

// Runs the start-up sequence in its fixed order, setting texts to langIndex.
// The settings files are those of settingsFolder (empty: the application
// folder of texts).
StartupResult RunStartup(LanguageTexts& texts, int langIndex, const StartupHooks& hooks,
                         const std::string& settingsFolder = {});
// What the program does when its main window closes.
void RunExit(const std::string& appFolder, const SettingRecord& setting);

}  // namespace zephil
