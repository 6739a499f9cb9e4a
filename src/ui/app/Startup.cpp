// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "datafile/Workspace.h"
#include "production/ProductionExport.h"
#include "qt/SettingsStore.h"
#include "text/Language.h"
#include "ui/app/AppInfo.h"
#include "ui/app/ChannelListCommands.h"
#include "ui/app/FrmSplash.h"
#include "ui/app/MainWindow.h"
#include "ui/app/NearbyCommands.h"
#include "ui/app/QtFileChooser.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/Dialogs.h"

namespace zephil {

namespace {

// Ends the event loop once the watched window has painted for the first time.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

// Tool bar pictures come from the desktop theme; without a desktop the
// Adwaita theme installed with the system serves.
void ChooseIconTheme() {
    if (QIcon::fromTheme(QStringLiteral("document-open")).isNull())
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

AppFolders ProgramAppFolders() {
    return ProgramFolders(QCoreApplication::applicationDirPath().toStdString());
}

void PrintUsage(const char* argv0) {
    const std::string usage = StartupUsage(QFileInfo(QString::fromLocal8Bit(argv0)).fileName().toStdString());
    std::fputs(usage.c_str(), stdout);
}

bool TakeQuitAfterShow(std::vector<std::string>& args) {
    const auto it = std::remove(args.begin(), args.end(), std::string("--quit-after-show"));
    const bool found = it != args.end();
    args.erase(it, args.end());
    return found;
}

int RunProgrammingApplication(QApplication& app, const ProgramExtensions& extensions) {
    QCoreApplication::setOrganizationName(QString::fromLatin1(kProgramName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QApplication::setWindowIcon(ApplicationIcon());
    ChooseIconTheme();
    // Screen readers read each control by its label, in every window.
    InstallControlNaming(app);

    std::vector<std::string> args;
    const QStringList qargs = app.arguments();
    for (qsizetype i = 1; i < qargs.size(); ++i) args.push_back(qargs[i].toStdString());
    const bool quitAfterShow = TakeQuitAfterShow(args);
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

    const AppFolders folders = ProgramAppFolders();
    const QString folder = QString::fromStdString(folders.data);
    LanguageTexts texts(folder.toStdString());
    SettingsStore store;
    Workspace workspace(folder.toStdString());
    std::unique_ptr<FrmSplash> splash;

    // The steps of the radio data and the factory marker check belong here; the
    // port check comes with its part through the extensions.
    StartupHooks hooks;
    hooks.clearInitInProgress = [&] { workspace.InitInProgress = false; };
    hooks.setRadioDefaults = [&] { workspace.data.identity = RadioIdentity{}; };
    hooks.newData = [&] { workspace.NewData(); };
    bool testMarkerFound = false;
    hooks.productionMarkerCheck = [&] { testMarkerFound = CheckTestMarker(folder.toStdString()); };
    hooks.showSplash = [&] {
        if (options.noSplash) return;
        splash = std::make_unique<FrmSplash>(folder, texts.LangIndex());
        splash->show();
        splash->repaint();
    };
    ProgramContext context{texts, store, workspace, hooks};
    context.settingsFolder = folders.settings;
    if (extensions.beforeStartup) extensions.beforeStartup(context);

    const int langIndex =
        ChooseLangIndex(options, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    // Message boxes of the start-up already speak the language.
    UseQtTranslations(langIndex);
    StartupResult startup = RunStartup(texts, langIndex, hooks, folders.settings);

    frmMain main(texts, store, startup, workspace);
    // An installed copy is started from the menu, in no folder of the user's
    // choice: its file dialogs start in the documents folder.
    if (folders.settings != folders.data) {
        if (auto* dialogs = dynamic_cast<QtFileChooser*>(&main.fileChooser()))
            dialogs->SetLastFolder(DocumentsFolder());
    }
    main.SetTestMarkerFound(testMarkerFound);
    new NearbyCommands(main, folders.data, folders.settings);
    context.main = &main;
    if (extensions.afterMainWindow) extensions.afterMainWindow(context);

    // A file named on the command line opens as File > Open (or Import) would.
    if (!options.file.empty()) {
        const QString file = QFileInfo(QString::fromStdString(options.file)).absoluteFilePath();
        QTimer::singleShot(0, &main, [&main, file] { main.channelLists()->OpenAnyFile(file); });
    }

    QuitAfterFirstPaint quitter;
    if (quitAfterShow) main.installEventFilter(&quitter);
    ShowWhenSplashEnds(splash.get(), &main);
    return app.exec();
}

}  // namespace zephil
