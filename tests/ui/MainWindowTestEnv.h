#pragma once
// A main window on its own application folder (language files copied from
// the source tree), its own per-user store, a scripted prompter and scripted
// file dialogs.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
        if (root.isEmpty()) root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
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

// The open and save dialogs: answers from a queue (nothing = cancelled).
class ScriptedFiles : public FileChooser {
public:
    struct Call {
        bool save;
        std::string preset;
        std::string filter;
    };
    std::optional<std::string> ChooseOpenFile(const std::string& preset, const std::string& filter) override {
        return Answer(false, preset, filter);
    }
    std::optional<std::string> ChooseSaveFile(const std::string& preset, const std::string& filter) override {
        return Answer(true, preset, filter);
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<Call> calls;

private:
    std::optional<std::string> Answer(bool save, const std::string& preset, const std::string& filter) {
        calls.push_back({save, preset, filter});
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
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
    ScriptedFiles files;
    std::unique_ptr<frmMain> main;
};

}  // namespace zephil::test
