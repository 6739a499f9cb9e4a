// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/AppFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "text/Startup.h"

namespace zephil {

namespace fs = std::filesystem;

namespace {

// The dealer tool keeps its port in a mysetup.ini of the folder itself.
constexpr const char* kWrittenFiles[] = {kMySetupFile, kSettingFile, "/mysetup.ini"};

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool IsFolder(const std::string& path) {
    // Through the error_code, a missing path or a denied lookup gives false instead of throwing.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string SettingsFolder(const FolderEnvironment& env) {
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (!env.xdgConfigHome.empty() && env.xdgConfigHome.front() == '/')
        return WithoutTrailingSlash(env.xdgConfigHome) + "/" + kSettingsFolderName;
    // Example: HOME "/home/u/" gives "/home/u/.config/" followed by the folder name.
    return WithoutTrailingSlash(env.home) + "/.config/" + kSettingsFolderName;
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable becomes an empty string, which the callers treat the same as unset.
    return v ? v : "";
}

}  // namespace

AppFolders DecideAppFolders(const std::string& programFolder, bool programFolderWritable,
                            const FolderEnvironment& env) {
    // ZEPHIL_HOME is used as given, relative or not, for both folders.
    if (!env.zephilHome.empty()) {
        const std::string home = WithoutTrailingSlash(env.zephilHome);
        return {home, home};
    }
    const std::string program = WithoutTrailingSlash(programFolder);
    if (programFolderWritable && IsFolder(program + "/language")) return {program, program};
    const std::string share = program + kInstalledDataFolder;
    std::string data = program;
    // lexically_normal resolves the ".." without touching the disk. Example:
    // "/usr/bin/../share/anv-zephil" becomes "/usr/share/anv-zephil".
    if (IsFolder(share + "/language")) data = fs::path(share).lexically_normal().string();
    // Without a share folder, the data stays in the program folder, but the settings still go
    // under the configuration folder.
    return {WithoutTrailingSlash(data), SettingsFolder(env)};
}

bool PrepareSettingsFolder(const AppFolders& folders) {
    if (folders.settings == folders.data) return true;
    std::error_code ec;
    // create_directories also makes any missing parent folders; a folder that already exists is
    // not an error.
    fs::create_directories(folders.settings + "/language", ec);
    if (ec) return false;
    for (const char* file : kWrittenFiles) {
        const std::string target = folders.settings + file;
        // Files already in the settings folder are never overwritten, and a file missing from the
        // data folder is skipped.
        if (fs::exists(target, ec) || !fs::is_regular_file(folders.data + file, ec)) continue;
        fs::copy_file(folders.data + file, target, ec);  // a failed copy starts from the defaults in code
    }
    return true;
}

AppFolders FindProgramFolders(const std::string& programFolder) {
    // access() tests write permission with the real user and group ids.
    return DecideAppFolders(programFolder, ::access(programFolder.c_str(), W_OK) == 0,
                            {EnvOrEmpty("ZEPHIL_HOME"), EnvOrEmpty("XDG_CONFIG_HOME"), EnvOrEmpty("HOME")});
}

std::string UserDataFolder(const std::string& xdgDataHome, const std::string& home) {
    // A relative XDG_DATA_HOME is invalid and ignored, as XDG_CONFIG_HOME is.
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return WithoutTrailingSlash(xdgDataHome) + "/" + kSettingsFolderName;
    return WithoutTrailingSlash(home) + "/.local/share/" + kSettingsFolderName;
}

std::string UserDataFolder() {
    return UserDataFolder(EnvOrEmpty("XDG_DATA_HOME"), EnvOrEmpty("HOME"));
}

AppFolders ProgramFolders(const std::string& programFolder) {
    const AppFolders folders = FindProgramFolders(programFolder);
    // The result of the preparation is ignored, so the folders come back even when the settings
    // folder could not be made.
    PrepareSettingsFolder(folders);
    return folders;
}

}  // namespace zephil
