// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/ChannelListCommands.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "datafile/ChannelBatch.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileRecords.h"
#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "exchange/ChannelCsv.h"
#include "image/ChannelTexts.h"
#include "text/FileIo.h"
#include "ui/app/ChannelListPrint.h"
#include "ui/app/FrmImportChannels.h"
#include "ui/app/MainWindow.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"
#include "ui/editors/ChannelGrid.h"
#include "ui/editors/FrmSortChannels.h"

namespace zephil {

namespace {

constexpr int kTextCsvFile = 7328;
constexpr int kTextRecentGone = 7329;
constexpr int kTextNothingToImport = 7330;
constexpr int kTextFind = 7331;
constexpr int kTextNotFound = 7332;
constexpr int kTextPrevious = 7345;
constexpr int kTextNext = 7346;
constexpr int kTextClose = 7347;
constexpr int kTextWrittenAsStored = 7348;

// Upper bound of the recent list; NoteRecentFile trims to it, which keeps the menu accelerators &1
// to &8 single digits.
constexpr int kRecentFileCount = 8;
// A channel list is a few kilobytes; a file far beyond is not one.
constexpr qint64 kCsvSizeLimit = 16 * 1024 * 1024;

const QString kImportCommand = QStringLiteral("mnuFileImportCsv");
const QString kSettingsName = QStringLiteral("ANV_ZEPHIL");
const QString kRecentKey = QStringLiteral("Settings/RecentFiles");

// Decides by suffix only, ignoring case: "List.CSV" and "notes.txt" are imported as channels,
// while "radio.dat" is opened as a data file.
bool IsCsvFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("tsv") || suffix == QLatin1String("txt");
}

std::string CsvFileFilter(const Texts& texts) {
    return texts.LangText(kTextCsvFile) + " (*.csv)|*.csv";
}

}  // namespace

ChannelListCommands::ChannelListCommands(frmMain& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("channelLists"));
    // Registered under a name so that ImportChannelsFrom can run this same command through
    // RunCommand.
    main_.SetCommand(kImportCommand, [this] { ImportChannels(); });
    main_.SetCommand(QStringLiteral("mnuFileExportCsv"), [this] { ExportChannels(); });
    main_.SetCommand(QStringLiteral("mnuEditSort"), [this] { SortChannelsCommand(); });
    ChannelGrid* grid = main_.grid();
    main_.SetCommand(QStringLiteral("mnuEditCut"), [grid] { grid->CutSelection(); });
    main_.SetCommand(QStringLiteral("mnuEditCopy"), [grid] { grid->CopySelection(); });
    main_.SetCommand(QStringLiteral("mnuEditPaste"), [grid] { grid->PasteAtCurrent(); });
    main_.SetCommand(QStringLiteral("mnuEditFind"), [this] { ShowFindBar(); });
    main_.SetCommand(QStringLiteral("mnuEditFindNext"), [this] { FindNext(true); });
    main_.SetCommand(QStringLiteral("mnuEditFindPrevious"), [this] { FindNext(false); });

    // The grid keeps its own keys; the menu shows them.
    const struct {
        const char* name;
        QKeySequence key;
    } keys[] = {{"mnuEditCut", QKeySequence(Qt::CTRL | Qt::Key_X)},
                {"mnuEditCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
                {"mnuEditPaste", QKeySequence(Qt::CTRL | Qt::Key_V)}};
    // Each clipboard action gets its key in widget context and is added to the grid, so Ctrl+X,
    // Ctrl+C and Ctrl+V fire only while the grid has focus.
    for (const auto& k : keys) {
        QAction* action = main_.Action(QString::fromLatin1(k.name));
        action->setShortcut(k.key);
        action->setShortcutContext(Qt::WidgetShortcut);
        grid->addAction(action);
    }

    // Null when the window has no such menu; RebuildRecentMenu then does nothing.
    recent_ = main_.findChild<QMenu*>(QStringLiteral("mnuFileRecent"));
    RebuildRecentMenu();
    // Each data file name the window announces goes to the top of the recent list.
    connect(&main_, &frmMain::dataFileNamed, this, &ChannelListCommands::NoteRecentFile);

    BuildFindBar();

    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A fresh menu on every right-click, so it shows the actions' current enabled state;
    // WA_DeleteOnClose frees it once it is dismissed.
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        QMenu* menu = BuildGridMenu(grid);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(grid->viewport()->mapToGlobal(at));
    });

    // Drops are taken on the whole window; eventFilter handles drag and drop for it.
    main_.setAcceptDrops(true);
    main_.installEventFilter(this);
}

// --- Import and export ------------------------------------------------------

void ChannelListCommands::ImportChannelsFrom(const QString& path) {
    // The path is parked for ImportChannels, which runs inside RunCommand so the import is one
    // undo step; clearing it afterwards makes the next menu import ask for a file again.
    pendingImport_ = path;
    main_.RunCommand(kImportCommand);
    pendingImport_.clear();
}

void ChannelListCommands::ImportChannels() {
    const UserIo io = main_.io();
    std::string path = S(pendingImport_);
    // Empty means the command came from the menu: the user chooses a file, and cancelling ends
    // here.
    if (path.empty()) {
        const auto chosen = main_.fileChooser().ChooseOpenFile({}, CsvFileFilter(io.texts));
        if (!chosen) return;
        path = *chosen;
    }
    const QFileInfo info(Q(path));
    // A file over the limit is reported as a file error without being read.
    const auto bytes = info.size() <= kCsvSizeLimit ? ReadWholeFile(path) : std::nullopt;
    if (!bytes) {
        io.prompter.message(io.texts.BiText(BiTextId::FileError));
        return;
    }
    RadioData& data = main_.workspace().data;
    FrmImportChannels dialog(*bytes, data, io.texts, &main_);
    // Nothing usable plus an error: the message names the file and the parser's error, and the
    // dialog is never shown.
    if (dialog.Result().rows.empty() && !dialog.Result().error.empty()) {
        io.prompter.message(
            S(LangQText(io.texts, kTextNothingToImport).arg(info.fileName(), Q(dialog.Result().error))));
        return;
    }
    const int answer = importRunner_ ? importRunner_(dialog) : dialog.exec();
    // Cancelling, or accepting without placed channels, leaves the data untouched.
    if (answer != QDialog::Accepted || !dialog.Result().placed) return;
    // The band set the preview switched to comes with the channels: one step.
    if (dialog.BandSet() != data.identity.BandIndex) SelectBandSet(data.identity, dialog.BandSet());
    // The whole channel list is replaced by the dialog's placement before the grid is redrawn from
    // the data.
    data.channels = dialog.Placed().channels;
    main_.ShowListByData();
}

void ChannelListCommands::ExportChannels() {
    const UserIo io = main_.io();
    FileChooser& files = main_.fileChooser();
    std::string preset = PdfNameFor(main_.workspace().DataFileName());
    // PdfNameFor always ends in ".pdf", so the last four characters can be swapped: "club.dat"
    // gives "club.pdf" and then "club.csv".
    preset.replace(preset.size() - 4, 4, ".csv");
    const auto path = files.ChooseSaveFile(preset, CsvFileFilter(io.texts));
    if (!path) return;
    if (!files.ConfirmsOverwrite() && QFileInfo::exists(Q(*path))) {
        const std::string question =
            "\"" + S(QFileInfo(Q(*path)).fileName()) + "\"" + io.texts.BiText(BiTextId::OverwriteQuestion);
        if (io.prompter.ask(question, Buttons::OkCancel, Icon::Question) != Answer::Ok) return;
    }
    const CsvExport csv = ExportChannelCsv(main_.workspace().data.channels);
    // On a failed write the warnings are not shown.
    if (!WriteFileAtomic(*path, csv.text)) {
        io.prompter.message(io.texts.BiText(BiTextId::FileError));
        return;
    }
    // Warnings do not stop the export: the file is already written, and the message lists each
    // warning under one heading line.
    if (!csv.warnings.empty()) {
        QStringList lines{LangQText(io.texts, kTextWrittenAsStored)};
        for (const std::string& w : csv.warnings) lines << Q(w);
        io.prompter.message(S(lines.join(QLatin1Char('\n'))));
    }
}

void ChannelListCommands::OpenAnyFile(const QString& path) {
    if (IsCsvFile(path))
        ImportChannelsFrom(path);
    else
        main_.OpenDataFile(S(path));
}

// --- Recent files ------------------------------------------------------------

QStringList ChannelListCommands::RecentFiles() const {
    // Read from QSettings on every call; this object caches nothing.
    return QSettings(kSettingsName, kSettingsName).value(kRecentKey).toStringList();
}

void ChannelListCommands::WriteRecentFiles(const QStringList& files) {
    QSettings(kSettingsName, kSettingsName).setValue(kRecentKey, files);
    RebuildRecentMenu();
}

void ChannelListCommands::NoteRecentFile(const QString& path) {
    // Absolute paths keep one entry per file however it was named: opening b with the list a, b, c
    // gives b, a, c, and a ninth name drops the oldest.
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    files.removeAll(full);
    files.prepend(full);
    while (files.size() > kRecentFileCount) files.removeLast();
    WriteRecentFiles(files);
}

void ChannelListCommands::OpenRecentFile(const QString& path) {
    // A vanished file leaves the list, and the menu rebuilt by WriteRecentFiles, before the
    // warning names it.
    if (!QFileInfo::exists(path)) {
        QStringList files = RecentFiles();
        files.removeAll(path);
        WriteRecentFiles(files);
        main_.io().prompter.message(S(LangQText(main_.texts(), kTextRecentGone).arg(path)), Icon::Warning);
        return;
    }
    main_.OpenDataFile(S(path));
}

void ChannelListCommands::RebuildRecentMenu() {
    if (!recent_) return;
    // Old entries and their connections go before the list is read again.
    recent_->clear();
    const QStringList files = RecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString shown = files[i];
        // Doubled so "R&D.dat" shows its ampersand instead of making D a mnemonic.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The leading "&1" to "&8" lets an entry be chosen by its digit.
        QAction* a = recent_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        a->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i + 1));
        // A copy per entry, captured by value, so each action opens its own path.
        const QString path = files[i];
        connect(a, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    // An empty list greys out the submenu.
    recent_->setEnabled(!files.isEmpty());
}

// --- Drag and drop -------------------------------------------------------------

bool ChannelListCommands::eventFilter(QObject* watched, QEvent* event) {
    // Escape closes the find bar and returns focus to the grid; Shift+Enter searches backward,
    // while plain Enter is left to returnPressed, which searches forward.
    if (watched == findBox_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            findBar_->hide();
            main_.grid()->setFocus();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ShiftModifier)) {
            FindNext(false);
            return true;
        }
    }
    if (watched != &main_) return QObject::eventFilter(watched, event);
    // Only the first URL of a drag counts, and only when it is a local file.
    const auto localFile = [](const QMimeData* mime) {
        if (!mime || !mime->hasUrls() || mime->urls().isEmpty()) return QString();
        const QUrl url = mime->urls().front();
        return url.isLocalFile() ? url.toLocalFile() : QString();
    };
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        // Any local file is accepted here; OpenAnyFile later decides whether to import it or open
        // it.
        if (!localFile(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = localFile(drop->mimeData());
        if (!path.isEmpty()) {
            drop->acceptProposedAction();
            // The questions come after the drop has ended, so the source is not held.
            QTimer::singleShot(0, this, [this, path] { OpenAnyFile(path); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- Find ------------------------------------------------------------------------

void ChannelListCommands::BuildFindBar() {
    findBar_ = new QToolBar(&main_);
    findBar_->setObjectName(QStringLiteral("tbFind"));
    findBar_->setMovable(false);
    findBar_->setFloatable(false);
    // Hidden from the toolbar context menu, so the bar appears only through the find command.
    findBar_->toggleViewAction()->setVisible(false);
    auto* label = new QLabel(LangQText(main_.texts(), kTextFind), findBar_);
    label->setProperty("tag", kTextFind);
    label->setObjectName(QStringLiteral("lblFind"));
    findBox_ = new QLineEdit(findBar_);
    findBox_->setObjectName(QStringLiteral("txtFind"));
    findBox_->setAccessibleName(label->text());
    findBox_->setMaximumWidth(240);
    findBox_->setClearButtonEnabled(true);
    label->setBuddy(findBox_);
    findBar_->addWidget(label);
    findBar_->addWidget(findBox_);
    const auto button = [this](const char* name, int text) {
        auto* b = new QToolButton(findBar_);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(LangQText(main_.texts(), text));
        b->setProperty("tag", text);
        findBar_->addWidget(b);
        return b;
    };
    connect(button("cmdFindPrevious", kTextPrevious), &QToolButton::clicked, this,
            [this] { FindNext(false); });
    connect(button("cmdFindNext", kTextNext), &QToolButton::clicked, this, [this] { FindNext(true); });
    findStatus_ = new QLabel(findBar_);
    findStatus_->setObjectName(QStringLiteral("lblFindStatus"));
    findBar_->addWidget(findStatus_);
    // An expanding spacer pushes the close button to the right end of the bar.
    auto* spacer = new QWidget(findBar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    findBar_->addWidget(spacer);
    connect(button("cmdFindClose", kTextClose), &QToolButton::clicked, this, [this] {
        findBar_->hide();
        main_.grid()->setFocus();
    });
    main_.addToolBar(Qt::BottomToolBarArea, findBar_);
    findBar_->hide();
    // Typing searches from the current row inclusive, so a row that still matches the longer text
    // stays selected.
    connect(findBox_, &QLineEdit::textEdited, this, [this] { FindNext(true, true); });
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { FindNext(true); });
    // Needed for Escape and Shift+Enter, handled in eventFilter.
    findBox_->installEventFilter(this);
}

void ChannelListCommands::ShowFindBar() {
    findBar_->show();
    findBox_->setFocus();
    findBox_->selectAll();
}

bool ChannelListCommands::FindNext(bool forward, bool includeCurrent) {
    const QString text = findBox_->text().trimmed();
    // Cleared first, so "not found" only ever reports the latest search.
    findStatus_->clear();
    if (text.isEmpty()) return false;
    ChannelGrid* grid = main_.grid();
    const ChannelGridModel* model = grid->gridModel();
    const int rows = kChannelGridRows;
    // A current channel below 1 counts as channel 1.
    const int current = std::max(grid->CurrentChannel(), 1);
    // Without includeCurrent the steps run 1 to rows, and the last step lands on the current row
    // again, so it is checked after every other row; with it, step 0 checks the current row first.
    for (int step = includeCurrent ? 0 : 1; step <= rows; ++step) {
        // Wraps both ways with channels numbered from 1: in a grid of 100 rows, one step forward
        // from 100 gives ((99+1)%100+100)%100+1 = 1, one step back from 1 gives
        // ((0-1)%100+100)%100+1 = 100; adding rows keeps C++'s negative remainder in range.
        const int n = ((current - 1 + (forward ? step : -step)) % rows + rows) % rows + 1;
        // Name, receive and transmit frequency are matched as the grid shows them, ignoring case;
        // the first row with a hit in any of them wins.
        for (const int column : {int(kColName), int(kColRxFreq), int(kColTxFreq)})
            if (model->CellText(n, column).contains(text, Qt::CaseInsensitive)) {
                grid->SelectChannels({n});
                return true;
            }
    }
    findStatus_->setText(LangQText(main_.texts(), kTextNotFound));
    return false;
}

// --- Sort and the grid's menu ------------------------------------------------------

void ChannelListCommands::SortChannelsCommand() {
    const std::vector<int> selected = main_.grid()->SelectedChannels();
    // The "selected only" choice is offered only when more than one channel is selected.
    FrmSortChannels dialog(selected.size() > 1, main_.texts(), &main_);
    const int answer = sortRunner_ ? sortRunner_(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) return;
    // An empty vector sorts the whole list.
    SortChannels(main_.workspace().data, dialog.SelectedOnly() ? selected : std::vector<int>{},
                 dialog.Order());
    main_.ShowListByData();
    if (dialog.SelectedOnly()) main_.grid()->SelectChannels(selected);
}

QMenu* ChannelListCommands::BuildGridMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("mnuGrid"));
    // Each row is one menu group; nullptr pads the shorter rows to four.
    const char* const groups[][4] = {{"mnuEditCH", "mnuEditSelected", nullptr, nullptr},
                                     {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditDelete"},
                                     {"mnuEditMoveUp", "mnuEditMoveDown", nullptr, nullptr},
                                     {"mnuEditUndo", "mnuEditRedo", nullptr, nullptr}};
    for (const auto& group : groups) {
        // A separator goes before every group except the first that added anything.
        if (!menu->isEmpty()) menu->addSeparator();
        for (const char* name : group)
            if (name)
                if (QAction* a = main_.Action(QString::fromLatin1(name))) menu->addAction(a);
    }
    return menu;
}

}  // namespace zephil
