#include "ui/signalling/FrmCommuBook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "base/Prompter.h"
#include "base/TextUtil.h"
#include "base/Texts.h"
#include "base/Twips.h"
#include "datafile/FileCommands.h"
#include "ui/common/Dialogs.h"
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
constexpr int kColumnTwips[kColumns] = {500, 1000, 1500};
constexpr int kNumberDigits = 5;
constexpr int kNameCharacters = 7;
constexpr int kRowsShown = 16;

const QString kWidest[kColumns] = {QStringLiteral("888"), QStringLiteral("88888"), QStringLiteral("MMMMMMM")};
const QColor kHeadingColour(0, 0, 155);
const QColor kPositionColour(0, 0, 255);

KeyAlphabet EditorAlphabet(int column) {
    if (column == kColumnNumber) return DigitsAlphabet();
    KeyAlphabet a;
    a.allowed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    a.upperCase = true;
    return a;
}

QTableWidgetItem* NewCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

FrmCommuBook::FrmCommuBook(CommuBook& book, const Texts& texts, Prompter& prompter, FileChooser& files,
                           std::string& fileName, QWidget* parent)
    : QDialog(parent), book_(book), texts_(texts), prompter_(prompter), files_(files), fileName_(fileName) {
    setObjectName(QStringLiteral("FrmCommuBook"));
    setWindowTitle(LangQText(texts, kTextCaption));

    grid_ = new QTableWidget(static_cast<int>(kCommuBookEntries), kColumns, this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const QString headings[kColumns] = {LangQText(texts, kTextPosition),
                                        LangQText(texts, kTextCallId, "Call ID"),
                                        LangQText(texts, kTextName)};
    int width = 0;
    for (int c = 0; c < kColumns; ++c) {
        auto* heading = new QTableWidgetItem(headings[c]);
        heading->setForeground(kHeadingColour);
        grid_->setHorizontalHeaderItem(c, heading);
        const int pixels =
            std::max(TwipsToPixels(kColumnTwips[c]),
                     grid_->horizontalHeader()->fontMetrics().horizontalAdvance(headings[c]) + 12);
        grid_->setColumnWidth(c, pixels);
        width += pixels;
    }
    for (int r = 0; r < grid_->rowCount(); ++r) {
        QTableWidgetItem* position = NewCell(QString::number(r));
        position->setForeground(kPositionColour);
        grid_->setItem(r, kColumnPosition, position);
        grid_->setItem(r, kColumnNumber, NewCell(QString()));
        grid_->setItem(r, kColumnName, NewCell(QString()));
    }
    grid_->setFixedSize(width + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth(),
                        grid_->horizontalHeader()->sizeHint().height() + kRowsShown * grid_->rowHeight(0) +
                            2 * grid_->frameWidth());

    editor_ = new QLineEdit(grid_->viewport());
    editor_->setObjectName(QStringLiteral("Text1"));
    editor_->setAlignment(Qt::AlignCenter);
    editor_->hide();

    auto* input = new QPushButton(LangQText(texts, kTextImport), this);
    input->setObjectName(QStringLiteral("CommandInput"));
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
    layout->setSizeConstraint(QLayout::SetFixedSize);

    GetBookData();
    ShowBookData();
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { EnterCell(row, column); });
    connect(grid_, &QTableWidget::cellClicked, this, &FrmCommuBook::EnterCell);
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceEditor(); });
    InstallEnterMovesOn(this);
}

FrmCommuBook::~FrmCommuBook() = default;

void FrmCommuBook::GetBookData() {
    work_ = book_;
}

void FrmCommuBook::SetBookData() {
    book_ = work_;
}

void FrmCommuBook::ShowBookData() {
    for (int r = 0; r < grid_->rowCount(); ++r) ShowRow(r);
}

void FrmCommuBook::ShowRow(int row) {
    const BookEntry& e = work_[static_cast<std::size_t>(row)];
    grid_->item(row, kColumnNumber)->setText(ByteText(CutAtNul(e.Number.str())));
    grid_->item(row, kColumnName)->setText(ByteText(CutAtNul(e.BookName.str())));
}

void FrmCommuBook::EnterCell(int row, int column) {
    if (row == editRow_ && column == editColumn_) return;
    CommitEdit();
    editRow_ = row;
    editColumn_ = column;
    if (row < 0 || (column != kColumnNumber && column != kColumnName)) {
        HideEditor();
        return;
    }
    delete editorFilter_;
    editorFilter_ = InstallKeyFilter(editor_, EditorAlphabet(column));
    // What the program puts in the box is never cut: a name read from a
    // radio or a file may use all seven characters.
    const QString text = grid_->item(row, column)->text();
    const int limit = column == kColumnNumber ? kNumberDigits : kNameCharacters;
    editor_->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    editor_->setText(text);
    PlaceEditor();
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
}

void FrmCommuBook::PlaceEditor() {
    if (editRow_ < 0 || editColumn_ < kColumnNumber) return;
    editor_->setGeometry(grid_->visualItemRect(grid_->item(editRow_, editColumn_)));
}

void FrmCommuBook::CommitEdit() {
    if (editRow_ < 0 || (editColumn_ != kColumnNumber && editColumn_ != kColumnName)) return;
    BookEntry& e = work_[static_cast<std::size_t>(editRow_)];
    const std::string text = TextBytes(editor_->text());
    if (editColumn_ == kColumnNumber)
        StoreBookNumber(e, text);
    else
        StoreBookName(e, text);
    ShowRow(editRow_);
}

void FrmCommuBook::HideEditor() {
    // A focused box that is hidden hands the focus on as Tab would, and the
    // grid would take that as a move to its next cell.
    if (editor_->hasFocus()) grid_->setFocus(Qt::OtherFocusReason);
    editor_->hide();
}

void FrmCommuBook::StopEditing() {
    HideEditor();
    editRow_ = -1;
    editColumn_ = -1;
}

std::string FrmCommuBook::BookFileFilter() const {
    return S(LangQText(texts_, kTextFileType, "Contact Book")) + " (*.cb)|*.cb";
}

bool FrmCommuBook::FreLoadBookFile() {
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
    CommitEdit();
    if (!SaveCommuBookFile(fileName_, work_)) {
        prompter_.message(texts_.BiText(BiTextId::FileError), Icon::Critical);
        return false;
    }
    return true;
}

void FrmCommuBook::CommandInput_Click() {
    const auto path = files_.ChooseOpenFile(fileName_, BookFileFilter());
    if (!path) return;
    fileName_ = *path;
    FreLoadBookFile();
}

void FrmCommuBook::CommandOutput_Click() {
    const auto path = files_.ChooseSaveFile(fileName_, BookFileFilter());
    if (!path) return;
    fileName_ = *path;
    std::error_code ec;
    if (!files_.ConfirmsOverwrite() && std::filesystem::exists(std::filesystem::path(*path), ec)) {
        const std::string question = "\"" + std::filesystem::path(*path).filename().string() + "\"" +
                                     texts_.BiText(BiTextId::OverwriteQuestion);
        if (prompter_.ask(question, Buttons::OkCancel, Icon::Question) != Answer::Ok) return;
    }
    FreSaveBookFile();
}

void FrmCommuBook::accept() {
    CommitEdit();
    SetBookData();
    QDialog::accept();
}

}  // namespace zephil
