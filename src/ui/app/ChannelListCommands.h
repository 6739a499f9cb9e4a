// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's commands on channel lists and files: Import and Export
// Channels (CSV), Recent Files, a file named on the command line or dropped
// on the window, the clipboard entries of the Edit menu, the find bar
// (Ctrl+F, F3, Shift+F3), Sort Channels, and the grid's right-click menu.
// Each command runs through the window's RunCommand, so a change is one step
// of the undo history.
#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;

namespace zephil {

class frmMain;
class FrmImportChannels;
class FrmSortChannels;

class ChannelListCommands : public QObject {
    Q_OBJECT
public:
    explicit ChannelListCommands(frmMain& main);

    // File > Import Channels with the file chosen already.
    void ImportChannelsFrom(const QString& path);
    // A file given on the command line or dropped on the window: a CSV file
    // is imported, anything else opened as a data file.
    void OpenAnyFile(const QString& path);

    // Recent Files, the newest first (at most eight).
    QStringList RecentFiles() const;
    QMenu* recentMenu() const { return recent_; }
    void OpenRecentFile(const QString& path);

    QToolBar* findBar() const { return findBar_; }
    QLineEdit* findBox() const { return findBox_; }
    void ShowFindBar();
    // The current row moves to the next (or previous) channel whose name or
    // frequency text holds the find bar's text. False when there is none.
    bool FindNext(bool forward, bool includeCurrent = false);

    // The grid's right-click menu as it opens now.
    QMenu* BuildGridMenu(QWidget* parent);

    // Replace exec() of the dialogs (tests fill them and answer).
    void SetImportDialogRunner(std::function<int(FrmImportChannels&)> runner) {
        importRunner_ = std::move(runner);
    }
    void SetSortDialogRunner(std::function<int(FrmSortChannels&)> runner) { sortRunner_ = std::move(runner); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ImportChannels();
    void ExportChannels();
    void SortChannelsCommand();
    void NoteRecentFile(const QString& path);
    void WriteRecentFiles(const QStringList& files);
    void RebuildRecentMenu();
    void BuildFindBar();

    frmMain& main_;
    QMenu* recent_ = nullptr;
    QToolBar* findBar_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QLabel* findStatus_ = nullptr;
    QString pendingImport_;
    std::function<int(FrmImportChannels&)> importRunner_;
    std::function<int(FrmSortChannels&)> sortRunner_;
};

}  // namespace zephil
