// SPDX-License-Identifier: GPL-3.0-or-later
// ANV_ZEPHIL: the programming application.
#include <QApplication>
#include <cstdlib>
#include <string>
#include <utility>

#include "text/Language.h"
#include "text/Startup.h"
#include "ui/app/AppInfo.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/common/CommandLine.h"
#include "ui/link/LinkController.h"
#include "ui/link/PortCheck.h"

int main(int argc, char** argv) {
    // Help, version and a command line not understood need no display.
    if (const auto code = zephil::AnswerWithoutDisplay(argc, argv, zephil::kProgramVersion, true))
        return *code;
    QApplication app(argc, argv);

    // ZEPHIL_TRACE names a file that gets a hex trace of every frame on the line.
    const char* trace = std::getenv("ZEPHIL_TRACE");
    const std::string tracePath = trace ? trace : "";

    zephil::ProgramExtensions extensions;
    // The configured port is checked against the ports present at start-up.
    extensions.beforeStartup = [](zephil::ProgramContext& c) {
        const QString mySetup = QString::fromStdString(c.settingsFolder + zephil::kMySetupFile);
        c.hooks.checkComPort = [mySetup](int configured) {
            return zephil::CheckComPort(configured, mySetup);
        };
    };
    // Read, write, embedded information and the port dialog run through the link controller,
    // which the main window owns as a child.
    extensions.afterMainWindow = [tracePath](zephil::ProgramContext& c) {
        zephil::frmMain* w = c.main;
        auto* link = new zephil::LinkController(
            c.workspace, c.texts, w->prompter(), [w]() -> zephil::FileChooser& { return w->fileChooser(); },
            QString::fromStdString(c.settingsFolder + zephil::kMySetupFile), w->startup().setup.comPort, w);
        link->SetShowListByData([w] {
            w->ShowListByData();
            // A read ends after its command returned: its step is recorded here.
            w->RecordChange(QStringLiteral("mnuProRead"));
        });
        if (!tracePath.empty()) link->Driver().OpenTrace(tracePath);
        zephil::InstallLinkCommands(
            *link, [w](const QString& n, std::function<void()> f) { w->SetCommand(n, std::move(f)); });
    };
    return zephil::RunProgrammingApplication(app, extensions);
}
