// SPDX-License-Identifier: GPL-3.0-or-later
// ANV_ZEPHIL_SetO: the dealer tool.
#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ProgramName.h"
#include "qt/DealerDriver.h"
#include "text/AppFolders.h"
#include "text/Startup.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/CommandLine.h"
#include "ui/common/Dialogs.h"
#include "ui/common/RadioIcon.h"
#include "ui/dealer/FrmMain.h"

namespace {

// The dealer tool's own version.
constexpr char kVersion[] = "2.0.0";

}  // namespace

int main(int argc, char** argv) {
    // Help, version and a command line not understood need no display.
    if (const auto code = zephil::AnswerWithoutDisplay(argc, argv, kVersion, false)) return *code;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(zephil::kDealerProgramName));
    QApplication::setWindowIcon(zephil::RadioIcon(zephil::IconKind::Dealer));
    // Screen readers read each field by its label.
    zephil::InstallControlNaming(app);
    // Qt has taken its own options (-platform ...) out of the arguments.
    std::vector<std::string> args;
    for (const QString& a : QCoreApplication::arguments().mid(1)) args.push_back(a.toStdString());
    const zephil::StartupOptions options = zephil::ParseStartupOptions(args);

    zephil::FrmMain::Options window;
    // The tool reads no delivered file; it keeps its port in the settings folder.
    window.appFolder = QString::fromStdString(
        zephil::ProgramFolders(QCoreApplication::applicationDirPath().toStdString()).settings);
    window.langIndex = zephil::ChooseLangIndex(options, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                               std::getenv("LANG"));
    zephil::UseQtTranslations(window.langIndex);
    zephil::FrmMain frmMain(window);
    // ZEPHIL_TRACE names a file that gets a hex trace of every frame on the line.
    if (const char* trace = std::getenv("ZEPHIL_TRACE"); trace && *trace) frmMain.Driver().OpenTrace(trace);
    frmMain.show();
    return QApplication::exec();
}
