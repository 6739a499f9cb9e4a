// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/FrmBatchEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "radio/RadioData.h"
#include "text/CodePage.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"
#include "ui/editors/ChannelGrid.h"

namespace zephil {

namespace {

// Text numbers looked up with LangQText in the language of io_.texts.
constexpr int kTextCaption = 1081;
constexpr int kTextChange = 1082;
constexpr int kTextOn = 5304;
constexpr int kTextRefusedHeading = 1083;
constexpr int kTextShiftOff = 1210;

// Maps each refusal reason to the text number that explains it; any reason without a case here
// gets the text of the default branch.
int RefusalText(ChannelRefusal reason) {
    switch (reason) {
        case ChannelRefusal::TxOutOfBand:
            return 1084;
        case ChannelRefusal::SquelchNotOffered:
            return 1085;
        case ChannelRefusal::CodeNotInUse:
            return 1086;
        case ChannelRefusal::ExclusiveSettings:
            return 1087;
        case ChannelRefusal::NoLocationLeft:
            return 7342;
        default:
            return 1088;
    }
}

// Decimal strings in the given order. They become list entries whose text is the stored number
// (ValueRule::Number), not their position.
QStringList Numbers(const std::vector<int>& numbers) {
    QStringList out;
    for (int n : numbers) out << QString::number(n);
    return out;
}

}  // namespace

// Empty when nothing was refused, so the caller can skip the message. Otherwise the result is a
// heading line and then one line per refused channel, "row label: reason". Two refusals give three
// lines joined by '\n'.
QString RefusalMessage(const std::vector<ChannelRefused>& refused, const Texts& texts) {
    if (refused.empty()) return {};
    QStringList lines = {LangQText(texts, kTextRefusedHeading)};
    // Refusals are listed in the order EditChannels reported them.
    for (const ChannelRefused& r : refused) {
        // The slots keep the editor's own messages.
        const QString why = r.reason == ChannelRefusal::VfoNotDeleted ? QString::fromLatin1(kVfoNullMessage)
                            : r.reason == ChannelRefusal::LastMemoryChannel
                                ? QString::fromLatin1(kLastChannelMessage)
                                : LangQText(texts, RefusalText(r.reason));
        // RowLabel names the slot as the grid does, so VFO and TRF slots read as in the grid
        // rather than as plain numbers.
        lines << ChannelGridModel::RowLabel(r.channelNo) + QStringLiteral(": ") + why;
    }
    return lines.join(QLatin1Char('\n'));
}

// One line of the dialog. The key names the tick box ("Change_" + key) and is what ChangeBox and
// RowKeys work with. The controls are laid out and tabbed through in this order.
struct FrmBatchEdit::Row {
    QString key;
    // Carries the field's name: ticked, the row's value is set.
    QCheckBox* change;
    std::vector<QWidget*> controls;
    // The fields the row sets, as the controls stand.
    std::function<std::vector<std::string>()> fields;
};

// The dialog opens showing the settings of the first chosen channel, or of a default record when
// that channel is not in the list or no channel was chosen. Only ticked rows are later applied to
// every chosen channel.
FrmBatchEdit::FrmBatchEdit(RadioData& data, std::vector<int> channels, const UserIo& io,
                           ChannelEditorSetup setup, QWidget* parent)
    : QDialog(parent), data_(data), channels_(std::move(channels)), io_(io), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("FrmBatchEdit"));
    // The count in the caption is the number of channels handed in, e.g. " (3)" for three rows.
    setWindowTitle(LangQText(io_.texts, kTextCaption) + QStringLiteral(" (%1)").arg(channels_.size()));
    // A negative index means "not found". An empty selection is treated the same way.
    const int first = channels_.empty() ? -1 : FindChannelIndex(data_.channels, channels_.front());
    values_ = first >= 0 ? data_.channels.UFreData[static_cast<std::size_t>(first)] : DefaultChannelRecord(1);
    // The binding must exist before BuildTable, whose rows add their controls to it. BuildLayout
    // needs the finished rows_.
    binding_ = new Binding(this);
    BuildTable();
    BuildLayout();
    // Show fills the controls from values_ and then hides or disables the fields that the current
    // shift, tone types and signal leave unused.
    binding_->Show([this] { ShowDependents(); });
    InstallEnterMovesOn(this);
}

FrmBatchEdit::~FrmBatchEdit() = default;

// Builds every row in the order it is shown. Each control is bound to a field of values_, and each
// row gets a function that names the record fields it sets.
void FrmBatchEdit::BuildTable() {
    Binding& b = *binding_;
    FreData& r = values_;
    const Texts& t = io_.texts;
    auto list = [&](const char* name, IntField field, const QStringList& entries,
                    ValueRule rule = ValueRule::Index) -> QWidget* {
        // StoreShown keeps a value that no entry matches, so an odd value in the first channel is
        // not overwritten just by opening the dialog.
        QComboBox* combo = b.AddList(name, std::move(field), entries, rule, OutsideRule::StoreShown);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return combo;
    };
    auto check = [&](const char* name, IntField field) -> QWidget* {
        QCheckBox* box = b.AddCheck(name, std::move(field));
        box->setText(LangQText(t, kTextOn));
        return box;
    };
    // For rows that always set the same fields, whatever the controls show.
    auto fixed = [](std::vector<std::string> fields) { return [fields] { return fields; }; };
    auto label = [&](int text, int second = 0) {
        QString caption = LangQText(t, text);
        if (second != 0) caption += QLatin1Char(' ') + LangQText(t, second);
        return caption;
    };
    const ChannelEntryLists lists = ChannelEntryListsFor(t, setup_.Show2Tone);
    const QStringList& toneTypes = lists.toneTypes;
    const QStringList& ctcss = lists.ctcss;
    const QStringList& dcs = lists.dcs;
    const QStringList& pttIds = lists.pttIds;

    // Shift: none, "+" or "-" with an offset; a split channel is made in the editor.
    QWidget* shift = list("Combo2", Field(r, &FreData::ShiftDir),
                          TextsByNumber(t, {kTextShiftOff}) + QStringList{"+", "-"});
    // The offset lives in TxFreq. It is shown only when the shift is "+" or "-", and it is
    // formatted with a silent prompter so a damaged value opens no message box.
    QLineEdit* offset = b.AddText(
        QStringLiteral("Text1_1"),
        {[this] {
             const bool shifted = values_.ShiftDir == ShiftDir::Plus || values_.ShiftDir == ShiftDir::Minus;
             SilentPrompter quiet;
             return shifted ? Q(DigitsToFreqText(values_.TxFreq.str(), UserIo{quiet, io_.texts})) : QString();
         },
         [this](const QString& text) {
             // A shifted channel stores the typed number rounded to five decimals ("0.6" becomes
             // "0.60000") and converted to digits. Without a shift, or when the text is not a
             // number, nine zeros are stored.
             const auto mhz = ParseNumber(S(text));
             const bool shifted = values_.ShiftDir != ShiftDir::None;
             values_.TxFreq = shifted && mhz ? FreqTextToDigits(FormatNumber(*mhz, "#0.00000")) : "000000000";
         }},
        DigitsAndPointAlphabet(9));
    AddRow("Shift", label(1108), {shift, offset}, fixed({"ShiftDir", "TxFreq"}));

    // The name is stored GBK-encoded, cut at the first NUL and trimmed for display. It is written
    // back re-encoded so it fits the six-byte field.
    QLineEdit* name = b.AddText(
        QStringLiteral("Text1_2"),
        {[this] { return Q(GbkToUtf8(CutAtNul(values_.Name.str()))).trimmed(); },
         [this](const QString& text) { values_.Name = Utf8ToGbkFitting(S(text), FixedText<6>::size()); }},
        NameAlphabet(6, false));
    AddRow("Name", label(1103), {name}, fixed({"Name"}));

    AddRow("Bandwidth", label(1106),
           {list("Combo1_1", Field(r, &FreData::Bandwidth), ToQStringList(BandwidthNames()))},
           fixed({"Bandwidth"}));
    AddRow("TxPower", label(1109), {list("Combo1_2", Field(r, &FreData::TxPower), lists.power)},
           fixed({"TxPower"}));

    // A tone row sets the type and the code list the type uses.
    struct Tone {
        const char* key;
        int second;
        const char *type, *ctcss, *dcs, *inverted;
        std::int16_t FreData::*typeField;
        std::int16_t FreData::*ctcssField;
        std::int16_t FreData::*dcsField;
        const char *ctcssName, *dcsName;
    };
    const Tone tones[] = {{"RxTone", 1112, "Combo1_5", "Combo3_0", "Combo3_2", "Check2_0",
                           &FreData::RxToneType, &FreData::RxCTCSS, &FreData::RxDCS, "RxCTCSS", "RxDCS"},
                          {"TxTone", 1113, "Combo1_10", "Combo3_1", "Combo3_3", "Check2_1",
                           &FreData::TxToneType, &FreData::TxCTCSS, &FreData::TxDCS, "TxCTCSS", "TxDCS"}};
    for (const Tone& tone : tones) {
        QWidget* type = list(tone.type, Field(r, tone.typeField), toneTypes);
        QWidget* c = list(tone.ctcss, Field(r, tone.ctcssField), ctcss);
        // The DCS list and the inverted box are both bound to the one DCS field, through adapters
        // for its code part and its inversion part.
        QWidget* d = list(tone.dcs, ChannelDcsCode(r.*tone.dcsField), dcs);
        QCheckBox* inverted = b.AddCheck(tone.inverted, ChannelDcsInverted(r.*tone.dcsField));
        inverted->setText(LangQText(t, 1301));
        const std::string typeName = tone.key == std::string("RxTone") ? "RxToneType" : "TxToneType";
        // Evaluated when OK is pressed. It sets the tone type, plus only the code field of the
        // chosen type. The DCS field carries the inversion too, so it needs no name of its own.
        AddRow(tone.key, label(1107, tone.second), {type, c, d, inverted}, [this, tone, typeName] {
            const int chosen = values_.*tone.typeField;
            if (chosen == ToneType::CTCSS) return std::vector<std::string>{typeName, tone.ctcssName};
            if (chosen == ToneType::DCS) return std::vector<std::string>{typeName, tone.dcsName};
            return std::vector<std::string>{typeName};
        });
    }
    // UserCTCSS is held in tenths: 885 is shown as "88.5". UserCTCSSValue turns the typed text
    // back into tenths.
    QLineEdit* user = b.AddText(QStringLiteral("Text2"),
                                {[this] { return Q(FormatNumber(values_.UserCTCSS / 10.0, "#0.0")); },
                                 [this](const QString& box) { values_.UserCTCSS = UserCTCSSValue(S(box)); }},
                                DigitsAndPointAlphabet(5));
    AddRow("UserCTCSS", label(1160), {user}, fixed({"UserCTCSS"}));

    const QStringList& signalling = lists.signalling;
    const QStringList& memories = lists.memories;
    // The signal list is bound by naming, so its entries need not follow the codes in order.
    // ShowDependents therefore reads the choice through the same naming, by its text.
    QComboBox* signal = b.AddNamedList(QStringLiteral("Combo1_4"), Field(r, &FreData::OptSignal), signalling,
                                       ChannelSignalNaming(), OutsideRule::StoreShown);
    signal->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AddRow("Signal", label(1110),
           {signal, list("Combo4_0", Field(r, &FreData::DTMFCode), memories),
            list("Combo4_1", Field(r, &FreData::TwoToneCode), Numbers(setup_.TwoToneCodesInUse),
                 ValueRule::Number),
            list("Combo4_2", Field(r, &FreData::FiveToneID), Numbers(setup_.FiveToneIdsInUse),
                 ValueRule::Number)},
           [this] {
               // Like the tone rows, a signal row sets the signal and only the code field that the
               // chosen signal uses.
               switch (values_.OptSignal) {
                   case OptSignal::DTMF:
                       return std::vector<std::string>{"OptSignal", "DTMFCode"};
                   case OptSignal::TwoTone:
                       return std::vector<std::string>{"OptSignal", "TwoToneCode"};
                   case OptSignal::FiveTone:
                       return std::vector<std::string>{"OptSignal", "FiveToneID"};
                   default:
                       return std::vector<std::string>{"OptSignal"};
               }
           });

    AddRow("DTMFPTTID", label(1743), {list("Combo1_7", Field(r, &FreData::DTMFPTTID), pttIds)},
           fixed({"DTMFPTTID"}));
    AddRow("FiveTonePTTID", label(1744), {list("Combo1_8", Field(r, &FreData::FiveTonePTTID), pttIds)},
           fixed({"FiveTonePTTID"}));
    AddRow(
        "SquelchMode", label(1745),
        {list("Combo1_9", Field(r, &FreData::SquelchMode), TextsByNumber(t, {1784, 1785, 1786, 1787, 1788}))},
        fixed({"SquelchMode"}));
    AddRow("BusyLock", label(1717),
           {list("Combo1_13", Field(r, &FreData::BusyLock),
                 TextsByNumber(t, {1755}) + QStringList{"Repeater", "Busy"})},
           fixed({"BusyLock"}));
    AddRow("TxInhibit", label(1105), {check("Check1", Field(r, &FreData::TxInhibit))}, fixed({"TxInhibit"}));
    AddRow("ScanAdd", label(1111), {check("Check6", Field(r, &FreData::ScanAdd))}, fixed({"ScanAdd"}));
    AddRow("Reverse", label(1207), {check("Check4_0", Field(r, &FreData::Reverse))}, fixed({"Reverse"}));
    AddRow("TalkAround", label(1114), {check("Check4_1", Field(r, &FreData::TalkAround))},
           fixed({"TalkAround"}));

    // A change to the shift, either tone type or the signal re-runs ShowDependents, so the
    // dependent fields follow the choice at once.
    for (const char* name : {"Combo2", "Combo1_5", "Combo1_10", "Combo1_4"})
        b.OnChange(QString::fromLatin1(name), [this] { ShowDependents(); });
}

void FrmBatchEdit::AddRow(const char* key, const QString& label, std::vector<QWidget*> controls,
                          std::function<std::vector<std::string>()> fields) {
    // The tick box is owned by the dialog, and the row keeps only a pointer to it.
    Row row{QString::fromLatin1(key), new QCheckBox(label, this), std::move(controls), std::move(fields)};
    row.change->setObjectName(QStringLiteral("Change_") + row.key);
    // The row's name names its controls for a screen reader: "Bandwidth",
    // "RX Tone 2", "Tx Inhibit On".
    const QString name = LabelName(label);
    // The tick box reads "Change: <row name>".
    row.change->setAccessibleName(LangQText(io_.texts, kTextChange) + QStringLiteral(": ") + name);
    for (std::size_t i = 0; i < row.controls.size(); ++i) {
        QWidget* control = row.controls[i];
        if (auto* button = qobject_cast<QCheckBox*>(control))
            control->setAccessibleName(name + QLatin1Char(' ') + LabelName(button->text()));
        else
            control->setAccessibleName(i == 0 ? name : name + QLatin1Char(' ') + QString::number(i + 1));
        // Qt on Linux names a list by its entry: the description carries the row's name.
        if (qobject_cast<QComboBox*>(control)) control->setAccessibleDescription(control->accessibleName());
    }
    // Touching a value ticks its row.
    QCheckBox* change = row.change;
    auto tick = [this, change] {
        // Binding::Loading guards against values being filled in by the program, so only a user's
        // change ticks the row.
        if (!binding_->Loading()) change->setChecked(true);
    };
    // activated, clicked and textEdited come only from the user, not from setters, so filling the
    // controls ticks nothing.
    for (QWidget* control : row.controls) {
        if (auto* combo = qobject_cast<QComboBox*>(control))
            connect(combo, &QComboBox::activated, this, tick);
        if (auto* box = qobject_cast<QCheckBox*>(control)) connect(box, &QCheckBox::clicked, this, tick);
        if (auto* text = qobject_cast<QLineEdit*>(control)) connect(text, &QLineEdit::textEdited, this, tick);
    }
    rows_.push_back(std::move(row));
}

// Column 0 holds the tick boxes and column 1 each row's fields, left-aligned with a stretch after
// them.
void FrmBatchEdit::BuildLayout() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    int at = 0;
    for (const Row& row : rows_) {
        grid->addWidget(row.change, at, 0);
        auto* controls = new QHBoxLayout;
        controls->setSpacing(6);
        for (QWidget* control : row.controls) controls->addWidget(control);
        controls->addStretch();
        grid->addLayout(controls, at, 1);
        ++at;
    }
    grid->setColumnStretch(1, 1);
    // The first field of every row has one width, the widest list's or a
    // frequency's; the offset box beside the shift is as wide as a frequency.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000.000000")) + 12;
    int fieldWidth = numberWidth;
    // Rows that start with a check box keep their own width.
    for (const Row& row : rows_)
        if (!qobject_cast<QCheckBox*>(row.controls.front()))
            fieldWidth = std::max(fieldWidth, row.controls.front()->sizeHint().width());
    for (const Row& row : rows_)
        if (!qobject_cast<QCheckBox*>(row.controls.front())) row.controls.front()->setFixedWidth(fieldWidth);
    // The offset is not a row's first field, so the loop above leaves it at its natural size.
    findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setFixedWidth(numberWidth);
    // Tab goes down the rows: a row's box, then its fields.
    QWidget* previous = nullptr;
    for (const Row& row : rows_) {
        std::vector<QWidget*> order{row.change};
        order.insert(order.end(), row.controls.begin(), row.controls.end());
        for (QWidget* w : order) {
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
    }

    const OkCancelRow buttons = MakeOkCancelRow(this);
    SetOKCancelCaptions(this, io_.texts);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(8);
    top->addLayout(buttons.layout);
    // With a fixed size the dialog follows its size hint, shrinking and growing as ShowDependents
    // hides and shows fields.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

// Works on the controls' current state, not on values_, so it is right while the user is still
// choosing.
void FrmBatchEdit::ShowDependents() {
    auto list = [this](const char* name) { return findChild<QComboBox*>(QLatin1String(name)); };
    // The shift list is bound by index, so the index equals the ShiftDir value.
    findChild<QLineEdit*>(QStringLiteral("Text1_1"))
        ->setEnabled(list("Combo2")->currentIndex() != ShiftDir::None);
    const struct {
        const char *type, *ctcss, *dcs, *inverted;
    } sides[] = {{"Combo1_5", "Combo3_0", "Combo3_2", "Check2_0"},
                 {"Combo1_10", "Combo3_1", "Combo3_3", "Check2_1"}};
    for (const auto& side : sides) {
        // Tone types are bound by index too: CTCSS shows its list, DCS shows its list and the
        // inverted box, and any other type shows neither.
        const int type = list(side.type)->currentIndex();
        list(side.ctcss)->setVisible(type == ToneType::CTCSS);
        list(side.dcs)->setVisible(type == ToneType::DCS);
        findChild<QCheckBox*>(QLatin1String(side.inverted))->setVisible(type == ToneType::DCS);
    }
    const int signal = ChannelSignalNaming().code(list("Combo1_4")->currentText());
    list("Combo4_0")->setVisible(signal == OptSignal::DTMF);
    list("Combo4_1")->setVisible(signal == OptSignal::TwoTone);
    list("Combo4_2")->setVisible(signal == OptSignal::FiveTone);
}

// The first row with that key, or nullptr when no row has it.
QCheckBox* FrmBatchEdit::ChangeBox(const QString& row) const {
    for (const Row& r : rows_)
        if (r.key == row) return r.change;
    return nullptr;
}

// Keys in the order the rows are shown.
QStringList FrmBatchEdit::RowKeys() const {
    QStringList keys;
    for (const Row& r : rows_) keys << r.key;
    return keys;
}

ChannelEdit FrmBatchEdit::Edit() {
    // Store first, so values_ holds what the controls show and the row functions read the current
    // tone types and signal.
    binding_->Store();
    ChannelEdit edit{values_, {}};
    // Only ticked rows contribute, and each adds the fields its function names now; fields of
    // unticked rows stay unchanged in every channel.
    for (const Row& r : rows_)
        if (r.change->isChecked())
            for (const std::string& field : r.fields()) edit.fields.push_back(field);
    return edit;
}

void FrmBatchEdit::accept() {
    // The dialog is accepted even when some channels were refused. result_ keeps the outcome, and
    // the refusals are shown once, in a single message.
    result_ = EditChannels(data_, channels_, Edit());
    if (!result_.refused.empty()) io_.prompter.message(S(RefusalMessage(result_.refused, io_.texts)));
    QDialog::accept();
}

}  // namespace zephil
