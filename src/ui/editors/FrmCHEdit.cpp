// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/FrmCHEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "base/Twips.h"
#include "datafile/ChannelBatch.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "radio/RadioData.h"
#include "radio/SignallingFixes.h"
#include "text/CodePage.h"
#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/LabelledRows.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

// Text numbers of the dialog.
constexpr int kTextCaption = 1300;
// Heads the tone-type and signalling lists built in ChannelEntryListsFor, so index 0 of both means
// no tone or no signalling; ShowToneLists, RebuildSquelchList and the PTT-ID handlers rely on
// that.
constexpr int kTextOff = 1206;
constexpr int kTextInvert = 1301;
// First entry of the shift list, ahead of "+", "-" and "TX"; the list index is the stored ShiftDir
// value.
constexpr int kTextShiftOff = 1210;
// Heads the busy-lock list. The same text number also heads the PTT-ID lists, whose index 0
// OnPttIdChosen treats as off.
constexpr int kTextBusyOff = 1755;

// The signalling list's own texts.
const QString kDTMF = QStringLiteral("DTMF");
// Offered only when the setup asks for 2Tone, so the signalling list's indexes differ between
// radios; ChannelSignalNaming stores codes rather than indexes for this reason.
const QString k2Tone = QStringLiteral("2Tone");
const QString k5Tone = QStringLiteral("5Tone");

// Controls the dependencies reach.
constexpr char kReceiveBox[] = "Text1_0";
// Hidden. It holds what the record keeps in TxFreq: the offset for a + or - shift, or the transmit
// frequency for a split. The shown transmit box is derived from it.
constexpr char kOffsetBox[] = "Text1_1";
constexpr char kTransmitBox[] = "Text1_10";
// Hidden like the offset box. LeaveTransmitBox sets it from the two frequencies, and EnableAll and
// TransmitShown read it.
constexpr char kShiftList[] = "Combo2";
constexpr char kUserCTCSSBox[] = "Text2";
constexpr char kSignalList[] = "Combo1_4";
constexpr char kDtmfPttIdList[] = "Combo1_7";
constexpr char kFiveTonePttIdList[] = "Combo1_8";
constexpr char kSquelchList[] = "Combo1_9";
// Hidden and bound to no field. It holds every squelch text, and the shown squelch list is a
// subset of it rebuilt by RebuildSquelchList.
constexpr char kFullSquelchList[] = "Combo1_11";
constexpr char kDtmfCodeList[] = "Combo4_0";
constexpr char kFiveToneIdList[] = "Combo4_2";
constexpr char kScanCheck[] = "Check6";
constexpr char kReverseCheck[] = "Check4_0";
constexpr char kTalkAroundCheck[] = "Check4_1";
// DTMF code, 2-tone code and 5-tone ID lists. They share one grid cell, and ShowCodeList hides all
// three before showing the one for the chosen DTMF or 5Tone signalling.
constexpr const char* kCodeLists[] = {"Combo4_0", "Combo4_1", "Combo4_2"};

// The tone controls of the receive (0) and the transmit (1) side.
struct ToneSide {
    // Object names of one side's controls. The type list picks off, CTCSS or DCS, and the CTCSS
    // list, DCS list and invert box share the grid cells next to it.
    const char* type;
    const char* ctcss;
    const char* dcs;
    const char* inverted;
};
// Index 0 is the receive side and 1 the transmit side. This matches the side argument of
// ShowToneLists and OnToneTypeChosen, and the Reverse choice in RebuildSquelchList.
constexpr ToneSide kToneSides[] = {{"Combo1_5", "Combo3_0", "Combo3_2", "Check2_0"},
                                   {"Combo1_10", "Combo3_1", "Combo3_3", "Check2_1"}};

// Count of one-character boxes that together edit the channel name.
constexpr int kNameBoxes = 6;
// k = 0 gives "Text1_2" and k = 5 gives "Text1_7". These names stay clear of the receive, offset
// and transmit boxes.
QString NameBox(int k) {
    return QStringLiteral("Text1_%1").arg(2 + k);
}

// Labels: object name, text number, and a second text after a blank.
struct LabelText {
    // Object name the label is created under and later found by in kPlaces.
    const char* name;
    int text;
    // Zero means the label has no second text.
    int second = 0;
};
// Label2_5 and Label2_10 share their first text and differ only in the second; they label the
// receive and transmit tone rows.
constexpr LabelText kLabels[] = {
    {"Label1_0", 1101},       {"Label1_1", 1102},        {"Label1_2", 1103}, {"Label1_3", 1140},
    {"Label2_0", 1104},       {"Label2_1", 1106},        {"Label2_2", 1109}, {"Label2_4", 1110},
    {"Label2_5", 1107, 1112}, {"Label2_10", 1107, 1113}, {"Label2_7", 1743}, {"Label2_8", 1744},
    {"Label2_9", 1745},       {"Label2_13", 1717},       {"Label3", 1160},
};

// Where the shown controls sit. Left: labels, the boxes and lists, the tone or
// code list of the row (one shown at a time) and the invert box; column 4
// keeps a gap; right: labels and lists.
struct Place {
    // Object name of a control that BuildTable or BuildLayout has already created.
    const char* name;
    int row;
    int column;
};
// Combo3_0 and Combo3_2, Combo3_1 and Combo3_3, and the three code lists each share one cell, with
// ShowToneLists or ShowCodeList showing at most one of them. The name boxes are not listed here;
// BuildLayout places them in kNameRow.
constexpr Place kPlaces[] = {
    {"Label1_0", 0, 0},  {"Text1_0", 0, 1},   {"Label1_3", 1, 0},  {"Text1_10", 1, 1}, {"Label1_2", 2, 0},
    {"Label2_5", 3, 0},  {"Combo1_5", 3, 1},  {"Combo3_0", 3, 2},  {"Combo3_2", 3, 2}, {"Check2_0", 3, 3},
    {"Label2_10", 4, 0}, {"Combo1_10", 4, 1}, {"Combo3_1", 4, 2},  {"Combo3_3", 4, 2}, {"Check2_1", 4, 3},
    {"Label3", 5, 0},    {"Text2", 5, 1},     {"Label2_4", 6, 0},  {"Combo1_4", 6, 1}, {"Combo4_0", 6, 2},
    {"Combo4_1", 6, 2},  {"Combo4_2", 6, 2},  {"Label2_1", 0, 5},  {"Combo1_1", 0, 6}, {"Label2_2", 1, 5},
    {"Combo1_2", 1, 6},  {"Label2_13", 2, 5}, {"Combo1_13", 2, 6}, {"Label2_7", 3, 5}, {"Combo1_7", 3, 6},
    {"Label2_8", 4, 5},  {"Combo1_8", 4, 6},  {"Label2_9", 5, 5},  {"Combo1_9", 5, 6},
};
// Must equal the row of Label1_2 in kPlaces so that the name boxes sit beside their label.
constexpr int kNameRow = 2;
// Lists of one column share one width (the squelch list may grow to the full
// list).
constexpr const char* kLeftLists[] = {"Combo1_5", "Combo1_10", "Combo1_4"};
// BuildLayout places these in column 6 under the labels in column 5.
constexpr const char* kRightLists[] = {"Combo1_1", "Combo1_2", "Combo1_13",
                                       "Combo1_7", "Combo1_8", "Combo1_9"};
// Order, left to right, of the check boxes in the row under the grid.
constexpr const char* kCheckRow[] = {"Check1", "Check6", "Check4_0", "Check4_1"};
// Controls the window keeps without showing them.
constexpr const char* kHidden[] = {"Label1_1", "Text1_1",  "Combo2",    "Label2_0",  "Combo1_0",
                                   "Combo1_3", "Combo1_6", "Combo1_11", "Combo1_12", "Combo1_14",
                                   "Check5",   "Check3",   "Check7"};

// Labels sit 100 twips left of their control.
constexpr int kLabelGap = TwipsToPixels(100);

// SquelchMode is the position of the shown squelch text in the full list.
Naming SquelchNaming(const QComboBox* full) {
    // A shown text maps to its position in the full list, and a text the full list lacks maps to
    // 0. For example, if the shown list holds only the first and fourth full entries, choosing its
    // second entry stores 3.
    return {[full](int code) { return full->itemText(code); },
            [full](const QString& name) { return std::max(full->findText(name), 0); }};
}

// Turns code numbers such as {0, 3, 7} into the list entries "0", "3" and "7".
QStringList Numbers(const std::vector<int>& numbers) {
    QStringList out;
    for (int n : numbers) out << QString::number(n);
    return out;
}

// Narrows to the 16-bit width of the record fields.
std::int16_t I16(int v) {
    return static_cast<std::int16_t>(v);
}

}  // namespace

// RxDCS / TxDCS: a list of the code and an invert box share the field.
IntField ChannelDcsCode(std::int16_t& dcs) {
    // The getter keeps only the code bits. The setter replaces the code and keeps the invert bit,
    // so the list and the invert box can edit one field in either order. It assumes the code fits
    // within kDCSCodeMask, so adding the flag keeps the two apart.
    return {[&dcs] { return dcs & kDCSCodeMask; },
            [&dcs](int code) { dcs = static_cast<std::int16_t>(code + (dcs & kDCSInverted)); }};
}
// The getter returns the flag's bit value, not 1, so any nonzero value ticks the box. The setter
// keeps the code and adds the flag only for a nonzero value.
IntField ChannelDcsInverted(std::int16_t& dcs) {
    return {[&dcs] { return dcs & kDCSInverted; },
            [&dcs](int on) {
                dcs = static_cast<std::int16_t>((dcs & kDCSCodeMask) + (on != 0 ? kDCSInverted : 0));
            }};
}

// Maps OptSignal codes to the fixed names. Any other name, including the translated "off" entry,
// maps back to OptSignal::None, and a code without a name shows as an empty string.
Naming ChannelSignalNaming() {
    return {[](int code) {
                return code == OptSignal::DTMF       ? kDTMF
                       : code == OptSignal::TwoTone  ? k2Tone
                       : code == OptSignal::FiveTone ? k5Tone
                                                     : QString();
            },
            [](const QString& name) -> int {
                return name == kDTMF    ? OptSignal::DTMF
                       : name == k2Tone ? OptSignal::TwoTone
                       : name == k5Tone ? OptSignal::FiveTone
                                        : OptSignal::None;
            }};
}

// The CTCSS list ends with "Define" after the standard tones. The memories list is "M1" to "M16",
// so DTMFCode index 0 stands for M1.
ChannelEntryLists ChannelEntryListsFor(const Texts& t, bool show2Tone) {
    ChannelEntryLists l;
    l.toneTypes = TextsByNumber(t, {kTextOff}) + QStringList{"CTCSS", "DCS"};
    l.ctcss = ToQStringList(CTCSSNames()) << QStringLiteral("Define");
    l.dcs = ToQStringList(DCSCodes());
    l.pttIds = TextsByNumber(t, {1755, 1765, 1766, 1767});
    l.power = TextsByNumber(t, {1205, 1221, 1204});
    l.signalling = TextsByNumber(t, {kTextOff}) << kDTMF;
    if (show2Tone) l.signalling << k2Tone;
    l.signalling << k5Tone;
    for (int m = 1; m <= 16; ++m) l.memories << QStringLiteral("M%1").arg(m);
    return l;
}

// Collects the indexes of 2-tone and 5-tone entries whose Empty flag is 0; the code lists show
// only these numbers. The repair callback captures data by reference, so the setup must not
// outlive data.
ChannelEditorSetup ChannelEditorSetupFor(RadioData& data, bool show2Tone) {
    ChannelEditorSetup setup;
    setup.Show2Tone = show2Tone;
    const auto& twoTone = data.signalling.Tone2.Entries;
    for (std::size_t k = 0; k < twoTone.size(); ++k)
        if (twoTone[k].Empty == 0) setup.TwoToneCodesInUse.push_back(static_cast<int>(k));
    const auto& fiveTone = data.signalling.Tone5.List;
    for (std::size_t k = 0; k < fiveTone.size(); ++k)
        if (fiveTone[k].Empty == 0) setup.FiveToneIdsInUse.push_back(static_cast<int>(k));
    setup.FixMemChannelRefs = [&data] { FixMemChannelRefs(data); };
    return setup;
}

// Order matters. The controls must exist before BuildLayout looks them up by name. current_ is
// loaded after BuildTable because the fields refer to the member itself. ReserveListColumns
// measures the filled lists before Show writes the record into the controls.
FrmCHEdit::FrmCHEdit(RadioData& data, int channelNo, const UserIo& io, ChannelEditorSetup setup,
                     QWidget* parent)
    : QDialog(parent), data_(data), channelNo_(channelNo), io_(io), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("FrmCHEdit"));
    setWindowTitle(LangQText(io_.texts, kTextCaption) + QStringLiteral("--- CH ") +
                   Q(ChannelLabel(channelNo_)));
    binding_ = new Binding(this);
    BuildTable();
    BuildLayout();
    // A channel that is not in the list yet starts from the default record for its number.
    const int at = FindChannelIndex(data_.channels, channelNo_);
    current_ =
        at >= 0 ? data_.channels.UFreData[static_cast<std::size_t>(at)] : DefaultChannelRecord(channelNo_);
    ReserveListColumns();
    binding_->Show([this] { ShowDependents(); });
    // A receive field of nine F digits counts as no frequency, like an empty one, so only the
    // receive box stays enabled.
    const std::string rx = CutAtNul(current_.RxFreq.str());
    if (current_.Present == 1 && !rx.empty() && rx != "FFFFFFFFF")
        EnableAll();
    else
        DisableAllButReceive();
    InstallEnterMovesOn(this);
    // The receive box takes the focus first because it alone decides whether the other fields can
    // be used.
    Box(kReceiveBox)->setFocus();
}

FrmCHEdit::~FrmCHEdit() {
    // The boxes outlive this part of the dialog; their last focus change must
    // not come here.
    Box(kTransmitBox)->removeEventFilter(this);
    Box(kUserCTCSSBox)->removeEventFilter(this);
}

// One row per control, in the order Tab and Enter go through the fields.
void FrmCHEdit::BuildTable() {
    // Controls are added in Tab and Enter order, and Binding stores them in that order too. The
    // receive box, shift list and offset box therefore reach the record before the transmit box.
    Binding& b = *binding_;
    FreData& r = current_;
    const Texts& t = io_.texts;
    using R = ValueRule;
    // The rule defaults to storing the list index; lists of code numbers pass R::Number.
    auto list = [&](const char* name, IntField field, const QStringList& entries, R rule = R::Index) {
        QComboBox* combo = b.AddList(name, std::move(field), entries, rule, OutsideRule::StoreShown);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return combo;
    };
    auto named = [&](const char* name, IntField field, const QStringList& entries, Naming naming) {
        b.AddNamedList(name, std::move(field), entries, std::move(naming), OutsideRule::StoreShown)
            ->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    };
    auto check = [&](const char* name, IntField field, int text) {
        b.AddCheck(name, std::move(field))->setText(LangQText(t, text));
    };
    // Every text box keeps the cursor where it was when it gains the focus.
    auto text = [&](const char* name, TextField field, const KeyAlphabet& alphabet) {
        return b.AddText(name, std::move(field), alphabet, OnFocus::KeepCursor);
    };
    const ChannelEntryLists lists = ChannelEntryListsFor(t, setup_.Show2Tone);
    const QStringList& toneTypes = lists.toneTypes;
    const QStringList& ctcss = lists.ctcss;
    const QStringList& dcs = lists.dcs;
    const QStringList& pttIds = lists.pttIds;
    const QStringList& signalling = lists.signalling;
    const QStringList& memories = lists.memories;
    // The full squelch list is the source of the shown one.
    auto* fullSquelch = new QComboBox(this);
    // Only the object name makes it reachable through List(); no field is bound to it.
    fullSquelch->setObjectName(kFullSquelchList);
    fullSquelch->addItems(TextsByNumber(t, {1784, 1785, 1786, 1787, 1788}));
    fullSquelch->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // A record not marked present shows an empty receive box. StoreReceive checks the text before
    // it is stored.
    text(kReceiveBox,
         {[this] {
              return current_.Present == 1 ? Q(DigitsToFreqText(current_.RxFreq.str(), io_)) : QString();
          },
          [this](const QString& box) { StoreReceive(box); }},
         DigitsAndPointAlphabet(9));
    // Direction and offset stand behind the transmit box: shown before it,
    // stored (in this order) after the receive frequency.
    list(kShiftList, Field(r, &FreData::ShiftDir),
         TextsByNumber(t, {kTextShiftOff}) + QStringList{"+", "-", "TX"});
    b.StoreOnlyOnStore(kShiftList);
    // Shows the TxFreq digits as a frequency, which is an offset or a split transmit frequency
    // depending on the direction.
    text(kOffsetBox,
         {[this] { return Q(DigitsToFreqText(current_.TxFreq.str(), io_)); },
          [this](const QString& box) { StoreOffset(box); }},
         DigitsAndPointAlphabet(9));
    // The box has no setter. What is typed reaches the record only through LeaveTransmitBox, which
    // rewrites the shift list and offset box stored ahead of it.
    text(kTransmitBox, {[this] { return TransmitShown(); }, {}}, AsciiAlphabet(9));
    for (int k = 0; k < kNameBoxes; ++k) {
        const auto at = static_cast<std::size_t>(k);
        // Each box shows one character of the decoded name, trimmed; a name of "AB" fills the
        // first two boxes and leaves four empty.
        TextField field{[this, k] {
                            const QString name = Q(GbkToUtf8(CutAtNul(current_.Name.str())));
                            return k < name.size() ? QString(name.at(k)).trimmed() : QString();
                        },
                        [this, at](const QString& box) { nameBoxes_[at] = box; }};
        QLineEdit* box = b.AddText(NameBox(k), field, NameAlphabet(), OnFocus::KeepCursor);
        box->setAlignment(Qt::AlignCenter);
        // Wide enough for one "W" plus a margin.
        box->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) + 14);
    }
    const ToneSide& rx = kToneSides[0];
    list(rx.type, Field(r, &FreData::RxToneType), toneTypes);
    list(rx.ctcss, Field(r, &FreData::RxCTCSS), ctcss);
    list(rx.dcs, ChannelDcsCode(r.RxDCS), dcs);
    check(rx.inverted, ChannelDcsInverted(r.RxDCS), kTextInvert);
    const ToneSide& tx = kToneSides[1];
    list(tx.type, Field(r, &FreData::TxToneType), toneTypes);
    list(tx.ctcss, Field(r, &FreData::TxCTCSS), ctcss);
    list(tx.dcs, ChannelDcsCode(r.TxDCS), dcs);
    check(tx.inverted, ChannelDcsInverted(r.TxDCS), kTextInvert);
    // The record keeps tenths, so 885 shows as "88.5".
    text(kUserCTCSSBox,
         {[this] { return Q(FormatNumber(current_.UserCTCSS / 10.0, "#0.0")); },
          [this](const QString& box) { current_.UserCTCSS = UserCTCSSValue(S(box)); }},
         DigitsAndPointAlphabet(5));
    // Stored through the naming so that the code stays right whether or not 2Tone is in the list.
    named(kSignalList, Field(r, &FreData::OptSignal), signalling, ChannelSignalNaming());
    list(kDtmfCodeList, Field(r, &FreData::DTMFCode), memories);
    // Lists the numbers of the 2-tone codes in use; R::Number stores the number shown, not its
    // position.
    list("Combo4_1", Field(r, &FreData::TwoToneCode), Numbers(setup_.TwoToneCodesInUse), R::Number);
    list(kFiveToneIdList, Field(r, &FreData::FiveToneID), Numbers(setup_.FiveToneIdsInUse), R::Number);

    list("Combo1_1", Field(r, &FreData::Bandwidth), ToQStringList(BandwidthNames()));
    list("Combo1_2", Field(r, &FreData::TxPower), lists.power);
    list("Combo1_13", Field(r, &FreData::BusyLock),
         TextsByNumber(t, {kTextBusyOff}) + QStringList{"Repeater", "Busy"});
    list(kDtmfPttIdList, Field(r, &FreData::DTMFPTTID), pttIds);
    list(kFiveTonePttIdList, Field(r, &FreData::FiveTonePTTID), pttIds);
    // Starts empty. ShowDependents fills it through RebuildSquelchList, and the naming stores
    // positions in the full list.
    named(kSquelchList, Field(r, &FreData::SquelchMode), {}, SquelchNaming(fullSquelch));

    check("Check1", Field(r, &FreData::TxInhibit), 1105);
    check(kScanCheck, Field(r, &FreData::ScanAdd), 1111);
    check(kReverseCheck, Field(r, &FreData::Reverse), 1207);
    check(kTalkAroundCheck, Field(r, &FreData::TalkAround), 1114);
    check("Check5", Field(r, &FreData::Scrambler), 1213);
    list("Combo1_0", Field(r, &FreData::StepIndex), ToQStringList(StepNames()));
    // Controls without a field.
    for (const char* name : {"Combo1_3", "Combo1_6", "Combo1_12", "Combo1_14"})
        (new QComboBox(this))->setObjectName(name);
    // Created with captions but no field; BuildLayout hides them.
    for (const auto& [name, caption] : {std::pair{"Check3", 1116}, std::pair{"Check7", 1142}}) {
        auto* box = new QCheckBox(LangQText(t, caption), this);
        box->setObjectName(name);
    }

    // Reactions to user choices. They keep the dependent controls and the squelch list consistent.
    b.OnChange(rx.type, [this] { OnToneTypeChosen(0); });
    b.OnChange(tx.type, [this] { OnToneTypeChosen(1); });
    b.OnChange(kSignalList, [this] { OnSignallingChosen(); });
    b.OnChange(kDtmfPttIdList, [this] { OnPttIdChosen(true); });
    b.OnChange(kFiveTonePttIdList, [this] { OnPttIdChosen(false); });
    b.OnChange(kReverseCheck, [this] { OnReverseTalkAroundChanged(true); });
    b.OnChange(kTalkAroundCheck, [this] { OnReverseTalkAroundChanged(false); });
}

// Labels are created first because kPlaces refers to them by name.
void FrmCHEdit::BuildLayout() {
    for (const LabelText& l : kLabels) {
        QString caption = LangQText(io_.texts, l.text);
        if (l.second != 0) caption += QLatin1Char(' ') + LangQText(io_.texts, l.second);
        NewRowLabel(this, l.name, caption);
    }
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kLabelGap);
    grid->setVerticalSpacing(6);
    // Column 4 is the gap between the left and right halves.
    grid->setColumnMinimumWidth(4, 16);
    for (const Place& p : kPlaces)
        grid->addWidget(NamedControl<QWidget>(*this, QLatin1String(p.name)), p.row, p.column);
    auto* names = new QHBoxLayout;
    names->setSpacing(2);
    for (int k = 0; k < kNameBoxes; ++k) names->addWidget(NamedControl<QLineEdit>(*this, NameBox(k)));
    names->addStretch();
    // The name boxes span columns 1 to 3 of the name row.
    grid->addLayout(names, kNameRow, 1, 1, 3);
    // Kept so ReserveListColumns can reserve column widths after the lists are filled.
    grid_ = grid;

    auto* checks = new QHBoxLayout;
    checks->setSpacing(24);
    for (const char* name : kCheckRow) checks->addWidget(Check(name));
    checks->addStretch();

    const OkCancelRow buttons = MakeOkCancelRow(this);
    SetOKCancelCaptions(this, io_.texts);
    // Cancel leaves without checking the frequencies: a click on it must not
    // take the focus from the transmit box first.
    buttons.CommandCancel->setFocusPolicy(Qt::TabFocus);

    // Hidden controls still carry their fields and take part in Store.
    for (const char* name : kHidden) NamedControl<QWidget>(*this, QLatin1String(name))->hide();

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(8);
    top->addLayout(checks);
    top->addSpacing(8);
    top->addLayout(buttons.layout);
    // The window size follows the layout and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Receive, transmit and user-CTCSS boxes get one width, fitted to the longest frequency text.
    const int freqWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000.000000")) + 12;
    for (const char* name : {kReceiveBox, kTransmitBox, kUserCTCSSBox}) Box(name)->setFixedWidth(freqWidth);
    Box(kTransmitBox)->installEventFilter(this);
    Box(kUserCTCSSBox)->installEventFilter(this);
    // Emptying the receive box disables the rest and typing re-enables it. Changes made while
    // Binding loads the record are ignored; the constructor decides after Show.
    connect(Box(kReceiveBox), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (binding_->Loading()) return;
        if (text.isEmpty())
            DisableAllButReceive();
        else
            EnableAll();
    });
}

// For example, if the widest CTCSS, DCS or code list measures 80 pixels, all six lists and column
// 2 get at least 80 pixels, whichever one is shown.
void FrmCHEdit::ReserveListColumns() {
    // The tone, code and invert controls come and go with the choices: their
    // columns keep their width so that the window does not jump.
    int lists = 0;
    int invert = 0;
    for (const ToneSide& s : kToneSides) {
        lists = std::max({lists, List(s.ctcss)->sizeHint().width(), List(s.dcs)->sizeHint().width()});
        invert = std::max(invert, Check(s.inverted)->sizeHint().width());
    }
    for (const char* name : kCodeLists) lists = std::max(lists, List(name)->sizeHint().width());
    for (const ToneSide& s : kToneSides) {
        List(s.ctcss)->setMinimumWidth(lists);
        List(s.dcs)->setMinimumWidth(lists);
    }
    for (const char* name : kCodeLists) List(name)->setMinimumWidth(lists);
    grid_->setColumnMinimumWidth(2, lists);
    grid_->setColumnMinimumWidth(3, invert);
    auto shareWidth = [this](const auto& column) {
        int width = 0;
        for (const char* name : column) {
            const QComboBox* list = List(name);
            // The squelch list may grow to the full list.
            if (list == List(kSquelchList)) list = List(kFullSquelchList);
            width = std::max(width, list->sizeHint().width());
        }
        for (const char* name : column) List(name)->setMinimumWidth(width);
    };
    shareWidth(kLeftLists);
    shareWidth(kRightLists);
}

// With "+", a receive of 145.5 and an offset of 0.6 shows "146.10000". A missing offset counts as
// 0 and a missing receive shows nothing. A split shows the offset box, which then holds the
// transmit frequency. No shift shows the receive frequency.
QString FrmCHEdit::TransmitShown() const {
    const auto rx = ParseNumber(S(Box(kReceiveBox)->text()));
    const auto offset = ParseNumber(S(Box(kOffsetBox)->text()));
    const int direction = List(kShiftList)->currentIndex();
    switch (direction) {
        case ShiftDir::Plus:
        case ShiftDir::Minus:
            if (!rx) return {};
            return Q(FormatNumber(*rx + (direction == ShiftDir::Plus ? 1 : -1) * offset.value_or(0.0),
                                  "#0.00000"));
        case ShiftDir::Split:
            return offset ? Q(FormatNumber(*offset, "#0.00000")) : QString();
        default:
            return rx ? Q(FormatNumber(*rx, "#0.00000")) : QString();
    }
}

// The checked text replaces the box so that the box and the stored digits agree.
void FrmCHEdit::StoreReceive(const QString& text) {
    const std::string rx = TxFreqChecked(S(text), current_.RxFreq.str(), data_.identity.BandLimits, io_);
    Box(kReceiveBox)->setText(Q(rx));
    current_.RxFreq = FreqTextToDigits(rx);
}

// For a split the offset box is checked as a frequency; otherwise OffsetFromTx turns it into an
// offset against the receive box.
void FrmCHEdit::StoreOffset(const QString& text) {
    // The direction list and the receive box have just been stored; the
    // offset may turn the direction round.
    const BandLimitTable& limits = data_.identity.BandLimits;
    int direction = current_.ShiftDir;
    const std::string offset = S(text);
    const std::string tx = direction == ShiftDir::Split
                               ? TxFreqChecked(offset, current_.RxFreq.str(), limits, io_)
                               : OffsetFromTx(offset, S(Box(kReceiveBox)->text()), direction, limits, io_);
    // The checked result, the possibly changed direction and the digits are all written back
    // together so that the controls and the record agree.
    Box(kOffsetBox)->setText(Q(tx));
    List(kShiftList)->setCurrentIndex(direction);
    current_.ShiftDir = I16(direction);
    current_.TxFreq = FreqTextToDigits(tx);
}

// The squelch list is rebuilt before ShowAgain so that the stored squelch mode can be found among
// the newly offered entries.
void FrmCHEdit::ShowDependents() {
    FollowIfWithoutShift();
    ShowToneLists(0);
    ShowToneLists(1);
    ShowCodeList();
    RebuildSquelchList();
    binding_->ShowAgain(kSquelchList);
}

// Only one of the CTCSS and DCS lists is visible in the shared cell. The invert box shows only for
// DCS.
void FrmCHEdit::ShowToneLists(int side) {
    const ToneSide& s = kToneSides[side];
    const int type = List(s.type)->currentIndex();
    List(s.ctcss)->setVisible(type == ToneType::CTCSS);
    List(s.dcs)->setVisible(type == ToneType::DCS);
    Check(s.inverted)->setVisible(type == ToneType::DCS);
}

// A 2Tone choice leaves every code list hidden.
void FrmCHEdit::ShowCodeList() {
    const QString chosen = List(kSignalList)->currentText();
    for (const char* name : kCodeLists) List(name)->hide();
    if (chosen == kDTMF) List(kDtmfCodeList)->show();
    if (chosen == k5Tone) List(kFiveToneIdList)->show();
}

// Only boxes, lists and check boxes are disabled, so labels and the OK and Cancel buttons stay
// usable.
void FrmCHEdit::DisableAllButReceive() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == Box(kReceiveBox)) continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            w->setEnabled(false);
    }
}

void FrmCHEdit::EnableAll() {
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            w->setEnabled(true);
    // Memory channels only are scanned; the relay slot and split channels have
    // no talk-around.
    Check(kScanCheck)->setEnabled(IsMemoryChannel(channelNo_));
    // Talk-around needs a channel other than kChannelTRF that is not split.
    Check(kTalkAroundCheck)
        ->setEnabled(channelNo_ != kChannelTRF && List(kShiftList)->currentIndex() != ShiftDir::Split);
}

// A new tone type starts at the first tone or code and not inverted. The squelch modes offered
// depend on whether a tone is set.
void FrmCHEdit::OnToneTypeChosen(int side) {
    const ToneSide& s = kToneSides[side];
    const int type = List(s.type)->currentIndex();
    if (type == ToneType::CTCSS) List(s.ctcss)->setCurrentIndex(0);
    if (type == ToneType::DCS) {
        List(s.dcs)->setCurrentIndex(0);
        Check(s.inverted)->setChecked(false);
    }
    ShowToneLists(side);
    RebuildSquelchList();
}

void FrmCHEdit::OnSignallingChosen() {
    const QString chosen = List(kSignalList)->currentText();
    QComboBox* codes = chosen == kDTMF    ? List(kDtmfCodeList)
                       : chosen == k5Tone ? List(kFiveToneIdList)
                                          : nullptr;
    // The 5-tone list is empty when no ID is in use, and then nothing is selected.
    if (codes && codes->count() > 0) codes->setCurrentIndex(0);
    ShowCodeList();
    RebuildSquelchList();
}

// The DTMF and 5-tone PTT IDs exclude each other; choosing anything but off in one sets the other
// to off.
void FrmCHEdit::OnPttIdChosen(bool dtmf) {
    QComboBox* chosen = List(dtmf ? kDtmfPttIdList : kFiveTonePttIdList);
    QComboBox* other = List(dtmf ? kFiveTonePttIdList : kDtmfPttIdList);
    if (chosen->currentIndex() > 0) other->setCurrentIndex(0);
}

// Reverse and talk-around exclude each other. Reverse also changes which side's tone the squelch
// list follows.
void FrmCHEdit::OnReverseTalkAroundChanged(bool reverse) {
    QCheckBox* changed = Check(reverse ? kReverseCheck : kTalkAroundCheck);
    QCheckBox* other = Check(reverse ? kTalkAroundCheck : kReverseCheck);
    if (changed->isChecked()) other->setChecked(false);
    RebuildSquelchList();
}

// The current text is kept if it is still offered; otherwise the first entry is chosen. Signals
// are blocked so that clearing and refilling does not set off change handlers.
void FrmCHEdit::RebuildSquelchList() {
    QComboBox* squelch = List(kSquelchList);
    const QComboBox* full = List(kFullSquelchList);
    const QString kept = squelch->currentText();
    // With Reverse the transmit tone decides.
    const ToneSide& side = kToneSides[Check(kReverseCheck)->isChecked() ? 1 : 0];
    // True for CTCSS or DCS, false when the tone is off.
    const bool tone = List(side.type)->currentIndex() > ToneType::None;
    const bool signalling = List(kSignalList)->currentIndex() > 0;
    QStringList items;
    for (int mode : OfferedSquelchModes(tone, signalling)) items << full->itemText(mode);
    const QSignalBlocker block(squelch);
    squelch->clear();
    squelch->addItems(items);
    squelch->setCurrentIndex(std::max(squelch->findText(kept), 0));
}

// Supplies the fallback digits that TxFreqChecked uses when the typed transmit text is not
// accepted.
QString FrmCHEdit::TransmitFallbackDigits(bool typedIsNumber, const std::string& rx) const {
    // With a shift the record keeps the offset, not a frequency: what stands
    // for the stored transmit frequency is the one the channel transmits on.
    if (current_.ShiftDir == ShiftDir::Plus || current_.ShiftDir == ShiftDir::Minus) {
        SilentPrompter quiet;
        return Q(FreqTextToDigits(TxDisplayText(current_, UserIo{quiet, io_.texts})));
    }
    // A text that is no frequency at all stands for the frequency the channel
    // transmits on now: without a shift (or new) that is its receive frequency.
    if (!typedIsNumber && (current_.Present != 1 || current_.ShiftDir == ShiftDir::None))
        return Q(FreqTextToDigits(rx));
    return Q(current_.TxFreq.str());
}

// leaving_ blocks reentry while a focus change or accept runs this again. With 145.50000 received
// and 146.10000 typed in one band, the shift becomes "+" and the offset 0.60000; across bands it
// becomes a split with the offset box holding the transmit frequency.
void FrmCHEdit::LeaveTransmitBox() {
    if (leaving_) return;
    leaving_ = true;
    const BandLimitTable& limits = data_.identity.BandLimits;
    const std::string rx = TxFreqChecked(S(Box(kReceiveBox)->text()), current_.RxFreq.str(), limits, io_);
    Box(kReceiveBox)->setText(Q(rx));
    // An empty transmit box means transmitting on the receive frequency; so
    // does a box that still shows the receive frequency of a channel without
    // shift, which thus stays without shift when only its receive frequency
    // changed.
    std::string typed = S(Box(kTransmitBox)->text().trimmed());
    // followingTx_ holds the text shown while no shift was set. If the text is unchanged, the
    // transmit frequency follows the newly checked receive frequency.
    if (typed.empty() || (followingTx_ && Box(kTransmitBox)->text() == *followingTx_)) typed = rx;
    const std::string tx =
        TxFreqChecked(typed, S(TransmitFallbackDigits(ParseNumber(typed).has_value(), rx)), limits, io_);
    Box(kTransmitBox)->setText(Q(tx));
    // If either frequency does not parse, the shift list and offset box keep their values.
    const auto r = ParseNumber(rx);
    const auto t = ParseNumber(tx);
    if (r && t) {
        if (SameBand(*r, *t, limits)) {
            const QString rxText = Q(FormatNumber(*r, "#0.00000"));
            const QString txText = Q(FormatNumber(*t, "#0.00000"));
            List(kShiftList)
                ->setCurrentIndex(rxText == txText ? ShiftDir::None
                                  : *r > *t        ? ShiftDir::Minus
                                                   : ShiftDir::Plus);
            Box(kOffsetBox)->setText(Q(FormatNumber(std::fabs(*t - *r), "#0.00000")));
        } else {
            List(kShiftList)->setCurrentIndex(ShiftDir::Split);
            Box(kOffsetBox)->setText(Q(tx));
        }
    }
    FollowIfWithoutShift();
    if (!Box(kReceiveBox)->text().isEmpty()) EnableAll();
    leaving_ = false;
}

// Remembers the shown transmit text only while there is no shift; LeaveTransmitBox compares
// against it.
void FrmCHEdit::FollowIfWithoutShift() {
    if (List(kShiftList)->currentIndex() <= ShiftDir::None)
        followingTx_ = Box(kTransmitBox)->text();
    else
        followingTx_.reset();
}

// Leaving the transmit box is ignored while the receive box is empty. The user-CTCSS box is
// checked and rewritten each time it loses the focus.
bool FrmCHEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Focus lost to another window or a pop-up is not leaving the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == Box(kTransmitBox) && !Box(kReceiveBox)->text().trimmed().isEmpty())
                LeaveTransmitBox();
            else if (watched == Box(kUserCTCSSBox))
                Box(kUserCTCSSBox)->setText(Q(CheckUserCTCSS(S(Box(kUserCTCSSBox)->text()))));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Looks only at entries within both the stored count and the list size.
bool FrmCHEdit::OtherMemoryChannelExists() const {
    const ChannelList& list = data_.channels;
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i) {
        const int n = list.UFreData[static_cast<std::size_t>(i)].ChannelNo;
        if (n != channelNo_ && IsMemoryChannel(n)) return true;
    }
    return false;
}

// Each return before QDialog::accept keeps the dialog open with the receive box focused and the
// data unchanged.
void FrmCHEdit::accept() {
    Box(kUserCTCSSBox)->setText(Q(CheckUserCTCSS(S(Box(kUserCTCSSBox)->text()))));
    const bool exists = ChannelExists(data_.channels, channelNo_);
    // Only an empty receive box removes the channel; a mistyped one is
    // corrected like any other frequency.
    if (Box(kReceiveBox)->text().trimmed().isEmpty()) {
        // Channels above the memory range cannot be removed, so an empty receive box is refused
        // for them.
        if (channelNo_ > kMemoryChannelCount) {
            io_.prompter.message(kVfoNullMessage);
            Box(kReceiveBox)->setFocus();
            return;
        }
        if (exists) {
            // The last memory channel is never deleted.
            if (!OtherMemoryChannelExists()) {
                io_.prompter.message(kLastChannelMessage);
                Box(kReceiveBox)->setFocus();
                return;
            }
            DeleteChannel(data_.channels, channelNo_);
        }
    } else {
        // Moves the transmit box's text into the shift list and offset box before Store reads
        // them.
        LeaveTransmitBox();
        if (exists)
            ModifyUFreData(channelNo_);
        else
            AddNewUFreData(channelNo_);
    }
    // Runs after any add, change or delete so that memory-channel references match the new list.
    if (setup_.FixMemChannelRefs) setup_.FixMemChannelRefs();
    QDialog::accept();
}

// current_ is reloaded from the stored entry before Store, so fields without a control keep the
// entry's values. Only the entry found is overwritten.
void FrmCHEdit::ModifyUFreData(int channel) {
    const int at = FindChannelIndex(data_.channels, channel);
    if (at < 0) return;
    FreData& entry = data_.channels.UFreData[static_cast<std::size_t>(at)];
    current_ = entry;
    ChannelData_Save();
    entry = current_;
}

// The number is set before storing because the record may have started as another channel's
// default.
void FrmCHEdit::AddNewUFreData(int channel) {
    current_.ChannelNo = I16(channel);
    ChannelData_Save();
    AddChannel(data_.channels, current_);
}

// Present is set first, so the stored record always counts as present. An empty name box becomes a
// space, so "AB" with four empty boxes is saved as "AB" followed by four spaces, fitted to the
// name field's size in GBK.
void FrmCHEdit::ChannelData_Save() {
    current_.Present = 1;
    binding_->Store();
    QString name;
    for (const QString& box : nameBoxes_) name += box.isEmpty() ? QStringLiteral(" ") : box;
    current_.Name = Utf8ToGbkFitting(S(name), FixedText<6>::size());
}

// Finds a box by object name; List and Check below do the same for lists and check boxes.
QLineEdit* FrmCHEdit::Box(const char* name) const {
    return NamedControl<QLineEdit>(*this, QLatin1String(name));
}

QComboBox* FrmCHEdit::List(const char* name) const {
    return NamedControl<QComboBox>(*this, QLatin1String(name));
}

QCheckBox* FrmCHEdit::Check(const char* name) const {
    return NamedControl<QCheckBox>(*this, QLatin1String(name));
}

}  // namespace zephil
