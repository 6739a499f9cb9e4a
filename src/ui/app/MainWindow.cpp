// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <exception>

#include "datafile/ChannelBatch.h"
#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "qt/MessageBoxPrompter.h"
#include "text/Language.h"
#include "ui/app/AppInfo.h"
#include "ui/app/ChannelListCommands.h"
#include "ui/app/ChannelListPrint.h"
#include "ui/app/FrmAbout.h"
#include "ui/app/FrmHelp.h"
#include "ui/app/FrmLanguage.h"
#include "ui/app/FrmModel.h"
#include "ui/app/PlanCommands.h"
#include "ui/app/QtFileChooser.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"
#include "ui/editors/ChannelGrid.h"
#include "ui/editors/FrmBatchEdit.h"
#include "ui/editors/FrmKey.h"
#include "ui/editors/FrmOption.h"
#include "ui/production/Frm_AutoTest.h"
#include "ui/signalling/Frm2Tone.h"
#include "ui/signalling/Frm5Tone.h"
#include "ui/signalling/FrmCommuBook.h"
#include "ui/signalling/FrmDTMF.h"

namespace zephil {

namespace {

// UserRole key of the tree's root item; TreeNodeCommand finds no command for it, so clicking the
// root does nothing.
const char kRootKey[] = "N0";

// These names serve as the menu entries' object names, as keys in the command table, and in
// RunCommand's check that keeps Undo and Redo from recording steps of their own.
const char kUndoCommand[] = "mnuEditUndo";
const char kRedoCommand[] = "mnuEditRedo";
// Text numbers for LangQText: the bare Undo and Redo captions, and the one-channel and
// many-channel step names that ChannelsStepName chooses between.
constexpr int kUndoText = 1070;
constexpr int kRedoText = 1071;
constexpr int kCutChannelText = 1072;
constexpr int kPasteChannelText = 1073;
constexpr int kEditChannelText = 1074;
constexpr int kEditChannelsText = 1079;
constexpr int kDeleteChannelsText = 1080;
constexpr int kDeleteChannelText = 1089;
constexpr int kPasteChannelsText = 7340;
constexpr int kCutChannelsText = 7341;
constexpr int kChannelListText = 1092;

// A trailing accelerator as Chinese texts write it: "撤销(&U)".
const QRegularExpression& TrailingAccelerator() {
    // Built once and shared; it matches "(&" plus one character other than '&' or ')' plus ")" at
    // the very end of a caption.
    static const QRegularExpression trailing(QStringLiteral("\\(&[^&)]\\)$"));
    return trailing;
}

// Values for FileCommand's which; FileCommand returns false for any other value.
enum FileCommandId { kNew, kOpen, kSave, kSaveAs, kInitialise };

// The key is stored in the tree item's UserRole and looked up again on click; an empty command
// (N1) means NodeClick handles the node itself and UpdateCommandStates always keeps it enabled.
struct TreeNode {
    const char* key;
    int text;  // 0: the text is given in place
    const char* command;
};

// Children of the root, in order.
constexpr TreeNode kTreeNodes[] = {
    {"N1", 0, ""},
    {"N4", 5021, "MnuViewSetMode"},
    {"N16", 5000, "MnuViewKey"},
    {"N5", 5023, "MnuViewDTMF"},
    {"N7", 5025, "MnuView5Tone"},
    {"N8", 5804, "MnuCommBook"},
    {"N9", 5028, "MnuEMg"},
};

// The key is both the action's object name and the key into toolCommands_ and toolActions_; the
// theme icon name and the standard pixmap both go to ThemeIcon.
struct ToolButton {
    const char* key;  // nullptr: separator
    const char* command;
    int tip;  // 0: no tool tip
    const char* themeIcon;
    QStyle::StandardPixmap fallback;
};

// TCommPort has no tip, so ApplyToolTips names it for a screen reader by the MnuSetCom menu entry
// instead.
constexpr ToolButton kToolButtons[] = {
    {"TNewFile", "mnuFileNew", 1001, "document-new", QStyle::SP_FileIcon},
    {"TOpenFile", "mnuFileOpen", 1002, "document-open", QStyle::SP_DialogOpenButton},
    {"TSaveFile", "mnuFileSave", 1003, "document-save", QStyle::SP_DialogSaveButton},
    {nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {"TCommRead", "mnuProRead", 1041, "go-down", QStyle::SP_ArrowDown},
    {"TCommPort", "MnuSetCom", 0, "network-wired", QStyle::SP_ComputerIcon},
    {"TCommWrite", "MnuProWrite", 1042, "go-up", QStyle::SP_ArrowUp},
    {nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {"TAbout", "MnuHelpAbout", 1052, "help-about", QStyle::SP_MessageBoxInformation},
};

}  // namespace

// Linear search over the table; unknown keys, the root key and N1 all give an empty string.
QString TreeNodeCommand(const QString& key) {
    for (const TreeNode& node : kTreeNodes)
        if (key == QLatin1String(node.key)) return QString::fromLatin1(node.command);
    return {};
}

// An empty step name leaves the caption unchanged. Ampersands in the step name are doubled so they
// show literally, and the name goes before a trailing accelerator. For example, caption "Undo"
// with step "Delete" gives "Undo Delete", while "撤销(&U)" with step "A&B" gives "撤销 A&&B(&U)".
QString UndoEntryText(const QString& caption, const QString& stepName) {
    if (stepName.isEmpty()) return caption;
    QString name = stepName;
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QRegularExpressionMatch m = TrailingAccelerator().match(caption);
    if (m.hasMatch()) return caption.left(m.capturedStart()) + QLatin1Char(' ') + name + m.captured();
    return caption + QLatin1Char(' ') + name;
}

Answer PrompterRelay::ask(const std::string& text, Buttons buttons, Icon icon, const std::string& title) {
    // With no target, an Ok-only message counts as acknowledged, and every question is answered
    // Cancel, so nothing goes ahead without a prompter.
    if (!target_) return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    return target_->ask(text, buttons, icon, title);
}

// The splitter's grab area. While it is dragged the tree may not grow past
// half the window.
class SplitterHandle : public QSplitterHandle {
public:
    SplitterHandle(Qt::Orientation orientation, QSplitter* parent, frmMain* owner)
        : QSplitterHandle(orientation, parent), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // The width limit is set before the base class starts the drag.
        if (e->button() == Qt::LeftButton) owner_->BeginSplitterDrag();
        QSplitterHandle::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QSplitterHandle::mouseReleaseEvent(e);
        // The base class finishes the drag first; only then is the limit lifted and the grid laid
        // out.
        if (e->button() == Qt::LeftButton) owner_->EndSplitterDrag();
    }

private:
    frmMain* owner_;
};

namespace {

class MainSplitter : public QSplitter {
public:
    MainSplitter(frmMain* owner, QWidget* parent) : QSplitter(Qt::Horizontal, parent), owner_(owner) {}

protected:
    // Every handle the splitter makes reports its drags to the main window.
    QSplitterHandle* createHandle() override { return new SplitterHandle(orientation(), this, owner_); }

private:
    frmMain* owner_;
};

}  // namespace

// ---------------------------------------------------------------------------

frmMain::frmMain(LanguageTexts& texts, SettingsStore& store, StartupResult& startup, Workspace& workspace,
                 QWidget* parent)
    : QMainWindow(parent), texts_(texts), store_(store), startup_(startup), workspace_(workspace) {
    Build();
}

// workspace_ binds to *ownWorkspace_; because members initialise in declaration order,
// ownWorkspace_ must come before workspace_ in the class.
frmMain::frmMain(LanguageTexts& texts, SettingsStore& store, StartupResult& startup, QWidget* parent)
    : QMainWindow(parent),
      texts_(texts),
      store_(store),
      startup_(startup),
      ownWorkspace_(std::make_unique<Workspace>(texts.AppFolder())),
      workspace_(*ownWorkspace_) {
    Build();
}

frmMain::~frmMain() = default;

void frmMain::Build() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    setContextMenuPolicy(Qt::NoContextMenu);
    // Message boxes and Qt file dialogs are the defaults; SetPrompter and SetFileChooser can swap
    // them later, and passing null brings these back.
    messageBoxes_ = std::make_unique<MessageBoxPrompter>(this);
    fileDialogs_ = std::make_unique<QtFileChooser>(this);
    relay_.setTarget(messageBoxes_.get());
    files_ = fileDialogs_.get();

    // Menus, tool bar and centre must all exist before any SetCommand, since each SetCommand
    // re-enables entries by looking them up in actions_, toolActions_ and the tree.
    BuildMenus();
    BuildToolBar();
    BuildCentre();
    sbStatusBar_ = statusBar();
    sbStatusBar_->setObjectName(QStringLiteral("sbStatusBar"));
    statusPanel_ = new QLabel(QStringLiteral("Status"), sbStatusBar_);
    statusPanel_->setObjectName(QStringLiteral("sbStatusBarPanel1"));
    // Stretch 1 lets the panel take the status bar's whole width.
    sbStatusBar_->addWidget(statusPanel_, 1);

    // Commands of the window itself; the others come with their parts.
    SetCommand(QStringLiteral("mnuFileNew"), [this] { FileCommand(kNew); });
    SetCommand(QStringLiteral("mnuFileOpen"), [this] { FileCommand(kOpen); });
    SetCommand(QStringLiteral("mnuFileSave"), [this] { FileCommand(kSave); });
    SetCommand(QStringLiteral("mnuFileSaveAs"), [this] { FileCommand(kSaveAs); });
    SetCommand(QStringLiteral("mnuFilePrint"),
               [this] { PrintChannelListWithPreview(workspace_, texts_, this); });
    SetCommand(QStringLiteral("mnuFileExportPdf"),
               [this] { ExportChannelListPdf(workspace_, io(), *files_); });
    SetCommand(QStringLiteral("mnuFileExit"), [this] { close(); });
    SetCommand(QString::fromLatin1(kUndoCommand), [this] { UndoRedo(true); });
    SetCommand(QString::fromLatin1(kRedoCommand), [this] { UndoRedo(false); });
    SetCommand(QStringLiteral("MnuModelInfo"), [this] { MnuModelInfo_Click(); });
    SetCommand(QStringLiteral("mnuEditCH"), [this] { grid_->OpenChannelEditor(); });
    SetCommand(QStringLiteral("mnuEditSelected"), [this] { EditSelectedChannels(); });
    SetCommand(QStringLiteral("mnuEditDelete"), [this] { DeleteSelectedChannels(); });
    SetCommand(QStringLiteral("mnuEditMoveUp"), [this] { MoveSelectedChannels(-1); });
    SetCommand(QStringLiteral("mnuEditMoveDown"), [this] { MoveSelectedChannels(+1); });
    SetCommand(QStringLiteral("MnuViewSetMode"), [this] {
        FrmOption(workspace_.data.signalling.Option, workspace_.data.channels, texts_, this).exec();
    });
    SetCommand(QStringLiteral("MnuViewKey"),
               [this] { FrmKey(workspace_.data.signalling.Option, texts_, this).exec(); });
    SetCommand(QStringLiteral("MnuViewDTMF"),
               [this] { FrmDTMF(workspace_.data.signalling.DTMF, texts_, relay_, this).exec(); });
    SetCommand(QStringLiteral("MnuCommBook"), [this] {
        std::string bookFile = workspace_.CommuBookFileName();
        FrmCommuBook(workspace_.data.book, texts_, relay_, *files_, bookFile, this).exec();
        workspace_.SetCommuBookFileName(bookFile);
    });
    SetCommand(QStringLiteral("MnuView5Tone"), [this] {
        // Channels and the alert may have been pointed at other list entries.
        if (Frm5Tone(workspace_.data, io(), this).exec() == QDialog::Accepted) grid_->ShowListByData();
    });
    SetCommand(QStringLiteral("MnuSetLanguage"), [this] { MnuSetLanguage_Click(); });
    SetCommand(QStringLiteral("MnuSetInit"), [this] { FileCommand(kInitialise); });
    SetCommand(QStringLiteral("MnuHelpAbout"), [this] { MnuHelpAbout_Click(); });
    SetCommand(QStringLiteral("MnuHelpContents"), [this] { MnuHelpContents_Click(); });
    SetCommand(QStringLiteral("MnuView2Tone"), [this] {
        // OK corrects the channels that use 2-Tone codes: the grid shows them anew.
        if (Frm2Tone(workspace_.data, texts_, this).exec() == QDialog::Accepted) ShowListByData();
    });
    SetCommand(QStringLiteral("MnuHelpAutoTest"),
               [this] { Frm_AutoTest(workspace_.data, io(), *files_, this).exec(); });
    channelLists_ = new ChannelListCommands(*this);
    SetCommand(QStringLiteral("mnuFilePlans"), [this] { AddChannelsFromPlan(*this); });
    SetCommand(QStringLiteral("MnuSetLicence"), [this] { ChooseLicence(*this); });
    ShowChosenLicence(*this);
    // Run once more after all commands are registered, so every entry's state reflects the full
    // command table.
    UpdateCommandStates();

    // The history starts from the data as they are now; Form_Load's UpdateUndoEntries then shows
    // nothing to undo.
    undo_.Reset(workspace_.data);
    Form_Load();
}

// actions_ finds an entry by name, and actionOrder_ keeps menu order for BuildMenus to connect
// them.
QAction* frmMain::AddEntry(QMenu* menu, const char* name, const char* caption) {
    // The caption is a text number; ApplyFormLanguage puts the words in.
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    actions_[action->objectName()] = action;
    actionOrder_ << action->objectName();
    return action;
}

void frmMain::BuildMenus() {
    auto menu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    QMenu* file = menu("mnuFile", "1000");
    AddEntry(file, "mnuFileNew", "1001")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    AddEntry(file, "mnuFileOpen", "1002")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddEntry(file, "mnuFileSave", "1003")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    AddEntry(file, "mnuFileSaveAs", "1004")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBar3"));
    AddEntry(file, "mnuFileImportCsv", "7300");
    AddEntry(file, "mnuFilePlans", "7800");
    AddEntry(file, "mnuFileExportCsv", "7301");
    AddEntry(file, "mnuFileNearby", "7600");
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBar2"));
    AddEntry(file, "mnuFilePrint", "1090")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    AddEntry(file, "mnuFileExportPdf", "1091");
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBar1"));
    // The Recent submenu is not added to actions_, so UpdateCommandStates never enables or
    // disables it and no command runs from it.
    QMenu* recent = file->addMenu(QStringLiteral("7302"));
    recent->setObjectName(QStringLiteral("mnuFileRecent"));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBar4"));
    AddEntry(file, "mnuFileExit", "1006")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* model = menu("MnuModel", "1060");
    AddEntry(model, "MnuModelInfo", "1061");

    QMenu* edit = menu("mnuEdit", "1010");
    AddEntry(edit, kUndoCommand, "1070")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    AddEntry(edit, kRedoCommand, "1071")
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator()->setObjectName(QStringLiteral("mnuEditBar1"));
    AddEntry(edit, "mnuEditCut", "7303");
    AddEntry(edit, "mnuEditCopy", "7304");
    AddEntry(edit, "mnuEditCopyText", "7393");
    AddEntry(edit, "mnuEditPaste", "7305");
    AddEntry(edit, "mnuEditFind", "7306")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    AddEntry(edit, "mnuEditFindNext", "7307")->setShortcut(QKeySequence(Qt::Key_F3));
    AddEntry(edit, "mnuEditFindPrevious", "7308")->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    edit->addSeparator()->setObjectName(QStringLiteral("mnuEditBar2"));
    AddEntry(edit, "mnuEditCH", "1011");
    AddEntry(edit, "mnuEditSelected", "1075");
    AddEntry(edit, "mnuEditDelete", "1078")->setShortcut(QKeySequence(Qt::Key_Delete));
    AddEntry(edit, "mnuEditMoveUp", "1076")->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    AddEntry(edit, "mnuEditMoveDown", "1077")->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    AddEntry(edit, "mnuEditSort", "7309");
    AddEntry(edit, "MnuViewSetMode", "1021");
    AddEntry(edit, "MnuViewDTMF", "1023");
    AddEntry(edit, "MnuView2Tone", "1024");
    AddEntry(edit, "MnuView5Tone", "1025");
    AddEntry(edit, "MnuViewKey", "5002");
    AddEntry(edit, "MnuCommBook", "1804");
    AddEntry(edit, "MnuEMg", "1028");

    QMenu* set = menu("MnuSet", "1030");
    AddEntry(set, "MnuSetCom", "1031");
    AddEntry(set, "MnuSetLanguage", "1032");
    AddEntry(set, "MnuSetLicence", "7824");
    AddEntry(set, "MnuSetInit", "1033");

    QMenu* pro = menu("mnuPro", "1040");
    AddEntry(pro, "mnuProRead", "1041")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    AddEntry(pro, "MnuProWrite", "1042")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    AddEntry(pro, "mnuProFleet", "7400");
    AddEntry(pro, "mnuProCompare", "7440");
    AddEntry(pro, "mnuProTest", "7940");

    QMenu* view = menu("MnuView", "1020");
    // The two View toggles bypass AddEntry, so they have no command and UpdateCommandStates leaves
    // them alone; Form_Load wires their toggled signals, and Action finds them by explicit name.
    MnuViewToolBar_ = view->addAction(QStringLiteral("1026"));
    MnuViewToolBar_->setObjectName(QStringLiteral("MnuViewToolBar"));
    MnuViewToolBar_->setCheckable(true);
    MnuViewStatusBar_ = view->addAction(QStringLiteral("1027"));
    MnuViewStatusBar_->setObjectName(QStringLiteral("MnuViewStatusBar"));
    MnuViewStatusBar_->setCheckable(true);

    QMenu* help = menu("MnuHelp", "1050");
    AddEntry(help, "MnuHelpContents", "7500")->setShortcut(QKeySequence(Qt::Key_F1));
    AddEntry(help, "MnuHelpAbout", "1052");
    AddEntry(help, "MnuHelpAutoTest", "1053");

    // The command is looked up by name each time the entry fires, so a later SetCommand that
    // replaces it needs no reconnection.
    for (const QString& name : std::as_const(actionOrder_))
        connect(actions_[name], &QAction::triggered, this, [this, name] { RunCommand(name); });
}

void frmMain::BuildToolBar() {
    tbToolBar_ = addToolBar(QStringLiteral("tbToolBar"));
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar_->setMovable(false);
    tbToolBar_->setFloatable(false);
    tbToolBar_->setIconSize(QSize(16, 16));
    // Hidden so that only the View menu's toggle shows or hides the tool bar.
    tbToolBar_->toggleViewAction()->setVisible(false);
    for (const ToolButton& b : kToolButtons) {
        if (!b.key) {
            tbToolBar_->addSeparator();
            continue;
        }
        // The action starts with no text; ApplyToolTips fills in the tip for each language.
        auto* action = new QAction(ThemeIcon(b.themeIcon, style(), b.fallback), QString(), tbToolBar_);
        action->setObjectName(QString::fromLatin1(b.key));
        tbToolBar_->addAction(action);
        const QString command = QString::fromLatin1(b.command);
        toolCommands_[action->objectName()] = command;
        toolActions_[action->objectName()] = action;
        // A button runs the same named command as its menu entry, and UpdateCommandStates enables
        // it by that command.
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
}

void frmMain::BuildCentre() {
    imgSplitter_ = new MainSplitter(this, this);
    imgSplitter_->setObjectName(QStringLiteral("imgSplitter"));
    // Only a bar follows the mouse; the layout changes when the button is let go.
    imgSplitter_->setOpaqueResize(false);
    // Neither pane can be dragged down to nothing.
    imgSplitter_->setChildrenCollapsible(false);

    tvTreeView_ = new QTreeWidget(imgSplitter_);
    tvTreeView_->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView_->setHeaderHidden(true);
    tvTreeView_->setColumnCount(1);
    tvTreeView_->setContextMenuPolicy(Qt::NoContextMenu);
    // The filter turns Return and Enter on the tree into a node click.
    tvTreeView_->installEventFilter(this);
    connect(tvTreeView_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item) NodeClick(item->data(0, Qt::UserRole).toString());
    });

    gridPane_ = new QWidget(imgSplitter_);
    gridPane_->setObjectName(QStringLiteral("gridPane"));
    gridPane_->setMinimumWidth(0);
    // The filter re-lays out the grid whenever its pane is resized.
    gridPane_->installEventFilter(this);
    grid_ = new ChannelGrid(workspace_.data, io(), gridPane_);
    connect(grid_, &ChannelGrid::channelsChanged, this, [this] {
        // The step is named by the grid's last change: Cut and Paste have their own texts, and
        // anything else counts as an edit. One channel gives "text N"; several give the many-text
        // with their count.
        int text = kEditChannelText, many = kEditChannelsText;
        if (grid_->LastChange() == ChannelGrid::Change::Cut) text = kCutChannelText, many = kCutChannelsText;
        if (grid_->LastChange() == ChannelGrid::Change::Paste)
            text = kPasteChannelText, many = kPasteChannelsText;
        RecordStep(ChannelsStepName(text, many, grid_->LastChangedChannels()));
    });
    // Move Up and Move Down are re-checked whenever the selection or the current cell changes.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateMoveEntries(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateMoveEntries(); });
    grid_->SetEditorSetupSource(
        [this] { return ChannelEditorSetupFor(workspace_.data, startup_.setting.Show2Tone != 0); });

    imgSplitter_->addWidget(tvTreeView_);
    imgSplitter_->addWidget(gridPane_);
    // Extra width from resizing goes to the grid pane, while the tree keeps its width.
    imgSplitter_->setStretchFactor(0, 0);
    imgSplitter_->setStretchFactor(1, 1);
    setCentralWidget(imgSplitter_);
}

void frmMain::Form_Load() {
    // The 2-Tone editor is offered only when Setting.ini asks for it; the
    // production export only with the factory marker.
    Action(QStringLiteral("MnuView2Tone"))->setVisible(startup_.setting.Show2Tone != 0);
    // The auto-test entry stays hidden until SetTestMarkerFound(true).
    SetTestMarkerFound(false);
    ApplyFormLanguage(this, texts_);
    ApplyToolTips();
    // UpdateUndoEntries follows ApplyFormLanguage and sets the Undo and Redo captions itself,
    // adding the step name to the translated text.
    UpdateUndoEntries();
    // Both are checked before their toggled handlers are connected, so SizeControls does not run
    // before the placement is restored.
    MnuViewToolBar_->setChecked(true);
    MnuViewStatusBar_->setChecked(true);
    connect(MnuViewToolBar_, &QAction::toggled, this, [this](bool on) {
        tbToolBar_->setVisible(on);
        SizeControls(SplitterPosition());
    });
    connect(MnuViewStatusBar_, &QAction::toggled, this, [this](bool on) {
        sbStatusBar_->setVisible(on);
        SizeControls(SplitterPosition());
    });
    SetWindowLimits();
    RestorePlacement();
    LoadShowTree();
    ShowListByData();
}

// Used after a language change; it repeats Form_Load's text and view steps without the connects
// and placement, so each call adds no handlers.
void frmMain::Form_ReLoad() {
    ApplyFormLanguage(this, texts_);
    ApplyToolTips();
    UpdateUndoEntries();
    LoadShowTree();
    ShowListByData();
}

void frmMain::ApplyToolTips() {
    for (const ToolButton& b : kToolButtons) {
        if (!b.key) continue;
        QAction* action = toolActions_[QString::fromLatin1(b.key)];
        // A tip of 0 leaves both the text and the tool tip empty.
        const QString tip = b.tip > 0 ? CaptionWords(LangQText(texts_, b.tip)) : QString();
        action->setText(tip);
        action->setToolTip(tip);
        // A button without a tip is still named for a screen reader: by its menu entry.
        if (QWidget* button = tbToolBar_->widgetForAction(action)) {
            const QAction* entry = Action(QString::fromLatin1(b.command));
            button->setAccessibleName(tip.isEmpty() && entry ? CaptionWords(entry->text()) : QString());
        }
    }
    grid_->setAccessibleName(LangQText(texts_, kChannelListText));
}

void frmMain::LoadShowTree() {
    // Rebuilt on every language change; the root shows the model's display name under key N0.
    tvTreeView_->clear();
    auto* root = new QTreeWidgetItem(tvTreeView_, {Q(workspace_.data.identity.ModelDisplayName)});
    root->setData(0, Qt::UserRole, QString::fromLatin1(kRootKey));
    for (const TreeNode& node : kTreeNodes) {
        // N1 has text number 0 and always reads "CH".
        const QString text = node.text > 0 ? LangQText(texts_, node.text) : QStringLiteral("CH");
        auto* item = new QTreeWidgetItem(root, {text});
        item->setData(0, Qt::UserRole, QString::fromLatin1(node.key));
    }
    root->setExpanded(true);
    // New items start enabled, so nodes whose command is missing are disabled again here.
    UpdateCommandStates();
}

QString frmMain::TitleText() const {
    const RadioIdentity& id = workspace_.data.identity;
    // Gives kProgramTitle[ModelDisplayName:BandText][text 2012:DataFileName].
    return QString::fromLatin1(kProgramTitle) + QLatin1Char('[') + Q(id.ModelDisplayName) + QLatin1Char(':') +
           Q(id.BandText) + QStringLiteral("][") + LangQText(texts_, 2012) + QLatin1Char(':') +
           Q(workspace_.DataFileName()) + QLatin1Char(']');
}

void frmMain::ShowListByData() {
    // The title is refreshed along with the grid, so a new model or file name shows at once.
    setWindowTitle(TitleText());
    grid_->ShowListByData();
    UpdateMoveEntries();
}

void frmMain::ReShowGrid(int channelNo) {
    grid_->ReShowGrid(channelNo);
}

void frmMain::NodeClick(const QString& key) {
    // N1 shows and focuses the grid. Every other key runs its node's command, and keys without one
    // do nothing.
    if (key == QLatin1String("N1")) {
        grid_->setVisible(true);
        grid_->setFocus();
        return;
    }
    const QString command = TreeNodeCommand(key);
    // A registered tree command whose function is not set is also a menu entry, so RunCommand
    // returns quietly for it.
    if (!command.isEmpty()) RunCommand(command);
}

// --- Commands ---------------------------------------------------------------

void frmMain::SetCommand(const QString& name, std::function<void()> command) {
    // Passing an empty function removes the command; either way every entry's enabled state is
    // recomputed.
    if (command)
        commands_[name] = std::move(command);
    else
        commands_.erase(name);
    UpdateCommandStates();
}

bool frmMain::HasCommand(const QString& name) const {
    const auto it = commands_.find(name);
    // Requires both an entry and a non-empty function.
    return it != commands_.end() && it->second;
}

void frmMain::RunCommand(const QString& name) {
    const auto it = commands_.find(name);
    if (it == commands_.end() || !it->second) {
        // A menu entry without its command is disabled and may be asked for;
        // a name that is neither is a mistake in the code, not a quiet no-op.
        if (!actions_.contains(name))
            Binding::Missing(
                QStringLiteral("RunCommand: no command named \"%1\" in %2").arg(name, objectName()));
        return;
    }
    // A copy: the command may replace itself.
    const std::function<void()> command = it->second;
    // A failed command is reported; the window stays usable.
    std::string reason;
    bool failed = true;
    // Any exception is caught; a non-standard one leaves the reason empty, which becomes "unknown
    // error" below.
    try {
        command();
        failed = false;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    // Whatever the command changed, even one that failed half-way, can be undone.
    if (name != QLatin1String(kUndoCommand) && name != QLatin1String(kRedoCommand)) RecordChange(name);
    if (!failed) return;
    if (reason.empty()) reason = "unknown error";
    const QAction* action = Action(name);
    // The message's title is the menu entry's caption words, or empty when the command has no
    // action.
    relay_.message(reason, Icon::Critical, action ? S(CaptionWords(action->text())) : std::string());
}

void frmMain::RecordChange(const QString& command) {
    RecordStep(StepName(command));
}

QString frmMain::StepName(const QString& command) const {
    const QAction* action = Action(command);
    QString name = action ? CaptionWords(action->text()) : command;
    while (name.endsWith(QLatin1Char('.'))) name.chop(1);
    return name;
}

void frmMain::RecordStep(const QString& stepName) {
    // The Undo and Redo entries are refreshed only when Record reports that a step was kept.
    if (undo_.Record(workspace_.data, S(stepName))) UpdateUndoEntries();
}

void frmMain::UndoRedo(bool undo) {
    // A failed undo or redo changes nothing; otherwise the grid is redrawn and listeners are told
    // the data were replaced.
    if (!(undo ? undo_.Undo(workspace_.data) : undo_.Redo(workspace_.data))) return;
    ShowListByData();
    emit dataReplaced();
    UpdateUndoEntries();
}

void frmMain::UpdateUndoEntries() {
    const struct {
        const char* command;
        int text;
        bool possible;
        std::string name;
    } entries[] = {{kUndoCommand, kUndoText, undo_.CanUndo(), undo_.UndoName()},
                   {kRedoCommand, kRedoText, undo_.CanRedo(), undo_.RedoName()}};
    for (const auto& e : entries) {
        QAction* action = Action(QString::fromLatin1(e.command));
        if (!action) continue;
        action->setText(UndoEntryText(LangQText(texts_, e.text), Q(e.name)));
        // Enabled only when the history allows the step and the command is registered.
        action->setEnabled(e.possible && HasCommand(QString::fromLatin1(e.command)));
    }
}

QAction* frmMain::Action(const QString& name) const {
    const auto it = actions_.find(name);
    // Menu entries are checked first, then tool buttons, then the two View toggles; the tool keys
    // carry a T prefix, so they never clash with menu names. An unknown name gives null.
    if (it != actions_.end()) return it->second;
    const auto tool = toolActions_.find(name);
    if (tool != toolActions_.end()) return tool->second;
    if (name == QLatin1String("MnuViewToolBar")) return MnuViewToolBar_;
    if (name == QLatin1String("MnuViewStatusBar")) return MnuViewStatusBar_;
    return nullptr;
}

void frmMain::SetTestMarkerFound(bool found) {
    Action(QStringLiteral("MnuHelpAutoTest"))->setVisible(found);
}

void frmMain::UpdateCommandStates() {
    // This blanket pass enables every entry that has a command. UpdateMoveEntries and
    // UpdateUndoEntries must run after it, because they narrow the move and undo entries it has
    // just enabled.
    for (const auto& [name, action] : actions_) action->setEnabled(HasCommand(name));
    UpdateMoveEntries();
    for (const auto& [key, action] : toolActions_) action->setEnabled(HasCommand(toolCommands_[key]));
    // Stops before the tree part when the tree does not exist yet.
    if (!tvTreeView_) return;
    for (int i = 0; i < tvTreeView_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tvTreeView_->topLevelItem(i);
        for (int c = 0; c < root->childCount(); ++c) {
            QTreeWidgetItem* item = root->child(c);
            const QString command = TreeNodeCommand(item->data(0, Qt::UserRole).toString());
            // Nodes without a command (N1) stay enabled.
            const bool enabled = command.isEmpty() || HasCommand(command);
            item->setFlags(enabled ? (item->flags() | Qt::ItemIsEnabled)
                                   : (item->flags() & ~Qt::ItemIsEnabled));
        }
    }
    UpdateUndoEntries();
}

// --- Services -----------------------------------------------------------------

FileChooser& frmMain::fileChooser() {
    return *files_;
}

QTableView* frmMain::gridView() const {
    return grid_;
}

void frmMain::SetPrompter(Prompter* prompter) {
    relay_.setTarget(prompter ? prompter : messageBoxes_.get());
}

void frmMain::SetFileChooser(FileChooser* chooser) {
    files_ = chooser ? chooser : fileDialogs_.get();
}

bool frmMain::FileCommand(int which, const std::string& path) {
    // path is used only by kOpen; an empty path asks for a file.
    const UserIo userIo = io();
    CommandOutcome outcome;
    switch (which) {
        case kNew:
            outcome = CommandNew(workspace_, userIo, *files_);
            break;
        case kOpen:
            outcome = path.empty() ? CommandOpen(workspace_, userIo, *files_)
                                   : CommandOpenFile(workspace_, userIo, *files_, path);
            break;
        case kSave:
            outcome = CommandSave(workspace_, userIo, *files_);
            break;
        case kSaveAs:
            outcome = CommandSaveAs(workspace_, userIo, *files_);
            break;
        case kInitialise:
            outcome = CommandInitialise(workspace_, userIo, *files_);
            break;
        default:
            return false;
    }
    // New data empty the grid's clipboard too.
    if (outcome.done && (which == kNew || which == kInitialise)) grid_->ClearClipboardFlag();
    // New and opened data start a history of their own; Initialise can be undone.
    if (outcome.done && (which == kNew || which == kOpen)) {
        undo_.Reset(workspace_.data);
        UpdateUndoEntries();
    }
    // Redrawing depends on outcome.redraw, not on done, so a command that partly changed things
    // still shows them.
    if (outcome.redraw) {
        ShowListByData();
        emit dataReplaced();
    }
    // Listeners hear the file name only after an open, save or save-as that succeeded.
    if (outcome.done && (which == kOpen || which == kSave || which == kSaveAs))
        emit dataFileNamed(Q(workspace_.DataFileName()));
    return outcome.done;
}

bool frmMain::OpenDataFile(const std::string& path) {
    return FileCommand(kOpen, path);
}

// Returns false when the user cancels; closeEvent then keeps the window open.
bool frmMain::AskSaveModified() {
    const CommandOutcome outcome = OfferSaveModified(workspace_, io(), *files_);
    if (outcome.redraw) ShowListByData();
    return outcome.done;
}

// Does what a successful New does: clears the clipboard flag, starts a fresh history and redraws.
void frmMain::AfterNewData() {
    grid_->ClearClipboardFlag();
    undo_.Reset(workspace_.data);
    UpdateUndoEntries();
    ShowListByData();
    emit dataReplaced();
}

void frmMain::EditSelectedChannels() {
    const std::vector<int> channels = grid_->SelectedChannels();
    // With no selection the dialog is not shown; if it is cancelled, nothing is redrawn or
    // recorded.
    if (channels.empty()) return;
    FrmBatchEdit dialog(workspace_.data, channels, io(),
                        ChannelEditorSetupFor(workspace_.data, startup_.setting.Show2Tone != 0), this);
    if (dialog.exec() != QDialog::Accepted) return;
    ShowListByData();
    RecordStep(ChannelsStepName(kEditChannelText, kEditChannelsText, dialog.Result().changed));
}

QString frmMain::ChannelsStepName(int oneText, int manyText, const std::vector<int>& channels) const {
    // For example, channel 7 alone gives "<one-text> 7", while three channels give the many-text
    // with its %1 replaced by 3; an empty list also takes the many-text, with 0.
    if (channels.size() == 1)
        return LangQText(texts_, oneText) + QLatin1Char(' ') + QString::number(channels.front());
    return LangQText(texts_, manyText).arg(channels.size());
}

void frmMain::DeleteSelectedChannels() {
    const BatchResult result = DeleteChannels(workspace_.data, grid_->SelectedChannels());
    ShowListByData();
    RecordStep(ChannelsStepName(kDeleteChannelText, kDeleteChannelsText, result.changed));
    // Channels that could not be deleted are reported after the redraw, so the list already shows
    // what did change.
    if (!result.refused.empty()) relay_.message(S(RefusalMessage(result.refused, texts_)));
}

void frmMain::MoveSelectedChannels(int step) {
    const std::vector<int> moved = MoveChannels(workspace_.data, grid_->SelectedChannels(), step);
    if (moved.empty()) return;
    ShowListByData();
    // The moved channels are selected again, so pressing Alt+Up repeatedly keeps moving the same
    // rows.
    grid_->SelectChannels(moved);
}

// Move Up and Move Down are offered only where they can act: not on the
// first or the last memory channel, nor on VFO and TRF rows.
void frmMain::UpdateMoveEntries() {
    // Returns early when the grid does not exist yet.
    if (!grid_) return;
    const std::vector<int> selected = grid_->SelectedChannels();
    for (const auto& [name, step] : {std::pair{"mnuEditMoveUp", -1}, std::pair{"mnuEditMoveDown", +1}}) {
        QAction* action = Action(QString::fromLatin1(name));
        if (action) action->setEnabled(HasCommand(action->objectName()) && CanMoveChannels(selected, step));
    }
}

void frmMain::MnuModelInfo_Click() {
    FrmModel dialog(
        workspace_, io(), [this] { AfterNewData(); }, this);
    dialog.exec();
}

void frmMain::MnuSetLanguage_Click() {
    FrmLanguage dialog(
        texts_,
        [this] {
            // Qt's own translations switch to the new language before the window reloads its
            // texts.
            UseQtTranslations(texts_.LangIndex());
            Form_ReLoad();
        },
        this);
    dialog.exec();
}

void frmMain::MnuHelpAbout_Click() {
    frmAbout about(texts_, this);
    about.exec();
}

void frmMain::MnuHelpContents_Click() {
    // A guide of another language is replaced by one of the language now in use.
    if (helpWindow_ && helpWindow_->property("langIndex").toInt() != texts_.LangIndex()) {
        helpWindow_->close();
        helpWindow_ = nullptr;
    }
    if (!helpWindow_) {
        auto* help = new FrmHelp(texts_, HelpFolders(QString::fromStdString(texts_.AppFolder())), this);
        // The guide deletes itself when closed.
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->setProperty("langIndex", texts_.LangIndex());
        helpWindow_ = help;
    }
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

// --- Splitter ------------------------------------------------------------------

void frmMain::BeginSplitterDrag() {
    splitterMoving_ = true;
    // While dragging, the tree may grow to half the splitter's width, but never below its own
    // minimum.
    tvTreeView_->setMaximumWidth(std::max(tvTreeView_->minimumWidth(), imgSplitter_->width() / 2));
}

void frmMain::EndSplitterDrag() {
    // With opaque resize off, the grid is laid out once, here, when the drag ends.
    tvTreeView_->setMaximumWidth(QWIDGETSIZE_MAX);
    splitterMoving_ = false;
    LayoutGrid();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridPane_ && event->type() == QEvent::Resize) {
        LayoutGrid();
    } else if (watched == tvTreeView_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter on the current item acts like a click and is consumed; every other event
        // goes to the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && tvTreeView_->currentItem()) {
            NodeClick(tvTreeView_->currentItem()->data(0, Qt::UserRole).toString());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Closing ------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent* event) {
    // Once the window is unloaded, later close events skip the save question.
    if (!unloaded_) {
        // Unsaved edits are offered for saving before they go with the window.
        if (!AskSaveModified()) {
            event->ignore();
            return;
        }
        Form_Unload();
    }
    QMainWindow::closeEvent(event);
}

void frmMain::Form_Unload() {
    // Runs only once, whether reached from closeEvent or another path.
    if (unloaded_) return;
    unloaded_ = true;
    // Other windows go with the main window, the last opened first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it != this && (*it)->isVisible()) (*it)->close();
    // A minimized window's geometry is not stored.
    if (!isMinimized()) SavePlacement();
    // Settings are written to the settings folder, or to the application folder when none was
    // given.
    RunExit(startup_.settingsFolder.empty() ? texts_.AppFolder() : startup_.settingsFolder, startup_.setting);
}

}  // namespace zephil
