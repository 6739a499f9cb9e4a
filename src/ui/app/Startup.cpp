#include "ui/app/Startup.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "qt/SettingsStore.h"
#include "text/Language.h"
#include "text/Startup.h"
#include "ui/app/FrmSplash.h"
#include "ui/app/MainWindow.h"

namespace zephil {

QString ProgramApplicationFolder() {
    return QString::fromStdString(
        ApplicationFolder(std::getenv("ZEPHIL_HOME"), QCoreApplication::applicationDirPath().toStdString()));
}

bool WantsHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

void PrintUsage(const char* argv0) {
    const std::string usage = StartupUsage(QFileInfo(QString::fromLocal8Bit(argv0)).fileName().toStdString());
    std::fputs(usage.c_str(), stdout);
}

int RunProgrammingApplication(QApplication& app) {
    QCoreApplication::setOrganizationName(QStringLiteral("ANV_ZEPHIL"));
    QCoreApplication::setApplicationName(QStringLiteral("ANV_ZEPHIL"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0"));

    std::vector<std::string> args;
    const QStringList qargs = app.arguments();
    for (qsizetype i = 1; i < qargs.size(); ++i) args.push_back(qargs[i].toStdString());
    const StartupOptions options = ParseStartupOptions(args);
    if (options.help) {
        PrintUsage(qargs.value(0).toLocal8Bit().constData());
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s\n", options.error.c_str());
        PrintUsage(qargs.value(0).toLocal8Bit().constData());
        return 2;
    }

    const QString folder = ProgramApplicationFolder();
    LanguageTexts texts(folder.toStdString());
    SettingsStore store;
    std::unique_ptr<FrmSplash> splash;

    // Steps owned by the radio data, the port list and the production export
    // (resetProductionExport, setPreReadRange, clearInitInProgress,
    // resetEditorState, setRadioDefaults, checkComPort, clearGridCells,
    // newData, productionMarkerCheck) are wired here with those parts; an
    // unwired step does nothing.
    StartupHooks hooks;
    hooks.showSplash = [&] {
        if (options.noSplash) return;
        splash = std::make_unique<FrmSplash>(folder, texts.LangIndex());
        splash->show();
        splash->repaint();
    };
    const int langIndex =
        ChooseLangIndex(options, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    StartupResult startup = RunStartup(texts, langIndex, hooks);

    frmMain main(texts, store, startup);
    if (splash) {
        QObject::connect(splash.get(), &FrmSplash::finished, &main, [&main] { main.show(); });
    } else {
        main.show();
    }
    return app.exec();
}

}  // namespace zephil
