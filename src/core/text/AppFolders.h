// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the programs find the files delivered with them and where they keep the
// files they write. In a build tree or a portable copy both are the program
// folder; an installed copy reads from its share folder and writes under the
// user's configuration folder. Nothing else builds these paths.
#include <string>

#include "base/ProgramName.h"

namespace zephil {

struct AppFolders {
    // Language files, Init/ templates, splash pictures, marker file.
    std::string data;
    // language/mysetup.ini (with its "ports" section), Setting.ini and the
    // dealer tool's mysetup.ini, laid out as in the data folder.
    std::string settings;
    bool operator==(const AppFolders&) const = default;
};

// Data folder of an installed copy, relative to the folder of the program file.
inline constexpr char kInstalledDataFolder[] = "/../share/anv-zephil";
inline constexpr const char* kSettingsFolderName = kProgramName;

struct FolderEnvironment {
    std::string zephilHome;     // ZEPHIL_HOME
    std::string xdgConfigHome;  // XDG_CONFIG_HOME
    std::string home;           // HOME
};

// ZEPHIL_HOME when set; else the program folder when it holds language/ and
// may be written (programFolderWritable); else, installed, the share folder (or the program folder
// when there is none) with the settings under $XDG_CONFIG_HOME/ANV_ZEPHIL
// (default ~/.config/ANV_ZEPHIL). No trailing "/".
AppFolders DecideAppFolders(const std::string& programFolder, bool programFolderWritable,
                            const FolderEnvironment& env);

// When the settings live apart from the data: creates the settings folder and
// copies each delivered settings file that is not there yet. False when the
// folder could not be made.
bool PrepareSettingsFolder(const AppFolders& folders);

// The folders of this process (environment and the program file's folder),
// as they are: nothing is created.
AppFolders FindProgramFolders(const std::string& programFolder);
// The same, prepared for use.
AppFolders ProgramFolders(const std::string& programFolder);

// Where the programs keep what they gather for the user (the practice radio's
// memory, the history of radios): $XDG_DATA_HOME/ANV_ZEPHIL, by default
// ~/.local/share/ANV_ZEPHIL. Nothing is created.
std::string UserDataFolder(const std::string& xdgDataHome, const std::string& home);
std::string UserDataFolder();

}  // namespace zephil
