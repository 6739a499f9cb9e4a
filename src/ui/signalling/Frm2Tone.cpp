// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/signalling/Frm2Tone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "base/Texts.h"
#include "base/Twips.h"
#include "radio/SignallingFixes.h"
#include "text/CodePage.h"
#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/GridLook.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/LabelledRows.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

constexpr int kTextCaption = 60051;
constexpr int kTextTabs[] = {60043, 60044};
constexpr int kTextCombo1Labels[] = {60045, 60046, 60047, 60048, 60307};
constexpr int kTextSequence = 60049;
constexpr int kTextResponse = 60050;
constexpr int kTextToneSuffix = 60056;
constexpr int kTextResponses[] = {60057, 60058, 60059};
constexpr int kTextSideTone = 60312;
constexpr int kTextGridHeadings[] = {60053, 60054, 60055, 60304};
constexpr int kTextOK = 60024;
constexpr int kTextCancel = 60025;

constexpr int kToneBoxLength = 6;
constexpr int kNameLength = 7;
// The OK check lets a tone box go down to 280 Hz; leaving a box to 288 Hz.
constexpr double kToneBoxOkMinHz = 280.0;
constexpr char kToneBoxFallback[] = "2000";
// A header divider of 0 stands for 1843 (the bytes 7, 51).
constexpr int kHeaderDividerDefault = 1843;

constexpr int kNumberColumnTwips = 500;
constexpr int kHeadingRowTwips = 500;

QString Option(const Texts& t, int n) {
    return Q(t.OptionText(n));
}

// "0.5" .. "10.0", "0" .. "2000", "0.0" .. "25.0".
QStringList Tenths(int first, int last) {
    QStringList out;
    for (int n = first; n <= last; ++n) out << Q(FormatNumber(n / 10.0, "#0.0"));
    return out;
}

// A list whose entry i stands for the value i + offset; a value outside the
// list shows entry fallback, which OK stores.
Naming OffsetNaming(const QStringList& entries, int offset, int fallback) {
    return {
        [entries, offset](int v) { return entries.value(v - offset); },
        [entries, offset](const QString& text) { return static_cast<int>(entries.indexOf(text)) + offset; },
        fallback};
}

// The value is in tenths of a hertz: 18435 shows "1843.5".
QString HzText(int tenths) {
    return Q(FormatNumber(tenths / 10.0, "#0.0"));
}

// A number as a plain text: "288", "321.7".
QString PlainNumber(double value) {
    // 'g' with twelve significant digits drops trailing zeros: 288.0 becomes "288", and 321.7
    // stays "321.7".
    return QString::number(value, 'g', 12);
}

// Text3: any printable character but "\" and "~".
KeyAlphabet NameEditorAlphabet() {
    // Characters 32 to 125: the loop stops before 126 ("~") and skips "\"; at most seven of them.
    KeyAlphabet a;
    for (char c = 32; c < 126; ++c)
        if (c != '\\') a.allowed += QLatin1Char(c);
    a.maxLength = kNameLength;
    return a;
}

}  // namespace

// The grid's editors: Text1 (tones) and Text3 (names), placed over the cell.
// An edit is handed to the dialog, which stores it and draws the row anew.
class CellEditors : public QStyledItemDelegate {
public:
    // The dialog is the delegate's QObject parent, so the delegate lives exactly as long as the
    // dialog.
    explicit CellEditors(Frm2Tone* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* box = new QLineEdit(parent);
        // The name column gets the name alphabet, and every other editable column the tone
        // alphabet of six digits or points.
        const bool name = index.column() == Frm2Tone::kColName;
        box->setObjectName(name ? QStringLiteral("Text3") : QStringLiteral("Text1"));
        box->setAlignment(Qt::AlignCenter);
        InstallKeyFilter(box, name ? NameEditorAlphabet() : DigitsAndPointAlphabet(kToneBoxLength));
        // Only the editor created last is remembered; CommitOpen() and Frm2Tone::CellEntered()
        // rely on it.
        open_ = box;
        openAt_ = index;
        return box;
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // Every edit goes to the dialog rather than to the item; CommitCell() redraws the row's
        // texts and flags through ShowEntry.
        dialog_->CommitCell(index.row(), index.column(), static_cast<QLineEdit*>(editor)->text());
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // open_ is cleared only when the closing editor is the one remembered; being a QPointer,
        // it also clears itself if that editor is deleted first.
        if (editor == open_) open_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // The editor still open, its cell and text.
    QLineEdit* Open() const { return open_; }
    QModelIndex OpenAt() const { return openAt_; }
    // Emits what the view reacts to: commitData makes setModelData store the text, then
    // closeEditor closes the editor; without an open editor nothing happens.
    void CommitOpen() {
        if (!open_) return;
        QLineEdit* editor = open_;
        emit commitData(editor);
        emit closeEditor(editor, NoHint);
    }

protected:
    // Enter commits and moves on: from the first tone to the second, from the
    // second to the name, from the name (or an empty first tone) to the first
    // tone of the next row.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The cell and whether the box is empty are read before CommitOpen(), which closes
                // the editor and clears open_.
                const QModelIndex at = openAt_;
                const bool empty = editor->text().isEmpty();
                CommitOpen();
                int row = at.row();
                int column = at.column() + 1;
                // With "1000" in the first tone, Enter goes to the second tone of the same row;
                // with the first tone empty, or from the name, it goes to the first tone of the
                // next row, the last row wrapping to row 0.
                if (column > Frm2Tone::kColName || (at.column() == Frm2Tone::kColTone1 && empty)) {
                    row = (row + 1) % kTone2EntryCount;
                    column = Frm2Tone::kColTone1;
                }
                QTableWidget* grid = dialog_->Grid();
                grid->setCurrentCell(row, column);
                // Returning true consumes the key, so neither the base filter nor the dialog's
                // default button sees this Enter.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    Frm2Tone* dialog_;
    mutable QPointer<QLineEdit> open_;
    mutable QPersistentModelIndex openAt_;
};

Frm2Tone::Frm2Tone(RadioData& data, const Texts& texts, QWidget* parent)
    : QDialog(parent), data_(data), scratch_(data.signalling) {
    setObjectName(QStringLiteral("Frm2Tone"));
    setWindowTitle(Option(texts, kTextCaption));

    Tone2Data& t = scratch_.Tone2;
    // Side tone is bound to a check box, so any stored value above 1 is shown, and later kept, as
    // 0.
    if (t.SideTone > 1) t.SideTone = 0;
    // A divider word of 0 is replaced in both halves before the binding or the grid read them.
    if (Tone2Word(t.Div1Hi, t.Div1Lo) == 0) {
        t.Div1Hi = Tone2High(kHeaderDividerDefault);
        t.Div1Lo = Tone2Low(kHeaderDividerDefault);
    }
    if (Tone2Word(t.Div2Hi, t.Div2Lo) == 0) {
        t.Div2Hi = Tone2High(kHeaderDividerDefault);
        t.Div2Lo = Tone2Low(kHeaderDividerDefault);
    }
    binding_ = new Binding(this);
    Build(texts);
    // The entries are not bound; the grid is filled by hand before the binding shows its controls.
    for (int e = 0; e < kTone2EntryCount; ++e) ShowEntry(e);
    binding_->Show([this] { EnableToneBoxes(); });
    InstallEnterMovesOn(tabs_->widget(1));
    // CellEntered ignores every change of the current cell until this flag is set.
    loaded_ = true;
}

Frm2Tone::~Frm2Tone() = default;

void Frm2Tone::Build(const Texts& texts) {
    Tone2Data& t = scratch_.Tone2;
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));

    // First tab: timing lists, side tone, the grid.
    auto* general = new QWidget(tabs_);
    auto* lists = new QGridLayout;
    const QStringList seconds = Tenths(5, 100);
    QStringList gaps;
    for (int n = 0; n <= 20; ++n) gaps << QString::number(n * 100);
    const QStringList reset = Tenths(0, 250);
    // One row per timing list: the field it binds, its entries, the value that entry 0 stands for,
    // and the fallback.
    struct Combo1 {
        Byte Tone2Data::*field;
        const QStringList& entries;
        int offset;
        int fallback;
    };
    const Combo1 combos[] = {
        {&Tone2Data::Combo0Value, seconds, 5, 0}, {&Tone2Data::Combo1Value, seconds, 5, 0},
        {&Tone2Data::Combo2Value, seconds, 5, 5}, {&Tone2Data::Combo3Index, gaps, 0, 10},
        {&Tone2Data::Combo4Index, reset, 0, 0},
    };
    // i % 3 picks the row and (i / 3) * 2 the label's column: lists 0..2 fill columns 0 and 1,
    // lists 3 and 4 fill columns 2 and 3 in rows 0 and 1, which leaves row 2, column 3 for the
    // side-tone box.
    for (int i = 0; i < 5; ++i) {
        const Combo1& c = combos[i];
        QComboBox* box = binding_->AddNamedList(QStringLiteral("Combo1_%1").arg(i), Field(t, c.field),
                                                c.entries, OffsetNaming(c.entries, c.offset, c.fallback));
        QLabel* label =
            NewRowLabel(general, QStringLiteral("Label1_%1").arg(i), Option(texts, kTextCombo1Labels[i]));
        label->setBuddy(box);
        // Two columns of label and list.
        lists->addWidget(label, i % 3, (i / 3) * 2);
        lists->addWidget(box, i % 3, (i / 3) * 2 + 1);
    }
    QCheckBox* side = binding_->AddCheck(QStringLiteral("Check1"), Field(t, &Tone2Data::SideTone));
    side->setText(Option(texts, kTextSideTone));
    lists->addWidget(side, 2, 3);
    // Column 4 takes the spare width, so the lists keep their size on the left.
    lists->setColumnStretch(4, 1);

    grid_ = new QTableWidget(kTone2EntryCount, 4, general);
    grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    QStringList headings;
    for (int n : kTextGridHeadings) headings << Option(texts, n);
    grid_->setHorizontalHeaderLabels(headings);
    grid_->verticalHeader()->hide();
    QHeaderView* header = grid_->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setMinimumHeight(TwipsToPixels(kHeadingRowTwips));
    for (int c = 0; c < 4; ++c) grid_->horizontalHeaderItem(c)->setForeground(QColor(0, 0, 155));
    header->setSectionResizeMode(kColNumber, QHeaderView::Fixed);
    // The number column is fixed at 500 twips or its heading's width plus 12 pixels, whichever is
    // wider; the three other columns share what is left.
    grid_->setColumnWidth(kColNumber, std::max(TwipsToPixels(kNumberColumnTwips),
                                               fontMetrics().horizontalAdvance(headings[0]) + 12));
    for (int c = kColTone1; c <= kColName; ++c) header->setSectionResizeMode(c, QHeaderView::Stretch);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // CurrentChanged opens an editor as soon as an editable cell becomes current, so Enter's
    // setCurrentCell moves straight into the next editor; ShowEntry's flags decide which cells are
    // editable.
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Every cell gets an item up front, because ShowEntry, CellEditable and CellEntered call
    // grid_->item() without checking for null.
    for (int r = 0; r < kTone2EntryCount; ++r)
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (c == kColNumber) {
                item->setText(QString::number(r));
                item->setForeground(QColor(0, 0, 255));
            }
            grid_->setItem(r, c, item);
        }
    editors_ = new CellEditors(this);
    grid_->setItemDelegate(editors_);
    // About twelve rows in view.
    ApplyGridRowHeight(grid_);
    const int rowHeight = GridRowHeight(grid_);
    // Fifty "0" widths wide; the header plus twelve rows plus 4 pixels tall.
    grid_->setMinimumSize(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 50,
                          header->minimumHeight() + rowHeight * 12 + 4);
    // currentCellChanged passes the new row and column first; the previous cell is not used.
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { CellEntered(row, column); });
    // Enter on a cell without an editor (the fixed tones of entries 0..19)
    // moves on as it does from an editor, never to the OK button: an empty
    // first tone to the next row, as the later cells of an unused entry send
    // the cursor back to it.
    KeepEnterInGrid(grid_, [this] {
        // currentRow() is -1 when there is no current cell; row 0 is used then, and column -1
        // counts as left of the tone columns, so Enter goes to row 1's first tone.
        const int row = std::max(grid_->currentRow(), 0);
        const int column = grid_->currentColumn();
        const bool emptyFirst = column == kColTone1 && grid_->item(row, kColTone1)->text().isEmpty();
        if (column >= kColName || column < kColTone1 || emptyFirst)
            grid_->setCurrentCell((row + 1) % kTone2EntryCount, kColTone1);
        else
            grid_->setCurrentCell(row, column + 1);
    });

    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(lists);
    generalLayout->addWidget(grid_, 1);

    // Second tab: the own code.
    auto* own = new QWidget(tabs_);
    auto* ownLayout = new QGridLayout(own);
    // The entries and the naming both come from Tone2SequenceNames(), so entry i stands for
    // sequence i.
    QComboBox* sequence = binding_->AddNamedList(QStringLiteral("Combo2_0"), Field(t, &Tone2Data::Sequence),
                                                 ToQStringList(Tone2SequenceNames()),
                                                 OffsetNaming(ToQStringList(Tone2SequenceNames()), 0, 0));
    QStringList responseTexts;
    for (int n : kTextResponses) responseTexts << Option(texts, n);
    QComboBox* response =
        binding_->AddNamedList(QStringLiteral("Combo2_1"), Field(t, &Tone2Data::DecodeResponse),
                               responseTexts, OffsetNaming(responseTexts, 0, 0));
    auto addRow = [&](int row, const QString& name, const QString& text, QWidget* control) {
        QLabel* label = NewRowLabel(own, name, text);
        label->setBuddy(control);
        ownLayout->addWidget(label, row, 0);
        ownLayout->addWidget(control, row, 1);
    };
    addRow(0, QStringLiteral("Label2_0"), Option(texts, kTextSequence), sequence);
    addRow(1, QStringLiteral("Label2_1"), Option(texts, kTextResponse), response);
    for (int letter = 0; letter < 4; ++letter) {
        // The letter boxes are bound through tenths: the getter shows the letter's stored tenths
        // in Hz, and the setter parses the Hz text and stores its tenths, using 0 for a text that
        // is no number.
        TextField tone{[this, letter] { return HzText(Tone2LetterTenths(scratch_.Tone2, letter)); },
                       [this, letter](const QString& text) {
                           SetTone2LetterTenths(scratch_.Tone2, letter,
                                                Tone2Tenths(ParseNumber(S(text)).value_or(0.0)));
                       }};
        QLineEdit* box = binding_->AddText(QStringLiteral("Text2_%1").arg(letter), tone,
                                           DigitsAndPointAlphabet(kToneBoxLength));
        // editingFinished runs LeaveToneBox, which rewrites a typed number within the tone range.
        connect(box, &QLineEdit::editingFinished, this, [this, letter] { LeaveToneBox(letter); });
        // The labels read "A" to "D", each followed by the same suffix text.
        addRow(2 + letter, QStringLiteral("Label3_%1").arg(letter),
               QString(QChar('A' + letter)) + Option(texts, kTextToneSuffix), box);
    }
    ownLayout->setColumnStretch(2, 1);
    ownLayout->setRowStretch(6, 1);
    // A new sequence enables only the boxes of its letters.
    binding_->OnChange(QStringLiteral("Combo2_0"), [this] { EnableToneBoxes(); });

    tabs_->addTab(general, Option(texts, kTextTabs[0]));
    tabs_->addTab(own, Option(texts, kTextTabs[1]));

    const OkCancelRow buttons = MakeOkCancelRow(this);
    buttons.CommandOK->setText(Option(texts, kTextOK));
    buttons.CommandCancel->setText(Option(texts, kTextCancel));
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabs_);
    top->addLayout(buttons.layout);
    setSizeGripEnabled(false);
    // The size stays fixed at what the layout asks for once everything is built.
    setFixedSize(sizeHint());
}

QLineEdit* Frm2Tone::ToneBox(int letter) const {
    return binding_->Text(QStringLiteral("Text2_%1").arg(letter));
}

void Frm2Tone::ShowEntry(int entry) {
    const Tone2Entry& e = scratch_.Tone2.Entries[static_cast<std::size_t>(entry)];
    // An entry that is not shown leaves all three cells empty; the second tone also needs a second
    // divider word other than 0.
    const bool shown = Tone2EntryShown(e);
    const bool second = Tone2Word(e.Div2Hi, e.Div2Lo) != 0;
    grid_->item(entry, kColTone1)->setText(shown ? HzText(Tone2Word(e.Tone1Hi, e.Tone1Lo)) : QString());
    grid_->item(entry, kColTone2)
        ->setText(shown && second ? HzText(Tone2Word(e.Tone2Hi, e.Tone2Lo)) : QString());
    // The name's bytes are cut at the first NUL and converted from GBK for display.
    grid_->item(entry, kColName)->setText(shown ? Q(GbkToUtf8(CutAtNul(e.Name.str()))) : QString());
    for (int c = kColTone1; c <= kColName; ++c) {
        QTableWidgetItem* item = grid_->item(entry, c);
        // The flags follow the texts just written, because CellEditable reads the first tone's
        // cell to tell whether the entry is used.
        const bool editable = CellEditable(entry, c);
        item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
        // A cell that takes no input looks it (the fixed tones of entries 0..19).
        item->setBackground(editable ? QBrush() : palette().brush(QPalette::Window));
    }
    QTableWidgetItem* number = grid_->item(entry, kColNumber);
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
}

bool Frm2Tone::CellEditable(int entry, int column) const {
    // Entries below kTone2FixedEntries never take a tone; a second tone needs a first one, and a
    // name needs the first tone to be shown, in any entry.
    if (entry < 0 || entry >= kTone2EntryCount) return false;
    const bool used = !grid_->item(entry, kColTone1)->text().isEmpty();
    switch (column) {
        case kColTone1:
            return entry >= kTone2FixedEntries;
        case kColTone2:
            return entry >= kTone2FixedEntries && used;
        case kColName:
            return used;
        default:
            return false;
    }
}

void Frm2Tone::CommitCell(int entry, int column, const QString& text) {
    // Rows out of range and the number column are ignored.
    if (entry < 0 || entry >= kTone2EntryCount || column == kColNumber) return;
    Tone2Entry& e = scratch_.Tone2.Entries[static_cast<std::size_t>(entry)];
    if (column == kColName) {
        if (!Tone2EntryShown(e)) return;
        // At most seven characters are taken and then fitted into seven bytes of GBK, so a name
        // with wide characters keeps only what fits.
        e.Name = Utf8ToGbkFitting(CutAtNul(S(text.left(kNameLength))), kNameLength);
    } else if (entry >= kTone2FixedEntries) {
        const auto hz = ParseNumber(S(text));
        // An empty or non-numeric text gives no value, and the setter receives nullopt.
        const std::optional<double> value = hz ? std::optional<double>(*hz) : std::nullopt;
        // The second tone is stored only while the entry is shown.
        if (column == kColTone1)
            SetTone2EntryFirstTone(e, value);
        else if (Tone2EntryShown(e))
            SetTone2EntrySecondTone(e, value);
    }
    // The row is redrawn in every case, so a refused edit shows the stored values again.
    ShowEntry(entry);
}

void Frm2Tone::CellEntered(int row, int column) {
    if (!loaded_ || row < 0) return;
    // Only the second tone and the name are guarded; the first tone can always be entered.
    if (column != kColTone2 && column != kColName) return;
    if (!grid_->item(row, kColTone1)->text().isEmpty()) return;
    // A first tone still in its editor counts when it is a number.
    QLineEdit* open = editors_->Open();
    // The cursor can move while the first tone's editor still holds an uncommitted text; a number
    // there lets the move stand, anything else sends the cursor back to the row's first tone.
    if (open && editors_->OpenAt().row() == row && editors_->OpenAt().column() == kColTone1 &&
        ParseNumber(S(open->text())))
        return;
    grid_->setCurrentCell(row, kColTone1);
}

void Frm2Tone::EnableToneBoxes() {
    // Tone2SequenceLetters gives the first letter and an optional second; a box is enabled only
    // when its letter is one of these, so a one-letter sequence leaves three boxes disabled.
    const auto [first, second] =
        Tone2SequenceLetters(binding_->List(QStringLiteral("Combo2_0"))->currentIndex());
    for (int letter = 0; letter < 4; ++letter)
        ToneBox(letter)->setEnabled(letter == first || letter == second);
}

void Frm2Tone::LeaveToneBox(int letter) {
    QLineEdit* box = ToneBox(letter);
    const QString text = box->text();
    // A text that is no number stays as typed; OK replaces it.
    const auto value = text.isEmpty() ? std::optional<double>(0.0) : ParseNumber(S(text));
    if (!value) return;
    box->setText(PlainNumber(ClampTone2Hz(*value)));
}

void Frm2Tone::CommitOpenEditor() {
    editors_->CommitOpen();
}

void Frm2Tone::accept() {
    // The boxes as OK takes them: 280..3106 Hz, "2000" for a box without a number.
    for (int letter = 0; letter < 4; ++letter) {
        QLineEdit* box = ToneBox(letter);
        const auto value = ParseNumber(S(box->text()));
        // For example "250" becomes "280", a number above kTone2MaxHz becomes that maximum, and
        // "abc" becomes "2000".
        box->setText(value ? PlainNumber(std::clamp(*value, kToneBoxOkMinHz, kTone2MaxHz))
                           : QString::fromLatin1(kToneBoxFallback));
    }
    // Store() runs after the boxes are rewritten, so the letter setters read the texts as
    // corrected here.
    binding_->Store();
    Tone2Data& t = scratch_.Tone2;
    // Sequence is set from the list again, because the header tones below depend on it.
    t.Sequence = static_cast<Byte>(binding_->List(QStringLiteral("Combo2_0"))->currentIndex());
    const auto [first, second] = Tone2SequenceLetters(t.Sequence);
    const auto hz = [this](int letter) { return ParseNumber(S(ToneBox(letter)->text())).value_or(0.0); };
    // The header tones come only from the boxes of the sequence's letters; a sequence without a
    // second letter passes none for it.
    SetTone2HeaderTones(t, hz(first), second ? std::optional<double>(hz(*second)) : std::nullopt);
    // An editor still open in the grid is committed into scratch_ before scratch_ goes to
    // CommitSignalScratch.
    CommitOpenEditor();
    CommitSignalScratch(data_, scratch_, SignallingDialog::TwoTone);
    QDialog::accept();
}

}  // namespace zephil
