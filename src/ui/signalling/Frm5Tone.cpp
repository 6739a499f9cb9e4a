// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/signalling/Frm5Tone.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "base/TextUtil.h"
#include "base/Twips.h"
#include "radio/RadioData.h"
#include "radio/SignallingFixes.h"
#include "signalling/FiveToneStandards.h"
#include "text/CodePage.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/GridLook.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/LabelledRows.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"
#include "ui/signalling/FiveToneCallBuilder.h"
#include "ui/signalling/FocusLeave.h"

namespace zephil {

namespace {

// One grid row per list entry. The model works with 0-based rows, while the dialog's row arguments
// (EnterCell, CellTakesInput, CommitEditorText, MoveToCell) are 1-based, so dialog row n is
// List[n-1].
constexpr int kRows = static_cast<int>(kTone5ListCount);
// Character limits: the identity box (digits only), the list and PTT ID codes (hex), names (also
// the byte limit handed to the GBK fitting), and the info-code digits (hex).
constexpr int kIdLength = 5;
constexpr int kListCodeLength = 40;
constexpr int kNameLength = 7;
constexpr int kInfoDigitsLength = 12;
// Besides "off", TimingD offers only 5..75; ShowScratch turns a stored 1..4 into 0 so such a value
// shows as off.
constexpr int kTimingDMin = 5;
constexpr int kTimingDMax = 75;

enum Column { kColNumber, kColKind, kColCode, kColStandard, kColToneLength, kColName, kColumns };
// Widths are in twips. A 0 width makes BuildGrid hide the column, so the name column is never on
// screen although the model still serves its text.
constexpr int kColumnTwips[kColumns] = {400, 1250, 5300, 1600, 1800, 0};
// Text ids looked up through Texts::OptionText once, in the model's constructor, one header
// caption per column.
constexpr int kColumnHeading[kColumns] = {60053, 60062, 60079, 60061, 60080, 60305};

// Info-code functions whose response is fixed.
constexpr int kFunctionSelective = 1;
constexpr int kFunctionGroup = 2;
constexpr int kFunctionReset = 6;

// Index of the fallback length in a list built by NumberRange(kToneLengthMin, kToneLengthMax).
// Entry i shows kToneLengthMin + i, so the fallback sits at kToneLengthFallback - kToneLengthMin.
// It is handed to the tone-length Naming.
constexpr int kToneLengthEntry70 = kToneLengthFallback - kToneLengthMin;

// Asked when a special call's code cell is double-clicked; only Answer::Ok clears that code.
const QString kResetQuestion = QStringLiteral("Reset Special Call of this channel,OK or Not?");

// Binding keeps the settings lists under these object names, so every List(ListName(i)) lookup
// depends on this exact spelling.
QString ListName(int i) {
    return QStringLiteral("Combo1_%1").arg(i);
}

// Latin-1 maps each byte to the code point of the same value, so Latin and AsciiBytes round-trip
// whatever the key filters let into the boxes.
QString Latin(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
std::string AsciiBytes(const QString& s) {
    return s.toLatin1().toStdString();
}

// Entries that stand for value * 10 ("10", "20" ... for 1, 2 ...).
Naming TimesTen() {
    // Reading back divides with truncation: "30" gives 3, and a text such as "35" would also give
    // 3 and show again as "30".
    return {[](int v) { return QString::number(v * 10); }, [](const QString& t) { return t.toInt() / 10; }};
}

Naming ToneLengthNaming() {
    // The third member is the fallback entry index, kToneLengthEntry70.
    return {[](int v) { return QString::number(v); }, [](const QString& t) { return t.toInt(); },
            kToneLengthEntry70};
}

// A name box takes printable characters but "\" and "~".
KeyAlphabet ListNameAlphabet() {
    // The loop covers 32..125, so 126 is never added, and the backslash is skipped inside it.
    KeyAlphabet a = AsciiAlphabet(kNameLength);
    for (char16_t c = 32; c < 126; ++c)
        if (c != u'\\') a.allowed += QChar(c);
    return a;
}

}  // namespace

// The scratch list as the grid shows it; a cell that takes no input (the
// number, the kind, a special call's code, the settings of an entry without
// a code) looks as a heading does.
class Tone5ListModel : public QAbstractTableModel {
public:
    // Headings are read once; later calls to headerData serve these stored strings.
    Tone5ListModel(Frm5Tone* dialog, const Texts& texts) : QAbstractTableModel(dialog), dialog_(dialog) {
        for (int c = 0; c < kColumns; ++c) headings_[c] = Q(texts.OptionText(kColumnHeading[c]));
    }

    // A flat table: any valid parent has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                // Display and edit text are the same CellText, so an editor opens with exactly
                // what the cell showed.
                return dialog_->CellText(index.row(), index.column());
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            case Qt::ForegroundRole:
                return index.column() == kColNumber ? QVariant(QColor(0, 0, 255)) : QVariant();
            case Qt::BackgroundRole:
                // The background follows flags(), so every cell that CellTakesInput refuses gets
                // the window brush. The look switches as soon as a row is redrawn after its code
                // or kind changes.
                return flags(index).testFlag(Qt::ItemIsEditable)
                           ? QVariant()
                           : QVariant(QApplication::palette().brush(QPalette::Window));
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
        if (role == Qt::DisplayRole) return headings_[section];
        if (role == Qt::ForegroundRole) return QColor(0, 0, 155);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Here the model's 0-based row becomes the dialog's 1-based row; CellText above is called
        // with the 0-based one.
        return dialog_->CellTakesInput(index.row() + 1, index.column()) ? base | Qt::ItemIsEditable : base;
    }

    // A row drawn again; the editor open in it shows the stored value again.
    void RowChanged(int k) { emit dataChanged(index(k, 0), index(k, kColumns - 1)); }
    // One cell drawn again, leaving an editor open elsewhere in its row as it is.
    void CellChanged(int k, int col) { emit dataChanged(index(k, col), index(k, col)); }
    // Used after a full reload of the copy, when every row may have changed.
    void ShowAll() { emit dataChanged(index(0, 0), index(kRows - 1, kColumns - 1)); }

private:
    // The dialog is the QObject parent of this model, so the pointer stays valid for the model's
    // whole life.
    Frm5Tone* dialog_;
    QString headings_[kColumns];
};

// The cell editors: "Text3" code, "Combo2" standard, "Combo3" tone length,
// "Text6" name. An editor left as it was opened commits nothing; Enter hands
// the move on to the dialog's rules.
class Tone5CellEditors : public QStyledItemDelegate {
public:
    explicit Tone5CellEditors(Frm5Tone* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // Number and kind cells fall to the default case and get no editor, so grid_->edit on them
        // opens nothing.
        QWidget* editor = nullptr;
        switch (index.column()) {
            case kColCode: {
                auto* box = new QLineEdit(parent);
                box->setObjectName(QStringLiteral("Text3"));
                InstallKeyFilter(box, HexAlphabet(kListCodeLength));
                editor = box;
                break;
            }
            case kColStandard: {
                auto* list = new QComboBox(parent);
                list->setObjectName(QStringLiteral("Combo2"));
                list->addItems(ToQStringList(Tone5StandardNames()));
                // A standard picked for a list entry brings its tone length at once.
                const int row = index.row() + 1;
                connect(list, &QComboBox::currentIndexChanged, dialog_, [this, list, row] {
                    // filling_ is true while setEditorData selects the stored standard, so only a
                    // pick by the user reaches StandardPicked and overwrites the entry's tone
                    // length.
                    if (!filling_) dialog_->StandardPicked(row, list->currentText());
                });
                editor = list;
                break;
            }
            case kColToneLength: {
                auto* list = new QComboBox(parent);
                list->setObjectName(QStringLiteral("Combo3"));
                list->addItems(NumberRange(kToneLengthMin, kToneLengthMax));
                editor = list;
                break;
            }
            case kColName: {
                auto* box = new QLineEdit(parent);
                box->setObjectName(QStringLiteral("Text6"));
                InstallKeyFilter(box, ListNameAlphabet());
                editor = box;
                break;
            }
            default:
                return nullptr;
        }
        // With no label beside the cell, the editor takes the column heading as its accessible
        // name.
        editor->setAccessibleName(
            dialog_->model_->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
        // Only the most recently created editor is tracked; eventFilter, CommitOpen and CloseOpen
        // act on it alone.
        open_ = editor;
        openColumn_ = index.column();
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        filling_ = true;
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->setText(text);
            box->selectAll();
        } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
            if (index.column() == kColStandard) {
                // An empty cell, or a name not in the list (findText gives -1, raised to 0 by
                // max), selects entry 0. The tone table then shows the standard the editor opens
                // with.
                list->setCurrentIndex(text.isEmpty() ? 0 : std::max(0, list->findText(text)));
                dialog_->ShowToneTable(list->currentText());
            } else {
                // An empty tone-length text opens at "70".
                list->setCurrentText(text.isEmpty() ? QStringLiteral("70") : text);
            }
        }
        filling_ = false;
        // start_ is taken after filling, so the text the editor opened with counts as unchanged.
        start_ = Text(editor);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        const QString text = Text(editor);
        // An unchanged text commits nothing, so opening and closing a cell never marks its entry
        // edited.
        if (text == start_) return;
        // Updating start_ keeps the commit on close, after a CommitOpen, from handing the same
        // text over a second time.
        start_ = text;
        auto* list = qobject_cast<QComboBox*>(editor);
        // Line edits pass -1; CommitEditorText uses the list index only for the standard column.
        dialog_->CommitEditorText(index.row() + 1, index.column(), text, list ? list->currentIndex() : -1);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // A closed editor is deleted later: it no longer answers to its name.
        editor->setObjectName(QString());
        // Only the tracked editor reports. EditorClosed clears the dialog's current cell, so a
        // later EnterCell on the same cell opens a new editor instead of returning early.
        if (editor == open_) {
            open_ = nullptr;
            dialog_->EditorClosed();
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // The open editor's edit handed to the dialog; the editor stays open.
    void CommitOpen() {
        // commitData makes the view call setModelData, which hands over only a changed text.
        if (open_) emit commitData(open_);
    }
    // The open editor closed without committing.
    void CloseOpen() {
        // The view then closes the editor, which runs destroyEditor and EditorClosed.
        if (open_) emit closeEditor(open_, NoHint);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Keys of other widgets, and keys other than Enter, go to the base filter unchanged.
        if (event->type() == QEvent::KeyPress && watched == open_) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                dialog_->EditorEnter(openColumn_, Text(open_));
                // Returning true keeps the key from the delegate's own handling, which would
                // commit and close the editor; EditorEnter chooses the next cell instead.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    static QString Text(QWidget* editor) {
        if (auto* box = qobject_cast<QLineEdit*>(editor)) return box->text();
        if (auto* list = qobject_cast<QComboBox*>(editor)) return list->currentText();
        return {};
    }

    Frm5Tone* dialog_;
    // QPointer turns null once the editor widget is deleted, so CommitOpen and CloseOpen do
    // nothing when no editor is open.
    mutable QPointer<QWidget> open_;
    // These members are mutable because the delegate overrides that set them are const.
    mutable int openColumn_ = 0;
    mutable QString start_;
    mutable bool filling_ = false;
};

Frm5Tone::Frm5Tone(RadioData& data, UserIo io, QWidget* parent)
    : QDialog(parent), data_(data), io_(io), scratch_(data.signalling) {
    setObjectName(QStringLiteral("Frm5Tone"));
    setWindowTitle(Q(io_.texts.OptionText(60052)));
    // A sizable tool window: no task bar entry.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    binding_ = new Binding(this);
    Build();
    ShowScratch();
    // Set last: signals raised while building and showing (current-cell and list changes) reach
    // EnterCell and CellDoubleClicked, which ignore them until now.
    loaded_ = true;
}

// The grid goes first: closing its editor reports to this dialog.
Frm5Tone::~Frm5Tone() {
    // Deleting the view destroys any open editor through destroyEditor, which calls EditorClosed.
    // Doing it in this destructor runs that call while the dialog's members still exist.
    delete grid_;
}

// --- Building ---------------------------------------------------------------

void Frm5Tone::Build() {
    QWidget* settings = BuildSettings();
    QGroupBox* info = BuildInfoFrame();
    BuildGrid();

    auto* command1 = new QPushButton(Q(io_.texts.OptionText(60062)), this);
    command1->setObjectName(QStringLiteral("Command1"));
    // Not an auto-default button, so an Enter that InstallEnterMovesOn passes along never presses
    // it.
    command1->setAutoDefault(false);
    // Opens the special-call dialog for a list entry; OpenSpecial first commits and closes the
    // grid editor.
    connect(command1, &QPushButton::clicked, this, [this] { OpenSpecial(Tone5CallTarget::ListEntry); });

    // Frame 0 edits PTTIDBegin, frame 1 edits PTTIDEnd.
    QGroupBox* begin = BuildPTTIDFrame(0);
    QGroupBox* end = BuildPTTIDFrame(1);

    Text1_ = new QPlainTextEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    // The tone table panel is read-only and skipped by the focus chain.
    Text1_->setFocusPolicy(Qt::NoFocus);
    Text1_->setFixedWidth(TwipsToPixels(2400));

    const OkCancelRow buttons = MakeOkCancelRow(this);
    buttons.CommandOK->setText(Q(io_.texts.OptionText(60024)));
    buttons.CommandCancel->setText(Q(io_.texts.OptionText(60025)));
    // OK is not auto-default either, so Enter in a field never accepts the dialog.
    buttons.CommandOK->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(settings);
    top->addWidget(info, 0, Qt::AlignTop);
    top->addStretch(1);

    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(grid_, 1);
    auto* gridButtons = new QHBoxLayout;
    gridButtons->addWidget(command1);
    gridButtons->addStretch(1);
    gridColumn->addLayout(gridButtons);
    auto* pttid = new QHBoxLayout;
    pttid->addWidget(begin);
    pttid->addWidget(end);
    gridColumn->addLayout(pttid);

    auto* middle = new QHBoxLayout;
    middle->addLayout(gridColumn, 1);
    middle->addWidget(Text1_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons.layout);

    // Enter moves on in the fields; in the grid it opens the current cell.
    InstallEnterMovesOn(this);
    KeepEnterInGrid(grid_, [this] {
        const QModelIndex at = grid_->currentIndex();
        // The grid's Enter opens the current cell by the same rules as a click, with the model row
        // turned 1-based.
        if (at.isValid()) EnterCell(at.row() + 1, at.column());
    });

    // Focus goes from the identity box straight to the own-standard list.
    setTabOrder(Text2_, binding_->List(ListName(1)));
    resize(TwipsToPixels(13800), TwipsToPixels(11400));
}

QWidget* Frm5Tone::BuildSettings() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(TwipsToPixels(100));
    // Counts slots, label plus control; a slot is used up even when no control is placed.
    int at = 0;
    // Two label-and-control pairs a row, in the order the focus goes.
    auto add = [&](int labelNo, const QString& labelText, QWidget* control) {
        QLabel* label = NewRowLabel(this, QStringLiteral("Label1_%1").arg(labelNo), labelText);
        const int row = at / 2;
        // Slot s goes to row s/2 and column pair (s%2)*2. For example, slot 5 lands in row 2, with
        // the label in column 2 and the control in column 3.
        const int col = (at % 2) * 2;
        if (control) {
            grid->addWidget(label, row, col);
            grid->addWidget(control, row, col + 1);
        }
        ++at;
    };
    const Texts& t = io_.texts;
    Tone5Data& f = scratch_.Tone5;

    TextField id{[this] { return Latin(CutAtNul(scratch_.Tone5.ID.str())); },
                 [this](const QString& text) {
                     scratch_.Tone5.ID = AsciiBytes(text);
                     // IDLength follows the text length; the key filter lets at most 5 digits in.
                     scratch_.Tone5.IDLength = static_cast<std::uint8_t>(text.size());
                 }};
    Text2_ = binding_->AddText(QStringLiteral("Text2"), id, DigitsAlphabet(kIdLength));
    add(0, Q(t.OptionText(60072)), Text2_);
    // Leaving the box validates the identity and re-stamps codes that depend on it
    // (Text2_LostFocus).
    OnFocusLeave(Text2_, [this] { Text2_LostFocus(); });

    const QStringList standards = ToQStringList(Tone5StandardNames());
    add(1, Q(t.LangText(3004)), binding_->AddList(ListName(1), Field(f, &Tone5Data::Standard), standards));
    add(2, Q(t.OptionText(60070)),
        binding_->AddList(
            ListName(2), Field(f, &Tone5Data::DecodeResponse),
            QStringList{Q(t.OptionText(60057)), Q(t.OptionText(60058)), Q(t.OptionText(60059))}));
    add(3, Q(t.OptionText(60071)),
        binding_->AddNamedList(ListName(3), Field(f, &Tone5Data::ToneLength),
                               NumberRange(kToneLengthMin, kToneLengthMax), ToneLengthNaming(),
                               OutsideRule::KeepValue));
    // The timing lists store the entry shown: a value no entry stands for
    // would be refused by the radio's encoder at every write.
    QStringList tens;
    // 255 entries, "10" to "2550", standing for stored values 1 to 255.
    for (int v = 1; v <= 255; ++v) tens << QString::number(v * 10);
    add(4, Q(t.OptionText(60081)),
        binding_->AddNamedList(ListName(4), Field(f, &Tone5Data::TimingB), tens, TimesTen(),
                               OutsideRule::StoreShown));
    QStringList tenths;
    // 251 entries, "0.0" to "25.0"; the stored value is in tenths.
    for (int v = 0; v <= 250; ++v) tenths << QString::number(v / 10.0, 'f', 1);
    Naming tenth{[](int v) { return QString::number(v / 10.0, 'f', 1); },
                 [](const QString& text) { return qRound(text.toDouble() * 10); }};
    add(5, Q(t.OptionText(60307)),
        binding_->AddNamedList(ListName(5), Field(f, &Tone5Data::TimingA), tenths, tenth,
                               OutsideRule::StoreShown));
    add(6, Q(t.OptionText(60308)),
        binding_->AddNamedList(ListName(6), Field(f, &Tone5Data::TimingC), tens, TimesTen(),
                               OutsideRule::StoreShown));
    const QString off = Q(t.LangText(1755));
    // "off" comes first, so list index 0 stands for stored 0.
    QStringList timingD{off};
    // Every pause the radio holds, as the DTMF dialog offers the same range.
    for (int v = kTimingDMin; v <= kTimingDMax; ++v) timingD << QString::number(v);
    Naming offOrNumber{[off](int v) { return v == 0 ? off : QString::number(v); },
                       [off](const QString& text) { return text == off ? 0 : text.toInt(); }};
    add(7, Q(t.OptionText(60309)),
        binding_->AddNamedList(ListName(7), Field(f, &Tone5Data::TimingD), timingD, offOrNumber,
                               OutsideRule::StoreShown));
    add(8, Q(t.OptionText(60310)),
        binding_->AddNamedList(ListName(8), Field(f, &Tone5Data::FirstDigitDelay), tens, TimesTen(),
                               OutsideRule::StoreShown));
    // Hex in both directions: stored 11 shows "B" and "B" reads as 11, while 0 and "off" map to
    // each other.
    Naming pauseCode{[off](int v) { return v == 0 ? off : QString::number(v, 16).toUpper(); },
                     [off](const QString& text) { return text == off ? 0 : text.toInt(nullptr, 16); }};
    // Label1_10 is added before Label1_9, so the pause code takes the earlier slot and sits ahead
    // of the pause time it enables.
    add(10, Q(t.OptionText(60314)),
        binding_->AddNamedList(ListName(10), Field(f, &Tone5Data::PauseCode),
                               QStringList{off, "B", "C", "D", "F"}, pauseCode, OutsideRule::StoreShown));
    add(9, Q(t.OptionText(60311)),
        binding_->AddNamedList(ListName(9), Field(f, &Tone5Data::PauseTime), QStringList{"0"} + tens,
                               TimesTen(), OutsideRule::StoreShown));
    QCheckBox* side = binding_->AddCheck(QStringLiteral("Check1"), Field(f, &Tone5Data::SideTone));
    side->setText(Q(t.OptionText(60312)));
    // The check box takes the control column of the next free slot, without a label, and at is not
    // advanced.
    grid->addWidget(side, at / 2, (at % 2) * 2 + 1);

    // Choosing the own standard also applies its default tone length to Combo1_3 and shows its
    // table.
    binding_->OnChange(ListName(1),
                       [this] { SelectStandard(binding_->List(ListName(1)), binding_->List(ListName(3))); });
    binding_->OnChange(ListName(10), [this] {
        // The pause time list is enabled only while a pause code other than "off" (index 0) is
        // chosen; ShowScratch applies the same rule after loading.
        binding_->List(ListName(9))->setEnabled(binding_->List(ListName(10))->currentIndex() != 0);
    });
    return box;
}

QGroupBox* Frm5Tone::BuildInfoFrame() {
    const Texts& t = io_.texts;
    Frame3_ = NewRowFrame(this, QStringLiteral("Frame3"), Q(t.LangText(3005)));
    Combo6_ = new QComboBox(this);
    Combo6_->setObjectName(QStringLiteral("Combo6"));
    // Entries "1" to kTone5InfoCount: list index i stands for info code i+1.
    Combo6_->addItems(NumberRange(1, static_cast<int>(kTone5InfoCount)));
    AddRow(Frame3_, NewRowLabel(this, QStringLiteral("Label3"), Q(t.OptionText(60095))), Combo6_);
    // Each choice first saves the info code being left (ChooseInfoCode).
    connect(Combo6_, &QComboBox::currentIndexChanged, this, [this](int index) { ChooseInfoCode(index); });

    Combo7_[0] = new QComboBox(this);
    Combo7_[0]->setObjectName(QStringLiteral("Combo7_0"));
    // Seven function entries; the list index is stored as Tone5Info::Function.
    Combo7_[0]->addItems(QStringList{Q(t.OptionText(60098)), Q(t.OptionText(60075)), Q(t.OptionText(60074)),
                                     Q(t.OptionText(60069)), Q(t.OptionText(60093)), Q(t.OptionText(60082)),
                                     Q(t.OptionText(60099))});
    AddRow(Frame3_, NewRowLabel(this, QStringLiteral("Label4_0"), Q(t.OptionText(60096))), Combo7_[0]);
    // A function change rebuilds and may lock the response list.
    connect(Combo7_[0], &QComboBox::currentIndexChanged, this, [this] { ApplyInfoFunction(); });
    Combo7_[1] = new QComboBox(this);
    Combo7_[1]->setObjectName(QStringLiteral("Combo7_1"));
    // The response entries are filled only by ApplyInfoFunction.
    AddRow(Frame3_, NewRowLabel(this, QStringLiteral("Label4_1"), Q(t.OptionText(60070))), Combo7_[1]);

    Text5_ = new QLineEdit(this);
    Text5_->setObjectName(QStringLiteral("Text5"));
    // The digits the encoder takes, so the dialog never produces others.
    InstallKeyFilter(Text5_, HexAlphabet(kInfoDigitsLength));
    AddRow(Frame3_, NewRowLabel(this, QStringLiteral("Label4_2"), Q(t.OptionText(60097))), Text5_);
    Text7_ = new QLineEdit(this);
    Text7_->setObjectName(QStringLiteral("Text7"));
    InstallKeyFilter(Text7_, ListNameAlphabet());
    QLabel* nameLabel = NewRowLabel(this, QStringLiteral("Label4_3"), Q(t.OptionText(60306)));
    AddRow(Frame3_, nameLabel, Text7_);
    // The radio keeps names of info codes but shows none.
    nameLabel->hide();
    // The name box is still filled and saved by ShowInfoCode and SaveInfoCode while hidden.
    Text7_->hide();
    return Frame3_;
}

QGroupBox* Frm5Tone::BuildPTTIDFrame(int i) {
    const Texts& t = io_.texts;
    auto* frame = new QGroupBox(Q(t.OptionText(i == 0 ? 60302 : 60303)), this);
    frame->setObjectName(QStringLiteral("Frame1_%1").arg(i));
    // A reference into scratch_, which lives as long as the dialog, so the lambdas below may keep
    // it by reference.
    Tone5Code& code = i == 0 ? scratch_.Tone5.PTTIDBegin : scratch_.Tone5.PTTIDEnd;
    TextField digits{[&code] { return Latin(Tone5DigitsShown(code)); },
                     [this, &code](const QString& text) {
                         // Normalized against the identity currently typed in Text2, not the one
                         // stored in the copy.
                         const std::string d = Tone5Normalize(AsciiBytes(text), OwnIdentity());
                         code.Digits = d;
                         code.Count =
                             static_cast<std::uint8_t>(std::min<std::size_t>(d.size(), kListCodeLength));
                     }};
    QLineEdit* box =
        binding_->AddText(QStringLiteral("Text4_%1").arg(i), digits, HexAlphabet(kListCodeLength));
    // Leaving the box rewrites it in normalized form at once.
    OnFocusLeave(box, [this, i] { Text4_LostFocus(i); });
    QComboBox* standard =
        binding_->AddList(QStringLiteral("Combo4_%1").arg(i), Field(code, &Tone5Code::Standard),
                          ToQStringList(Tone5StandardNames()));
    QComboBox* length =
        binding_->AddNamedList(QStringLiteral("Combo5_%1").arg(i), Field(code, &Tone5Code::ToneLength),
                               NumberRange(kToneLengthMin, kToneLengthMax), ToneLengthNaming());
    // Picking a standard applies its default tone length and shows its table, as for the own
    // standard.
    binding_->OnChange(standard, [this, standard, length] { SelectStandard(standard, length); });
    // No label stands beside these lists: a screen reader names them by the
    // frame and by the labels of the same lists above.
    standard->setAccessibleName(frame->title() + QLatin1Char(' ') + Q(t.LangText(3004)));
    length->setAccessibleName(frame->title() + QLatin1Char(' ') + LabelName(Q(t.OptionText(60071))));
    auto* special = new QPushButton(Q(t.OptionText(60062)), this);
    // Command2 belongs to the begin frame, Command3 to the end frame.
    special->setObjectName(QStringLiteral("Command%1").arg(i + 2));
    special->setAutoDefault(false);
    connect(special, &QPushButton::clicked, this,
            [this, i] { OpenSpecial(i == 0 ? Tone5CallTarget::PTTIDBegin : Tone5CallTarget::PTTIDEnd); });

    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(TwipsToPixels(100));
    grid->addWidget(NewRowLabel(this, QStringLiteral("Label2_%1").arg(i), Q(t.OptionText(60079))), 0, 0);
    // The code box spans columns 1..3, above the standard, length and special-call controls of row
    // 1.
    grid->addWidget(box, 0, 1, 1, 3);
    grid->addWidget(standard, 1, 1);
    grid->addWidget(length, 1, 2);
    grid->addWidget(special, 1, 3);
    grid->setColumnStretch(1, 1);
    return frame;
}

void Frm5Tone::BuildGrid() {
    model_ = new Tone5ListModel(this, io_.texts);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    grid_->setModel(model_);
    editors_ = new Tone5CellEditors(this);
    grid_->setItemDelegate(editors_);
    // The dialog's rules open the editors (EnterCell), not the view's triggers.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setFixedHeight(TwipsToPixels(500));
    grid_->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < kColumns; ++c) {
        if (kColumnTwips[c] == 0)
            grid_->setColumnHidden(c, true);
        else
            grid_->setColumnWidth(c, TwipsToPixels(kColumnTwips[c]));
    }
    ApplyGridRowHeight(grid_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& at) {
                // Every change of the current cell, whether by keys, clicks or the setCurrentIndex
                // calls in EnterCell and MoveToCell, goes through EnterCell.
                if (at.isValid()) EnterCell(at.row() + 1, at.column());
            });
    // A click on the cell that is already current raises no currentChanged, so clicked is needed;
    // EnterCell's same-cell check keeps an open editor from reopening when both signals arrive.
    connect(grid_, &QTableView::clicked, this,
            [this](const QModelIndex& at) { EnterCell(at.row() + 1, at.column()); });
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& at) { CellDoubleClicked(at.row() + 1, at.column()); });
}

// --- Showing ------------------------------------------------------------------

void Frm5Tone::ShowScratch() {
    Tone5Data& f = scratch_.Tone5;
    // Out-of-range values are corrected where they are shown.
    f.ToneLength = static_cast<std::uint8_t>(ToneLengthOr70(f.ToneLength));
    // Values 1..4 fall below the offered 5..75 and become off; 0 already is off.
    if (f.TimingD <= 4) f.TimingD = 0;
    for (Tone5Code* code : {&f.PTTIDBegin, &f.PTTIDEnd}) {
        // A count beyond the code limit is treated as an empty code, and a standard beyond 15
        // falls back to the first.
        if (code->Count > kListCodeLength) code->Count = 0;
        if (code->Standard > 15) code->Standard = 0;
    }
    for (Tone5Code& e : f.List) {
        if (e.Count > kListCodeLength) e.Count = 0;
        if (e.Standard > 15) e.Standard = 0;
        e.ToneLength = static_cast<std::uint8_t>(ToneLengthOr70(e.ToneLength));
    }
    // The callback runs once the bound controls show the copy.
    binding_->Show([this] {
        binding_->List(ListName(9))->setEnabled(binding_->List(ListName(10))->currentIndex() != 0);
        // The standards are shown in the order own, PTT ID begin, PTT ID end,
        // each bringing its table: the last one stays in the panel.
        ShowToneTable(binding_->List(QStringLiteral("Combo4_1"))->currentText());
    });
    // setCurrentIndex(0) on a list already at 0 emits nothing, so ChooseInfoCode is called
    // directly; otherwise the signal calls it. Either way the info code being left is saved first
    // and code 1 is shown.
    if (Combo6_->currentIndex() == 0)
        ChooseInfoCode(0);
    else
        Combo6_->setCurrentIndex(0);
    model_->ShowAll();
}

void Frm5Tone::ShowListRow(int k) {
    model_->RowChanged(k);
}

QString Frm5Tone::CellText(int k, int col) const {
    // The number column shows the 0-based index k.
    if (col == kColNumber) return QString::number(k);
    const Tone5Code& e = scratch_.Tone5.List[static_cast<std::size_t>(k)];
    // Empty == 0 marks an entry in use.
    const bool used = e.Empty == 0;
    switch (col) {
        case kColKind:
        case kColCode: {
            const Tone5ListCells cells = Tone5ListEntryCells(e, OwnIdentity(), io_.texts);
            return Q(col == kColKind ? cells.kind : cells.code);
        }
        case kColStandard:
            // An unused entry shows standard 0, the fallback tone length and no name, whatever its
            // stored fields hold.
            return Q(used ? Tone5StandardName(e.Standard) : Tone5StandardName(0));
        case kColToneLength:
            return QString::number(used ? ToneLengthOr70(e.ToneLength) : kToneLengthFallback);
        default:
            return used ? Q(GbkToUtf8(CutAtNul(e.Name.str()))) : QString();
    }
}

bool Frm5Tone::CellTakesInput(int row, int col) const {
    // The number and kind columns never take input.
    if (col < kColCode) return false;
    const QString kind = Cell(row, kColKind);
    // A special call cannot be typed over; an unused entry gets a code first.
    if (col == kColCode) return kind.isEmpty();
    // For example, an unused entry (no kind, no code) takes input only in its code cell; once a
    // code is typed, its standard, tone length and name cells open as well.
    return !Cell(row, kColCode).isEmpty() || kind == QLatin1String("PTTID");
}

void Frm5Tone::ShowToneTable(const QString& name) {
    QString text = Q(ToneTableText(S(name), io_.texts));
    // Line ends are turned into single newlines before the table goes into the plain-text panel.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Text1_->setPlainText(text);
}

void Frm5Tone::SelectStandard(QComboBox* standard, QComboBox* toneLength) {
    // A standard without a default tone length leaves the current choice as it is.
    if (const auto length = DefaultToneLength(S(standard->currentText())))
        toneLength->setCurrentText(QString::number(*length));
    ShowToneTable(standard->currentText());
}

// --- Info codes -------------------------------------------------------------------

void Frm5Tone::ChooseInfoCode(int index) {
    // curInfoCodeID_ is 0 before the first choice, so nothing is saved then; afterwards the code
    // being left is written into the copy before another is shown.
    if (curInfoCodeID_ > 0) SaveInfoCode();
    curInfoCodeID_ = index + 1;
    // For example, index 2 shows info code 3, and the title gets "3" appended.
    Frame3_->setTitle(Q(io_.texts.LangText(3005)) + QString::number(curInfoCodeID_));
    ShowInfoCode(curInfoCodeID_);
}

void Frm5Tone::ShowInfoCode(int n) {
    const Tone5Info& info = scratch_.Tone5.Info[static_cast<std::size_t>(n - 1)];
    // A value beyond a list leaves it unselected, and the value is kept.
    Combo7_[0]->setCurrentIndex(info.Function < Combo7_[0]->count() ? info.Function : -1);
    ApplyInfoFunction();
    // Set after ApplyInfoFunction, so the stored response replaces the preset where it fits the
    // rebuilt list. With Selective the list has two entries, and a stored 2 shows unselected.
    Combo7_[1]->setCurrentIndex(info.Response < Combo7_[1]->count() ? info.Response : -1);
    const std::string digits = CutAtNul(info.Digits.str());
    // Only the first Count digits are shown: "12345" with Count 3 shows "123".
    Text5_->setText(Latin(digits.substr(0, std::min<std::size_t>(info.Count, digits.size()))));
    const bool named = info.Function != 0 && info.Function != kFunctionReset;
    Text7_->setText(named ? Q(GbkToUtf8(CutAtNul(info.Name.str()))) : QString());
}

void Frm5Tone::SaveInfoCode() {
    if (curInfoCodeID_ < 1) return;
    Tone5Info& info = scratch_.Tone5.Info[static_cast<std::size_t>(curInfoCodeID_ - 1)];
    // An unselected list leaves the stored value untouched, keeping the out-of-range values that
    // ShowInfoCode left unselected.
    if (Combo7_[0]->currentIndex() >= 0)
        info.Function = static_cast<std::uint8_t>(Combo7_[0]->currentIndex());
    if (Combo7_[1]->currentIndex() >= 0)
        info.Response = static_cast<std::uint8_t>(Combo7_[1]->currentIndex());
    const std::string digits = AsciiBytes(Text5_->text());
    info.Digits = digits;
    // Count is always the length of the box text, at most kInfoDigitsLength because of the key
    // filter.
    info.Count = static_cast<std::uint8_t>(digits.size());
    // The name is converted to GBK and fitted to 7 bytes; a name box cleared by ApplyInfoFunction
    // stores an empty name.
    info.Name = Utf8ToGbkFitting(S(Text7_->text()), kNameLength);
}

void Frm5Tone::ApplyInfoFunction() {
    const Texts& t = io_.texts;
    const int function = Combo7_[0]->currentIndex();
    QComboBox* response = Combo7_[1];
    const int keep = response->currentIndex();
    const QStringList all{Q(t.OptionText(60057)), Q(t.OptionText(60058)), Q(t.OptionText(60059))};
    response->clear();
    response->addItems(all);
    // The list is rebuilt in full each time and the previous choice restored, so leaving Selective
    // (two entries) for another function gets all three entries back.
    response->setCurrentIndex(keep);
    switch (function) {
        case kFunctionGroup:
        case kFunctionReset:
            response->setCurrentIndex(0);
            response->setEnabled(false);
            break;
        case kFunctionSelective:
            response->setEnabled(true);
            response->clear();
            // Selective offers only the first two responses and starts at the first.
            response->addItems(all.mid(0, 2));
            response->setCurrentIndex(0);
            break;
        case kTone5FunctionKill:
        case kTone5FunctionStun:
        case kTone5FunctionWake:
            response->setCurrentIndex(2);
            response->setEnabled(false);
            break;
        default:
            response->setEnabled(true);
            break;
    }
    // The name box is usable only for functions kFunctionSelective through kTone5FunctionWake; for
    // any other function it is emptied.
    const bool named = function >= kFunctionSelective && function <= kTone5FunctionWake;
    Text7_->setEnabled(named);
    if (!named) Text7_->clear();
}

// --- Grid editing ---------------------------------------------------------------------

QString Frm5Tone::Cell(int row, int col) const {
    // Converts the dialog's 1-based row to the model's 0-based row.
    return CellText(row - 1, col);
}

int Frm5Tone::CurrentGridRow() const {
    // Gives 0 when the grid has no current cell.
    return grid_->currentIndex().row() + 1;
}

void Frm5Tone::EnterCell(int row, int col) {
    if (!loaded_ || row < 1 || row > kRows || col < 0 || col >= kColumns) return;
    // The identity box refused to be left: the cell that took the click
    // opens no editor and the focus stays in the box.
    if (identityRefused_) {
        Text2_->setFocus();
        return;
    }
    // The cell is already open: nothing to do. This also absorbs the second of the currentChanged
    // and clicked signals raised by one click.
    if (row == curTone5Row_ && col == curTone5Col_) return;
    const QModelIndex at = model_->index(row - 1, col);
    // Moving the current cell commits and closes the open editor (the view
    // does that) and comes back here.
    if (grid_->currentIndex() != at) {
        grid_->setCurrentIndex(at);
        // The currentChanged raised by setCurrentIndex calls EnterCell again, now with this cell
        // current, and that call does the work.
        return;
    }
    // A special call cannot be typed over.
    if (col == kColCode && !CellTakesInput(row, col)) return;
    // The previous editor's change reaches the copy before that editor closes.
    CommitCell();
    HideCellEditors();
    // An unused entry gets a code first.
    if (col > kColCode && !CellTakesInput(row, col)) return;
    // The current cell is recorded even for number and kind cells, which open no editor.
    curTone5Row_ = row;
    curTone5Col_ = col;
    // grid_->edit works despite NoEditTriggers, since a direct edit call does not depend on the
    // triggers.
    if (col >= kColCode) grid_->edit(at);
}

void Frm5Tone::HideCellEditors() {
    // Closing a focused editor gives the focus to the grid, so the current
    // row stays on the entry just edited.
    editors_->CloseOpen();
    // Also reset here, since with no editor open CloseOpen does nothing and EditorClosed is never
    // called.
    curTone5Row_ = 0;
    curTone5Col_ = 0;
}

void Frm5Tone::EditorClosed() {
    curTone5Row_ = 0;
    curTone5Col_ = 0;
}

void Frm5Tone::CommitCell() {
    editors_->CommitOpen();
}

void Frm5Tone::CommitEditorText(int row, int col, const QString& text, int listIndex) {
    // Rows outside 1..kRows are ignored.
    if (row < 1 || row > kRows) return;
    Tone5Code& e = scratch_.Tone5.List[static_cast<std::size_t>(row - 1)];
    switch (col) {
        case kColCode:
            // The typed code is normalized against the identity in Text2 before it is stored.
            SetTone5ListDigits(e, Tone5Normalize(AsciiBytes(text), OwnIdentity()));
            break;
        case kColStandard:
            // An unselected list (-1) stores standard 0.
            e.Standard = static_cast<std::uint8_t>(std::max(0, listIndex));
            // A standard change also repairs an out-of-range tone length.
            e.ToneLength = static_cast<std::uint8_t>(ToneLengthOr70(e.ToneLength));
            break;
        case kColToneLength:
            e.ToneLength = static_cast<std::uint8_t>(text.toInt());
            break;
        case kColName:
            e.Name = Utf8ToGbkFitting(S(text), kNameLength);
            break;
        default:
            // Other columns change nothing and do not mark the entry edited.
            return;
    }
    // Marks the entry and redraws its row; per RowChanged, an editor open in that row shows the
    // stored value again.
    ListEntryChanged(row - 1);
}

void Frm5Tone::StandardPicked(int row, const QString& standard) {
    if (const auto length = DefaultToneLength(S(standard))) {
        scratch_.Tone5.List[static_cast<std::size_t>(row - 1)].ToneLength =
            static_cast<std::uint8_t>(*length);
        // Only the tone-length cell is redrawn, so the standard editor the user is working in
        // stays as it is.
        model_->CellChanged(row - 1, kColToneLength);
    }
    ShowToneTable(standard);
}

void Frm5Tone::ListEntryChanged(int k) {
    // The edited_ bit decides which entries StoreListEntries rewrites.
    edited_.set(static_cast<std::size_t>(k));
    ShowListRow(k);
}

void Frm5Tone::CellDoubleClicked(int row, int col) {
    // Acts only on the code cell of a row that has a kind, which is a special call.
    if (!loaded_ || row < 1 || col != kColCode || Cell(row, kColKind).isEmpty()) return;
    if (io_.prompter.ask(S(kResetQuestion), Buttons::OkCancel, Icon::None) != Answer::Ok) return;
    CommitCell();
    HideCellEditors();
    // The entry's code is cleared in the copy.
    SetTone5ListDigits(scratch_.Tone5.List[static_cast<std::size_t>(row - 1)], "");
    ListEntryChanged(row - 1);
    // HideCellEditors reset the current cell, so EnterCell does not stop at its same-cell check
    // and opens the code cell if it now takes input.
    EnterCell(row, kColCode);
}

void Frm5Tone::MoveToCell(int row, int col) {
    // Moving past the last row wraps to row 1; for example, Enter in the last row's tone length
    // goes to row 1's code.
    if (row > kRows) row = 1;
    grid_->setCurrentIndex(model_->index(row - 1, col));
    // When the cell was already current, no currentChanged fires, so EnterCell is called directly.
    if (curTone5Row_ != row || curTone5Col_ != col) EnterCell(row, col);
    // If no editor opened (the cell takes no input), focus goes to the grid so the grid's Enter
    // handling takes the next key.
    if (curTone5Row_ != row || curTone5Col_ != col) grid_->setFocus();
}

void Frm5Tone::EditorEnter(int col, const QString& text) {
    // The row of the open editor; with none (0) Enter does nothing.
    const int row = curTone5Row_;
    if (row < 1) return;
    switch (col) {
        case kColCode:
            // A typed code goes on to its standard; an empty code skips the rest of the row.
            if (!text.isEmpty())
                MoveToCell(row, kColStandard);
            else
                MoveToCell(row + 1, kColCode);
            break;
        case kColStandard:
            MoveToCell(row, kColToneLength);
            break;
        case kColToneLength:
            MoveToCell(row + 1, kColCode);
            break;
        default:
            // The name column comes here, moving to the next row's kind cell, which opens no
            // editor.
            MoveToCell(row + 1, kColKind);
            break;
    }
}

// --- Identity and PTT ID boxes ------------------------------------------------------

std::string Frm5Tone::OwnIdentity() const {
    // Read from the box, not the copy, so codes normalize against the identity as typed, even
    // before it is stored.
    return AsciiBytes(Text2_->text());
}

QLineEdit* Frm5Tone::PTTIDBox(int i) const {
    return binding_->Text(QStringLiteral("Text4_%1").arg(i));
}

void Frm5Tone::Text2_LostFocus() {
    const std::string id = OwnIdentity();
    // Cleared on every leave and set again only on refusal; EnterCell refuses grid cells while it
    // is set.
    identityRefused_ = false;
    if (!IsFiveCharIdOK(id, io_)) {
        identityRefused_ = true;
        Text2_->setFocus();
        return;
    }
    const std::string oldId = CutAtNul(scratch_.Tone5.ID.str());
    // An unchanged identity re-stamps nothing.
    if (id == oldId) return;
    CommitCell();
    HideCellEditors();
    // The PTT ID codes as typed so far go into the copy as they are: the
    // identity rule (shared with the fleet write) re-stamps the codes of the
    // old identity before anything is stored, so that an ANI code keeps its
    // separator; checked against the new identity it would be taken for a
    // plain code and given repeat tones.
    for (int i = 0; i < 2; ++i) {
        Tone5Code& code = i == 0 ? scratch_.Tone5.PTTIDBegin : scratch_.Tone5.PTTIDEnd;
        const std::string typed = AsciiBytes(PTTIDBox(i)->text());
        code.Digits = typed;
        code.Count = static_cast<std::uint8_t>(std::min<std::size_t>(typed.size(), kListCodeLength));
    }
    // The returned indexes are the list entries that changed; marking them edited makes
    // StoreListEntries process them.
    for (const std::size_t k : SetTone5OwnIdentity(scratch_.Tone5, id)) edited_.set(k);
    // The PTT ID boxes are refreshed from the copy before StoreAllControls, so the store reads the
    // re-stamped codes rather than the old text.
    for (int i = 0; i < 2; ++i) binding_->ShowAgain(PTTIDBox(i)->objectName());
    StoreAllControls();
    // Storing and then showing everything makes the settings, the grid and the info code reflect
    // the re-stamped copy.
    ShowScratch();
}

void Frm5Tone::Text4_LostFocus(int i) {
    QLineEdit* box = PTTIDBox(i);
    // Normalized against the identity typed in Text2.
    box->setText(Latin(Tone5Normalize(AsciiBytes(box->text()), OwnIdentity())));
}

// --- Storing ----------------------------------------------------------------------------

void Frm5Tone::StoreAllControls() {
    // Bound controls first, then the grid entries (which read the identity box), then the info
    // code on screen.
    binding_->Store();
    StoreListEntries();
    SaveInfoCode();
}

void Frm5Tone::StoreListEntries() {
    const std::string id = OwnIdentity();
    for (std::size_t k = 0; k < kTone5ListCount; ++k) {
        // An entry the user left alone goes back as it came, even where its
        // digits and Count disagree.
        if (!edited_.test(k)) continue;
        Tone5Code& e = scratch_.Tone5.List[k];
        // Blanks are trimmed from the stored digits, up to the first NUL.
        std::string digits = TrimBlanks(CutAtNul(e.Digits.str()));
        // Codes of one or two characters keep their digits; only their Count is recomputed.
        if (digits.size() > 2) {
            // The "SelfID" placeholder and "E2"/"E6" codes get the identity.
            digits = Tone5Normalize(Tone5RestampIdentity(digits, id, id), id);
            e.Digits = digits;
        }
        // Count is capped at kListCodeLength, and the tone length is repaired for each edited
        // entry.
        e.Count = static_cast<std::uint8_t>(std::min<std::size_t>(digits.size(), kListCodeLength));
        e.ToneLength = static_cast<std::uint8_t>(ToneLengthOr70(e.ToneLength));
    }
}

void Frm5Tone::OpenSpecial(Tone5CallTarget target) {
    // For a list entry the grid editor is committed and closed first; the PTT ID targets leave the
    // grid alone.
    if (target == Tone5CallTarget::ListEntry) {
        CommitCell();
        HideCellEditors();
    }
    // FrmSpecial receives this dialog and the target, and runs modally.
    FrmSpecial(*this, target, this).exec();
}

void Frm5Tone::accept() {
    // A refused identity keeps the dialog open with the focus in its box.
    if (!IsFiveCharIdOK(OwnIdentity(), io_)) {
        Text2_->setFocus();
        return;
    }
    CommitCell();
    HideCellEditors();
    // All controls and the open cell are written into the copy before the kill/stun/wake check
    // reads it.
    StoreAllControls();
    // If the check refuses, the dialog stays open, with the copy already holding the stored
    // controls.
    if (!IsInfoKillStunWakenOK(scratch_.Tone5, io_)) return;
    // Only here does the copy reach data_.
    CommitSignalScratch(data_, scratch_, SignallingDialog::FiveTone);
    QDialog::accept();
}

}  // namespace zephil
