#pragma once
// frmMain, the main window of ANV_ZEPHIL.
#include <QMainWindow>

#include "text/Startup.h"

class QMenu;
class QAction;

namespace zephil {

class LanguageTexts;
class SettingsStore;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // startup holds what the program read at start; its SettingRecord is
    // written back to Setting.ini when the window closes.
    frmMain(LanguageTexts& texts, SettingsStore& store, StartupResult& startup, QWidget* parent = nullptr);

    // Gives the window the texts of the current language again.
    void Form_ReLoad();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void RestorePlacement();
    void MnuSetLanguage_Click();

    LanguageTexts& texts_;
    SettingsStore& store_;
    StartupResult& startup_;
    bool unloaded_ = false;

    QMenu* mnuFile_ = nullptr;
    QAction* mnuFileExit_ = nullptr;
    QMenu* MnuSet_ = nullptr;
    QAction* MnuSetLanguage_ = nullptr;
};

}  // namespace zephil
