#pragma once
// The Qt side of program start: application folder, command line, the start-up
// sequence with its splash window, and the main window.
#include <QString>

class QApplication;

namespace zephil {

// ZEPHIL_HOME when set, else the folder of the program file.
QString ProgramApplicationFolder();

// Runs ANV_ZEPHIL in app: start-up, splash, main window, event loop. Returns
// the exit code.
int RunProgrammingApplication(QApplication& app);

// True when argv asks for the usage text, which needs no display.
bool WantsHelp(int argc, char** argv);
void PrintUsage(const char* argv0);

}  // namespace zephil
