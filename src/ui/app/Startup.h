// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt side of program start: application folder, command line, the start-up
// sequence with its splash window, and the main window.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "text/AppFolders.h"
#include "text/Startup.h"

class QApplication;

namespace zephil {

class LanguageTexts;
class SettingsStore;
class Workspace;
class frmMain;

// The data and settings folders of this program (text/AppFolders.h).
AppFolders ProgramAppFolders();

// What the parts of the program that plug into the main window get to see.
struct ProgramContext {
    LanguageTexts& texts;
    SettingsStore& store;
    Workspace& workspace;
    // Start-up steps; the port check is set here.
    StartupHooks& hooks;
    // The main window once it exists (nullptr before).
    frmMain* main = nullptr;
    // Holds language/mysetup.ini (port numbers, "comPort") and Setting.ini.
    std::string settingsFolder{};
};

// Wiring of other parts: beforeStartup may set start-up hooks; afterMainWindow
// sets the window's commands (frmMain::SetCommand) and marker state.
struct ProgramExtensions {
    std::function<void(ProgramContext&)> beforeStartup;
    std::function<void(ProgramContext&)> afterMainWindow;
};

// Runs ANV_ZEPHIL in app: start-up, splash, main window, event loop. Returns
// the exit code.
int RunProgrammingApplication(QApplication& app, const ProgramExtensions& extensions = {});

void PrintUsage(const char* argv0);

// Options for measurements, not shown in the usage text: "--quit-after-show"
// ends the program as soon as the main window has been drawn. Removed from
// args; true when it was there.
bool TakeQuitAfterShow(std::vector<std::string>& args);

}  // namespace zephil
