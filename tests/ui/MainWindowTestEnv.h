// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window on its own application folder (language files copied from
// the source tree), its own per-user store, a scripted prompter and scripted
// file dialogs.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "qt/SettingsStore.h"
#include "text/Language.h"
#include "text/Startup.h"
#include "ui/app/MainWindow.h"

namespace zephil::test {

// Every case gets a store of its own below this folder.
inline void RedirectSettingsStore(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings(QStringLiteral("ANV_ZEPHIL"), QStringLiteral("ANV_ZEPHIL")).clear();
}

class AppFolder {
public:
    AppFolder() {
        // The test runner names the repository; run by hand, it is the one holding this file.
        QString root = qEnvironmentVariable("ZEPHIL_SOURCE_DIR");
        if (root.isEmpty())
            root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
        const QString source = root + QStringLiteral("/resources/language");
        QDir().mkpath(dir_.path() + QStringLiteral("/language"));
        for (const QString& name : QDir(source).entryList(QDir::Files))
            QFile::copy(source + QLatin1Char('/') + name, dir_.path() + QStringLiteral("/language/") + name);
    }
    QString path() const { return dir_.path(); }
    std::string str() const { return dir_.path().toStdString(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir dir_;
};

struct MainEnv {
    explicit MainEnv(int langIndex = kLangEnglish, int show2Tone = 0)
        : texts(app.str(), langIndex), workspace(app.str()) {
        startup.setting.Show2Tone = static_cast<std::int16_t>(show2Tone);
        main = std::make_unique<frmMain>(texts, store, startup, workspace);
        main->SetPrompter(&prompter);
        main->SetFileChooser(&files);
    }
    // Closes without a question left open.
    ~MainEnv() {
        prompter.answers.clear();
        prompter.answers.push_back(Answer::No);
        main.reset();
    }

    AppFolder app;
    LanguageTexts texts;
    SettingsStore store;
    StartupResult startup;
    Workspace workspace;
    ScriptedPrompter prompter;
    ScriptedFileChooser files;
    std::unique_ptr<frmMain> main;
};

}  // namespace zephil::test
