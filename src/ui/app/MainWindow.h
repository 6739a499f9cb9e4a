// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmMain, the main window of ANV_ZEPHIL: the tree of setting groups on the
// left, the channel grid on the right, a splitter between them, menus, tool
// bar and status bar. The window lays things out and dispatches commands; the
// work is done by the data file commands, the channel grid and the dialogs.
//
// Commands are kept by the object name of their menu entry ("mnuFileNew",
// "mnuProRead", "MnuEMg" ...). An entry whose command is not there is shown
// disabled, together with its tool bar button and tree node; SetCommand
// enables them, so later parts of the program plug in without touching the
// window.
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "base/Prompter.h"
#include "base/Texts.h"
#include "datafile/UndoHistory.h"
#include "text/Startup.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTableView;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zephil {

class ChannelGrid;
class ChannelListCommands;
class FileChooser;
class LanguageTexts;
class MessageBoxPrompter;
class QtFileChooser;
class SettingsStore;
class Workspace;

// Passes every question on to the prompter set last, so that the grid and
// the dialogs keep one prompter however it is replaced.
class PrompterRelay : public Prompter {
public:
    explicit PrompterRelay(Prompter* target = nullptr) : target_(target) {}
    void setTarget(Prompter* target) { target_ = target; }
    Prompter* target() const { return target_; }
    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string& title = {}) override;

private:
    Prompter* target_;
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The window works on workspace; startup holds what the program read at
    // start (its SettingRecord is written back to Setting.ini at close).
    frmMain(LanguageTexts& texts, SettingsStore& store, StartupResult& startup, Workspace& workspace,
            QWidget* parent = nullptr);
    // The same with a workspace of its own (new data in the texts' folder).
    frmMain(LanguageTexts& texts, SettingsStore& store, StartupResult& startup, QWidget* parent = nullptr);
    ~frmMain() override;

    // --- Services the window hands to commands ---------------------------
    Workspace& workspace() { return workspace_; }
    LanguageTexts& texts() { return texts_; }
    StartupResult& startup() { return startup_; }
    // Questions go to the message boxes unless another prompter is set.
    UserIo io() { return {relay_, texts_}; }
    Prompter& prompter() { return relay_; }
    FileChooser& fileChooser();
    // nullptr restores the message boxes / the file dialogs.
    void SetPrompter(Prompter* prompter);
    void SetFileChooser(FileChooser* chooser);
    ChannelGrid* grid() const { return grid_; }
    // The grid as a plain table view.
    QTableView* gridView() const;

    // --- Commands -----------------------------------------------------------
    // Sets the command of a menu entry (by object name) and enables the entry,
    // its tool bar button and its tree node; an empty command disables them.
    void SetCommand(const QString& name, std::function<void()> command);
    bool HasCommand(const QString& name) const;
    // What choosing the entry does; nothing when it has no command. An error
    // thrown by a command is shown in a message box titled with the entry.
    void RunCommand(const QString& name);
    // A step of the undo history named after the menu entry of command when
    // the working data changed since the last step (for changes that finish
    // after their command returned, such as a read from the radio). Commands
    // run through RunCommand are recorded without it.
    void RecordChange(const QString& command);
    UndoHistory& undoHistory() { return undo_; }
    QAction* Action(const QString& name) const;
    // The production export entry is shown only when the factory marker was found.
    void SetTestMarkerFound(bool found);

    // --- Operations of the window --------------------------------------------
    // Texts of the current language again, tree and grid rebuilt.
    void Form_ReLoad();
    // Tree of setting groups built anew in the current language.
    void LoadShowTree();
    // Grid and title drawn again from the data (after new, open, read, band change).
    void ShowListByData();
    void ReShowGrid(int channelNo);
    // Tree node click: "N0" nothing, "N1" the channel grid, the others their editor.
    void NodeClick(const QString& key);
    // Lays out tree and grid with the splitter at x twips (kept between 30
    // twips and the window width less 30 twips).
    void SizeControls(int xTwips);
    // Splitter position (the tree's width) in twips.
    int SplitterPosition() const;
    // The title ShowListByData sets.
    QString TitleText() const;
    // Modified data are offered for saving (MSG 9001, Yes/No/Cancel). True when
    // the caller may go on: saved, not modified, or No.
    bool AskSaveModified();
    // Opens a data file as File > Open does once the file is chosen (command
    // line, recent files, a dropped file). True when it was read.
    bool OpenDataFile(const std::string& path);
    // Import and export of channel lists, recent files, dropped files, the
    // find bar and the grid's menu.
    ChannelListCommands* channelLists() const { return channelLists_; }

    QTreeWidget* tvTreeView() const { return tvTreeView_; }
    QToolBar* tbToolBar() const { return tbToolBar_; }
    QStatusBar* sbStatusBar() const { return sbStatusBar_; }
    QSplitter* imgSplitter() const { return imgSplitter_; }
    bool SplitterMoving() const { return splitterMoving_; }

signals:
    // The data were replaced as a whole and drawn again.
    void dataReplaced();
    // The data file was opened or saved under its name.
    void dataFileNamed(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SplitterHandle;

    void Build();
    void BuildMenus();
    void BuildToolBar();
    void BuildCentre();
    void Form_Load();
    void Form_Unload();
    void RestorePlacement();
    void SavePlacement();
    QAction* AddEntry(QMenu* menu, const char* name, const char* caption);
    friend class ChannelListCommands;
    void ApplyToolTips();
    void UpdateCommandStates();
    void SetWindowLimits();
    void LayoutGrid();
    void BeginSplitterDrag();
    void EndSplitterDrag();
    bool FileCommand(int which, const std::string& path = {});
    void AfterNewData();
    void RecordStep(const QString& stepName);
    void UndoRedo(bool undo);
    void UpdateUndoEntries();
    // The menu entry's words without accelerator and trailing dots.
    QString StepName(const QString& command) const;
    // "Edit channel 12" for one channel, "Edit 3 channels" for more.
    QString ChannelsStepName(int oneText, int manyText, const std::vector<int>& channels) const;

    // Commands on the selected rows of the grid.
    void EditSelectedChannels();
    void DeleteSelectedChannels();
    // step -1 "Move Up", +1 "Move Down"; the selection follows the channels.
    void MoveSelectedChannels(int step);

    // Built-in commands.
    void MnuModelInfo_Click();
    void MnuSetLanguage_Click();
    void MnuHelpAbout_Click();
    void MnuHelpContents_Click();
    void UpdateMoveEntries();

    LanguageTexts& texts_;
    SettingsStore& store_;
    StartupResult& startup_;
    std::unique_ptr<Workspace> ownWorkspace_;
    Workspace& workspace_;
    std::unique_ptr<MessageBoxPrompter> messageBoxes_;
    std::unique_ptr<QtFileChooser> fileDialogs_;
    PrompterRelay relay_;
    FileChooser* files_ = nullptr;
    bool unloaded_ = false;
    // The user guide stays open beside the main window; one at a time.
    QPointer<QWidget> helpWindow_;
    bool splitterMoving_ = false;

    UndoHistory undo_;
    std::map<QString, std::function<void()>> commands_;
    std::map<QString, QAction*> actions_;
    QStringList actionOrder_;
    // Tool bar button key -> menu entry.
    std::map<QString, QString> toolCommands_;
    std::map<QString, QAction*> toolActions_;

    QToolBar* tbToolBar_ = nullptr;
    QStatusBar* sbStatusBar_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QSplitter* imgSplitter_ = nullptr;
    QTreeWidget* tvTreeView_ = nullptr;
    QWidget* gridPane_ = nullptr;
    ChannelGrid* grid_ = nullptr;
    ChannelListCommands* channelLists_ = nullptr;
    QAction* MnuViewToolBar_ = nullptr;
    QAction* MnuViewStatusBar_ = nullptr;
};

// Tree node keys and the menu entry each one runs ("N1" shows the grid).
QString TreeNodeCommand(const QString& key);

// window cut down to the size of area and moved into it (window placement).
QRect FitInside(const QRect& window, const QRect& area);

// The undo or redo menu text with the name of the step:
// ("&Undo", "Paste channel 12") -> "&Undo Paste channel 12",
// ("撤销(&U)", "粘贴信道 12") -> "撤销 粘贴信道 12(&U)".
QString UndoEntryText(const QString& caption, const QString& stepName);

}  // namespace zephil
