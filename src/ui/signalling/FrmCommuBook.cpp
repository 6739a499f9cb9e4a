// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/signalling/FrmCommuBook.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <filesystem>

#include "base/Prompter.h"
#include "base/TextUtil.h"
#include "base/Texts.h"
#include "base/Twips.h"
#include "datafile/FileCommands.h"
#include "ui/common/Dialogs.h"
#include "ui/common/GridLook.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

constexpr int kTextCaption = 1800;
constexpr int kTextName = 1801;
constexpr int kTextImport = 1802;
constexpr int kTextExport = 1803;
constexpr int kTextFileType = 1805;
constexpr int kTextCallId = 1806;
constexpr int kTextPosition = 3007;

enum Column { kColumnPosition, kColumnNumber, kColumnName, kColumns };
// Widths in twips, one per Column; the constructor widens a column whenever its heading needs more
// room.
constexpr int kColumnTwips[kColumns] = {500, 1000, 1500};
// Maximum lengths a user can type into the number and name boxes; setEditorData may raise them to
// fit text already stored.
constexpr int kNumberDigits = 5;
constexpr int kNameCharacters = 7;
// Twice the rows the book once showed: a quarter of the book at a glance.
constexpr int kRowsShown = 32;

const QColor kHeadingColour(0, 0, 155);
const QColor kPositionColour(0, 0, 255);

// The number column accepts digits only; the name column, and any other column passed in, accepts
// upper-case letters, digits and space, with upperCase set.
KeyAlphabet EditorAlphabet(int column) {
    if (column == kColumnNumber) return DigitsAlphabet();
    KeyAlphabet a;
    a.allowed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    a.upperCase = true;
    return a;
}

}  // namespace

// The working copy as the grid shows it: one row per entry; the position
// takes no input.
class BookModel : public QAbstractTableModel {
public:
    // The model keeps a reference to the dialog's working copy, so every committed edit lands
    // there directly and the caller's book is untouched until OK.
    BookModel(CommuBook& book, const Texts& texts, QObject* parent)
        : QAbstractTableModel(parent),
          book_(book),
          headings_{LangQText(texts, kTextPosition), LangQText(texts, kTextCallId, "Call ID"),
                    LangQText(texts, kTextName)} {}

    // A flat table: a valid parent has no children, and there is one row per book entry.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(kCommuBookEntries);
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const BookEntry& e = book_[static_cast<std::size_t>(index.row())];
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                switch (index.column()) {
                    case kColumnPosition:
                        // The position is the row index counted from 0, so the first row shows
                        // "0".
                        return QString::number(index.row());
                    case kColumnNumber:
                        // Stored text is shown only up to its first NUL byte.
                        return ByteText(CutAtNul(e.Number.str()));
                    // The default case covers the name column.
                    default:
                        return ByteText(CutAtNul(e.BookName.str()));
                }
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            case Qt::ForegroundRole:
                return index.column() == kColumnPosition ? QVariant(kPositionColour) : QVariant();
            case Qt::BackgroundRole:
                // The position takes no input and looks it, as a heading does.
                return index.column() == kColumnPosition
                           ? QVariant(QApplication::palette().brush(QPalette::Window))
                           : QVariant();
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Only horizontal headings exist, because the vertical header is hidden in the
        // constructor.
        if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
        if (role == Qt::DisplayRole) return headings_[section];
        if (role == Qt::ForegroundRole) return kHeadingColour;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Because the position cell is not editable, the CurrentChanged trigger opens no box
        // there.
        return index.column() == kColumnPosition ? base : base | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // The position column is refused, and so is any role other than EditRole.
        if (role != Qt::EditRole || !index.isValid() || index.column() == kColumnPosition) return false;
        BookEntry& e = book_[static_cast<std::size_t>(index.row())];
        const std::string text = TextBytes(value.toString());
        if (index.column() == kColumnNumber)
            StoreBookNumber(e, text);
        else
            StoreBookName(e, text);
        // The whole row is reported as changed rather than just the edited cell.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumns - 1));
        return true;
    }

    // The whole copy drawn again.
    void ShowAll() { emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1)); }
    QString Heading(int column) const { return headings_[column]; }

private:
    CommuBook& book_;
    QString headings_[kColumns];
};

// The box "Text1" over a number or name cell, with the key filter of its
// column. Enter commits and moves on to the next cell that takes input.
class BookCellEditor : public QStyledItemDelegate {
public:
    // moveOn is called when Enter is pressed in an open box.
    BookCellEditor(QObject* parent, std::function<void()> moveOn)
        : QStyledItemDelegate(parent), moveOn_(std::move(moveOn)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("Text1"));
        box->setAlignment(Qt::AlignCenter);
        InstallKeyFilter(box, EditorAlphabet(index.column()));
        // The box is remembered so that Close and the dialog's Editor() can reach it; open_ is
        // mutable because createEditor is const.
        open_ = box;
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QLineEdit*>(editor);
        // What the program puts in the box is never cut: a name read from a
        // radio or a file may use all seven characters.
        const QString text = index.data(Qt::EditRole).toString();
        // Worked example: a stored number of 6 characters gets a max length of 6, not 5, so
        // setText keeps all of it.
        const int limit = index.column() == kColumnNumber ? kNumberDigits : kNameCharacters;
        box->setMaxLength(std::max(limit, static_cast<int>(text.size())));
        box->setText(text);
        box->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }
    // open_ is cleared only when the box being destroyed is the one it tracks.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == open_) open_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    QLineEdit* Open() const { return open_; }
    // The open box committed and closed; drop: closed without committing.
    void Close(bool commit) {
        if (!open_) return;
        QLineEdit* editor = open_;
        if (commit) emit commitData(editor);
        emit closeEditor(editor, NoHint);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Enter is taken before the base filter sees it. Moving the current cell makes the view
        // commit and close the old box, and the CurrentChanged trigger then opens the next one.
        if (qobject_cast<QLineEdit*>(watched) && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                moveOn_();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    std::function<void()> moveOn_;
    // Being a QPointer, open_ becomes null by itself if the box is deleted by another path.
    mutable QPointer<QLineEdit> open_;
};

FrmCommuBook::FrmCommuBook(CommuBook& book, const Texts& texts, Prompter& prompter, FileChooser& files,
                           std::string& fileName, QWidget* parent)
    : QDialog(parent), book_(book), texts_(texts), prompter_(prompter), files_(files), fileName_(fileName) {
    setObjectName(QStringLiteral("FrmCommuBook"));
    setWindowTitle(LangQText(texts, kTextCaption));
    // The copy is taken before the model is built, so the first paint shows the book's entries.
    GetBookData();

    model_ = new BookModel(work_, texts, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setModel(model_);
    editors_ = new BookCellEditor(this, [this] { MoveOn(); });
    grid_->setItemDelegate(editors_);
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With CurrentChanged, entering an editable cell opens its box straight away.
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setTabKeyNavigation(true);
    QHeaderView* header = grid_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    int width = 0;
    for (int c = 0; c < kColumns; ++c) {
        // Each column is as wide as the larger of its twips width and its heading width plus 12
        // pixels.
        const int pixels = std::max(TwipsToPixels(kColumnTwips[c]),
                                    header->fontMetrics().horizontalAdvance(model_->Heading(c)) + 12);
        grid_->setColumnWidth(c, pixels);
        width += pixels;
    }
    ApplyGridRowHeight(grid_);
    const int rowHeight = GridRowHeight(grid_);
    // Width is the sum of the columns plus the vertical scroll bar and both frame edges; height is
    // the header plus kRowsShown rows plus both frame edges.
    grid_->setFixedSize(width + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth(),
                        header->sizeHint().height() + kRowsShown * rowHeight + 2 * grid_->frameWidth());
    // Enter on the position column (no box there) moves on, never to OK.
    KeepEnterInGrid(grid_, [this] { MoveOn(); });

    auto* input = new QPushButton(LangQText(texts, kTextImport), this);
    input->setObjectName(QStringLiteral("CommandInput"));
    // Without autoDefault, Enter does not press the file buttons.
    input->setAutoDefault(false);
    connect(input, &QPushButton::clicked, this, &FrmCommuBook::CommandInput_Click);
    auto* output = new QPushButton(LangQText(texts, kTextExport), this);
    output->setObjectName(QStringLiteral("CommandOutput"));
    output->setAutoDefault(false);
    connect(output, &QPushButton::clicked, this, &FrmCommuBook::CommandOutput_Click);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    SetOKCancelCaptions(this, texts);
    auto* files_row = new QHBoxLayout;
    files_row->addWidget(input);
    files_row->addWidget(output);
    files_row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(files_row);
    layout->addLayout(buttons.layout);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

FrmCommuBook::~FrmCommuBook() = default;

QLineEdit* FrmCommuBook::Editor() const {
    return editors_->Open();
}

void FrmCommuBook::GetBookData() {
    // The whole book is copied in; SetBookData copies it back only from accept, so Cancel leaves
    // the caller's book unchanged.
    work_ = book_;
}

void FrmCommuBook::SetBookData() {
    book_ = work_;
}

void FrmCommuBook::ShowBookData() {
    model_->ShowAll();
}

// Worked example: number column moves to name on the same row, and name moves to number on the
// next row, wrapping from the last row to row 0. With no current cell, the row counts as 0 and the
// column as -1, so the move goes to row 0, position column.
void FrmCommuBook::MoveOn() {
    const QModelIndex at = grid_->currentIndex();
    const int row = std::max(at.row(), 0);
    const bool lastColumn = at.column() >= kColumnName;
    const int next = lastColumn ? (row + 1) % model_->rowCount() : row;
    grid_->setCurrentIndex(model_->index(next, lastColumn ? kColumnNumber : at.column() + 1));
}

void FrmCommuBook::CommitEdit() {
    editors_->Close(true);
}

void FrmCommuBook::StopEditing() {
    editors_->Close(false);
}

std::string FrmCommuBook::BookFileFilter() const {
    // The filter string is the localized type name followed by "(*.cb)|*.cb".
    return S(LangQText(texts_, kTextFileType, "Contact Book")) + " (*.cb)|*.cb";
}

bool FrmCommuBook::FreLoadBookFile() {
    // The file is read into a separate copy, so a failed read leaves the working copy and any open
    // box as they were, and an error message is shown.
    CommuBook read = work_;
    if (!LoadCommuBookFile(fileName_, read)) {
        prompter_.message(texts_.BiText(BiTextId::FileError), Icon::Critical);
        return false;
    }
    // A pending edit belongs to the book that is replaced.
    StopEditing();
    work_ = read;
    ShowBookData();
    return true;
}

bool FrmCommuBook::FreSaveBookFile() {
    // The pending edit is committed first so that it is in the file; CheckSaveTarget may still
    // cancel the save.
    CommitEdit();
    if (!CheckSaveTarget(fileName_, UserIo{prompter_, texts_})) return false;
    if (!SaveCommuBookFile(fileName_, work_)) {
        prompter_.message(texts_.BiText(BiTextId::FileError), Icon::Critical);
        return false;
    }
    return true;
}

void FrmCommuBook::CommandInput_Click() {
    const auto path = files_.ChooseOpenFile(fileName_, BookFileFilter());
    if (!path) return;
    // The chosen path is stored before loading, and it stays stored even if the load fails.
    fileName_ = *path;
    FreLoadBookFile();
}

void FrmCommuBook::CommandOutput_Click() {
    const auto path = files_.ChooseSaveFile(fileName_, BookFileFilter());
    if (!path) return;
    fileName_ = *path;
    std::error_code ec;
    // The program asks here only when the chooser did not confirm the overwrite itself. An error
    // while checking makes exists return false, so no question is asked. The question is the
    // quoted file name followed by the overwrite text.
    if (!files_.ConfirmsOverwrite() && std::filesystem::exists(std::filesystem::path(*path), ec)) {
        const std::string question = "\"" + std::filesystem::path(*path).filename().string() + "\"" +
                                     texts_.BiText(BiTextId::OverwriteQuestion);
        if (prompter_.ask(question, Buttons::OkCancel, Icon::Question) != Answer::Ok) return;
    }
    // The path is stored first, so a refused overwrite still leaves it as the current file name.
    FreSaveBookFile();
}

void FrmCommuBook::accept() {
    // Committing before the copy-back keeps text still in an open box; reject skips both steps.
    CommitEdit();
    SetBookData();
    QDialog::accept();
}

}  // namespace zephil
