// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/signalling/FrmDTMF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Prompter.h"
#include "base/TextUtil.h"
#include "base/Texts.h"
#include "base/Twips.h"
#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/LabelledRows.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"
#include "ui/signalling/DtmfCallBuilder.h"

namespace zephil {

namespace {

constexpr int kTextCodeFrame = 1602;
constexpr int kTextCodeHint = 1603;
constexpr int kTextSpecial = 3003;
constexpr int kTextSameKillStun = 3001;
constexpr int kTextOff = 1755;
constexpr int kTextMs = 1780;

// Code box indices: 0..15 are the memories M1..M16, 16 and 17 the PTT ID codes, and 18 and 19 kill
// and stun. kKillBox also ends the range that the separator, identity and special-call rules
// touch, so those rules never rewrite kill and stun.
constexpr int kCodeMemories = 16;
constexpr int kPTTIDBeginBox = 16;
constexpr int kPTTIDEndBox = 17;
constexpr int kKillBox = 18;
constexpr int kStunBox = 19;
constexpr int kCodeBoxes = 20;
constexpr int kCodeDigits = 16;
constexpr int kKillStunDigits = 14;
// Single-shot delay between OK and the actual store and close; see accept.
constexpr int kOKDelayMs = 50;

// Identity: 3 to 5 digits.
constexpr int kIdMin = 3;
constexpr int kIdMax = 5;

// Horizontal gap between the labels and the controls of the settings column, converted from twips.
constexpr int kLabelGapPixels = TwipsToPixels(100);

// Wide enough for the longest code the box takes.
void FitCode(QLineEdit* box, int digits) {
    // The width is a run of '#' characters measured in the box's own font plus 16 pixels of
    // margin, so a box for 16 digits is as wide as sixteen '#' glyphs.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('#'))) + 16);
}

QString CodeBoxName(int i) {
    return QStringLiteral("Text2_%1").arg(i);
}
QString ListName(int i) {
    return QStringLiteral("Combo1_%1").arg(i);
}

// An empty string does not count as digits, so an empty identity falls to the all-zero text in
// IdentityText.
bool Digits(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A code field shown in its box: its first Length characters, the length
// kept within 0..maxDigits and within the stored text (a data file may bring
// a negative or oversized length).
template <std::size_t N>
TextField CodeField(FixedText<N>& code, std::int16_t& length, int maxDigits) {
    // The text is first cut at its first NUL. Stored text "12345" with Length 20 and maxDigits 16
    // clamps to 16, then to the text's 5 characters, and shows all five; Length -3 clamps to 0 and
    // shows an empty box.
    return {[&code, &length, maxDigits] {
                const std::string text = CutAtNul(code.str());
                const auto n = std::min<std::size_t>(
                    static_cast<std::size_t>(std::clamp<int>(length, 0, maxDigits)), text.size());
                return ByteText(DTMFCodeToText(text.substr(0, n)));
            },
            [&code, &length](const QString& box) {
                // The store side writes the converted code and sets Length to the box's character
                // count, so a box the user empties stores a zero length.
                code = DTMFTextToCode(TextBytes(box));
                length = static_cast<std::int16_t>(box.size());
            }};
}

// The identity as the box shows it: IDLength digits (3 when out of range),
// cut or padded with "0" on the right; zeros when the text is no number.
QString IdentityText(const DTMFData& d) {
    // IDLength 4 with ID "12" shows "1200"; IDLength 3 with "12345" shows "123"; IDLength 7 is
    // treated as 3; ID "1a2" is no number and shows "000".
    const int n = d.IDLength >= kIdMin && d.IDLength <= kIdMax ? d.IDLength : kIdMin;
    const QString id = ByteText(CutAtNul(d.ID.str()));
    return Digits(id) ? id.left(n).leftJustified(n, QLatin1Char('0')) : QString(n, QLatin1Char('0'));
}

// A list whose entries stand for values first, first + 1, ...; any other
// value shows entry fallback.
Naming OffsetNaming(const QStringList& entries, int first, int fallback) {
    return {[entries, first](int v) {
                // With first 10 and six entries, 10 shows entry 0 and 15 shows entry 5; 9 or 16
                // gives an empty string, the case the fallback entry covers.
                return v >= first && v - first < entries.size() ? entries[v - first] : QString();
            },
            [entries, first](const QString& text) { return static_cast<int>(entries.indexOf(text)) + first; },
            fallback};
}

// Delays of 10 ms units shown in ms ("10" .. "2500" for 1..250).
Naming TensNaming() {
    // Text to value uses integer division, so "2500" stores 250; the fallback entry is 0.
    return {[](int v) { return QString::number(v * 10); },
            [](const QString& text) { return text.toInt() / 10; }, 0};
}

QStringList Steps(int first, int last, int step) {
    QStringList out;
    // last is included when it lies on the step: Steps(10, 2500, 10) gives 250 entries "10" ..
    // "2500".
    for (int v = first; v <= last; v += step) out << QString::number(v);
    return out;
}

}  // namespace

// Both functions convert the three texts to bytes, apply the DTMF rule and convert the result
// back.
QString CodeForIdentity(const QString& code, const QString& separator, const QString& identity) {
    return ByteText(DTMFCodeForIdentity(TextBytes(code), TextBytes(separator), TextBytes(identity)));
}

QString CodeForSeparator(const QString& code, const QString& separator, const QString& identity) {
    return ByteText(DTMFCodeForSeparator(TextBytes(code), TextBytes(separator), TextBytes(identity)));
}

FrmDTMF::FrmDTMF(DTMFData& dtmf, const Texts& texts, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dtmf_(dtmf), work_(dtmf), texts_(texts), prompter_(prompter) {
    setObjectName(QStringLiteral("FrmDTMF"));
    setWindowTitle(QStringLiteral("DTMF"));
    // Drops the minimise, maximise and context-help buttons from the title bar.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    okTimer_ = new QTimer(this);
    okTimer_->setObjectName(QStringLiteral("OKTimer"));
    okTimer_->setSingleShot(true);
    okTimer_->setInterval(kOKDelayMs);
    // Single-shot: each start runs OKTimer_Timer once, 50 ms later.
    connect(okTimer_, &QTimer::timeout, this, &FrmDTMF::OKTimer_Timer);
    binding_ = new Binding(this);
    // Build registers every control with the binding, so it has to come before Show.
    Build();
    // A side tone other than 0 or 1 shows off and becomes 0, as a box the
    // user leaves alone stores nothing.
    if (work_.SideTone != 1) work_.SideTone = 0;
    binding_->Show();
    InstallEnterMovesOn(this);
}

FrmDTMF::~FrmDTMF() = default;

void FrmDTMF::Build() {
    const Texts& t = texts_;
    // The code memories, in the order Tab goes.
    QGroupBox* codes = NewRowFrame(this, QStringLiteral("Frame1"), LangQText(t, kTextCodeFrame));
    for (int i = 0; i < kCodeMemories; ++i) {
        // A reference into the working copy: the field lambdas capture c.Code and c.Length by
        // reference, so they write into work_, which lives as long as the binding.
        DTMFCode& c = work_.Codes[static_cast<std::size_t>(i)];
        QLineEdit* box = binding_->AddText(CodeBoxName(i), CodeField(c.Code, c.Length, kCodeDigits),
                                           DtmfAlphabet(kCodeDigits));
        FitCode(box, kCodeDigits);
        // Labels read M1..M16 for indices 0..15.
        AddRow(codes, NewRowLabel(this, QStringLiteral("Label1_%1").arg(i), QStringLiteral("M%1").arg(i + 1)),
               box);
    }
    auto* hint = new QLabel(LangQText(t, kTextCodeHint), this);
    hint->setObjectName(QStringLiteral("Label2"));
    hint->setWordWrap(true);
    AddWideRow(codes, hint);
    auto* special = new QPushButton(LangQText(t, kTextSpecial), this);
    special->setObjectName(QStringLiteral("CommandSpecial"));
    // Not auto-default, so a focused Special button is not the one Enter triggers.
    special->setAutoDefault(false);
    connect(special, &QPushButton::clicked, this, &FrmDTMF::CommandSpecial_Click);
    AddWideRow(codes, special);

    // The settings column, top to bottom.
    auto* column = new QGridLayout;
    column->setHorizontalSpacing(kLabelGapPixels);
    auto addRow = [&](const QString& labelName, const QString& label, QWidget* control) {
        // Each call appends a label and a control as a new row under the rows already in the grid,
        // so the order of the calls below is the top-to-bottom order of the column.
        const int row = column->rowCount();
        column->addWidget(NewRowLabel(this, labelName, label), row, 0);
        column->addWidget(control, row, 1);
    };
    // list binds a plain list with ValueRule::Index; named binds a list whose values map to
    // entries through a Naming.
    auto list = [&](int i, const QString& label, IntField field, const QStringList& entries) {
        addRow(QStringLiteral("Label3_%1").arg(i), label,
               binding_->AddList(ListName(i), std::move(field), entries, ValueRule::Index,
                                 OutsideRule::StoreShown));
    };
    auto named = [&](int i, const QString& label, IntField field, const QStringList& entries, Naming naming) {
        addRow(QStringLiteral("Label3_%1").arg(i), label,
               binding_->AddNamedList(ListName(i), std::move(field), entries, std::move(naming)));
    };

    QStringList sendTimes;
    // Five entries, "50" .. "500", each followed by the ms text.
    for (int ms : {50, 100, 200, 300, 500}) sendTimes << QString::number(ms) + LangQText(t, kTextMs);
    list(2, LangQText(t, 1741), Field(work_, &DTMFData::SendTime), sendTimes);
    QLineEdit* identity = binding_->AddText(
        QStringLiteral("Text3"),
        {[this] { return IdentityText(work_); },
         [this](const QString& box) {
             // Store side of the identity: a box of 3..5 characters keeps its length, anything
             // else counts as 3. "12" stores ID "120" with IDLength 3; "1234" stores "1234" with
             // IDLength 4. The stored text ends with a NUL.
             const int n =
                 box.size() >= kIdMin && box.size() <= kIdMax ? static_cast<int>(box.size()) : kIdMin;
             work_.IDLength = static_cast<std::int16_t>(n);
             work_.ID = TextBytes(box.left(n).leftJustified(n, QLatin1Char('0'))) + std::string(1, '\0');
         }},
        DigitsAlphabet(kIdMax));
    addRow(QStringLiteral("Label3_3"), LangQText(t, 3002), identity);
    // Leaving the identity box runs IdentityLeft.
    binding_->OnLeave(QStringLiteral("Text3"), [this] { IdentityLeft(); });

    const QStringList separators{"A", "B", "C", "D", "*", "#"};
    // Separator values 10..15 show A, B, C, D, *, #; any other value shows "*", entry 4.
    named(5, LangQText(t, 1604), Field(work_, &DTMFData::Separator), separators,
          OffsetNaming(separators, 10, static_cast<int>(separators.indexOf("*"))));
    // A new separator at once rewrites the texts of the memory and PTT ID boxes (0..17).
    binding_->OnChange(ListName(5), [this] { SeparatorChanged(); });
    const QStringList groups = QStringList{LangQText(t, kTextOff)} + separators;
    // Group code: 10..15 show the separators at entries 1..6, anything else shows off. Storing
    // off, or a text not in the list, writes 255; "B" (entry 2) writes 11.
    named(6, LangQText(t, 1605), Field(work_, &DTMFData::GroupCode), groups,
          {[groups](int v) { return v >= 10 && v <= 15 ? groups[v - 9] : groups[0]; },
           [groups](const QString& text) {
               const int i = static_cast<int>(groups.indexOf(text));
               return i <= 0 ? 255 : i + 9;
           },
           0});
    list(7, LangQText(t, 1606), Field(work_, &DTMFData::DecodeResponse),
         TextsByNumber(t, {1650, 1651, 1653}));
    // 251 entries, "0" .. "2500" in steps of 10.
    list(8, LangQText(t, 1607), Field(work_, &DTMFData::FirstDigitDelay), Steps(0, 2500, 10));
    named(9, LangQText(t, 1608), Field(work_, &DTMFData::PreSendDelay), Steps(10, 2500, 10), TensNaming());
    QStringList tenths;
    // 251 entries, "0.0" .. "25.0": entry v reads v / 10.
    for (int v = 0; v <= 250; ++v) tenths << QString::number(v / 10.0, 'f', 1);
    list(10, LangQText(t, 1609), Field(work_, &DTMFData::ResetTime), tenths);
    named(11, LangQText(t, 1610), Field(work_, &DTMFData::PostSendDelay), Steps(10, 2500, 10), TensNaming());
    const QString off = LangQText(t, kTextOff);
    // 0 is off; values up to 4 are no pause time the radio knows and show off too.
    named(12, LangQText(t, 1611), Field(work_, &DTMFData::PauseTime), QStringList{off} + Steps(5, 75, 1),
          {[off](int v) { return v > 4 ? QString::number(v) : off; },
           [off](const QString& text) { return text == off ? 0 : text.toInt(); }, 0});

    // Side tone: 1 ticks the box; any other value shows and stores off.
    QCheckBox* side = binding_->AddCheck(QStringLiteral("Check1"),
                                         {[this] { return work_.SideTone == 1 ? 1 : 0; },
                                          [this](int v) { work_.SideTone = static_cast<std::int16_t>(v); }});
    side->setText(LangQText(t, 1612));
    // The side tone box sits in the control column of a fresh row, with no label beside it.
    column->addWidget(side, column->rowCount(), 1);

    // The four codes outside the memory list, each with its box index, option caption number and
    // digit limit: 16 for the PTT ID codes, 14 for kill and stun.
    const struct {
        int box;
        int option;
        TextField field;
        int digits;
    } others[] = {
        {kPTTIDBeginBox, 60302, CodeField(work_.PTTIDBegin, work_.PTTIDBeginLen, kCodeDigits), kCodeDigits},
        {kPTTIDEndBox, 60303, CodeField(work_.PTTIDEnd, work_.PTTIDEndLen, kCodeDigits), kCodeDigits},
        {kKillBox, 60069, CodeField(work_.KillCode, work_.KillCodeLen, kKillStunDigits), kKillStunDigits},
        {kStunBox, 60093, CodeField(work_.StunCode, work_.StunCodeLen, kKillStunDigits), kKillStunDigits},
    };
    for (const auto& o : others) {
        QLineEdit* box = binding_->AddText(CodeBoxName(o.box), o.field, DtmfAlphabet(o.digits));
        // Width uses kCodeDigits for all four, so the kill and stun boxes line up with the others
        // although they take only 14 digits.
        FitCode(box, kCodeDigits);
        addRow(QStringLiteral("Label4_%1").arg(o.box), OptionQText(t, o.option), box);
    }
    // A stretch row below the last control keeps the rows packed at the top.
    column->setRowStretch(column->rowCount(), 1);

    // Entering any of the 20 code boxes records its index; CommandSpecial_Click writes into that
    // box.
    for (int i = 0; i < kCodeBoxes; ++i) binding_->OnEnter(CodeBoxName(i), [this, i] { curEdit_ = i; });

    auto* columns = new QHBoxLayout;
    columns->addWidget(codes);
    columns->addLayout(column);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    SetOKCancelCaptions(this, t);
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns);
    top->addLayout(buttons.layout);
    // The dialog takes its layout's size and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* FrmDTMF::CodeBox(int i) const {
    return binding_->Text(CodeBoxName(i));
}

QLineEdit* FrmDTMF::IdentityBox() const {
    return binding_->Text(QStringLiteral("Text3"));
}

QString FrmDTMF::SeparatorShown() const {
    return binding_->List(ListName(5))->currentText();
}

void FrmDTMF::IdentityLeft() {
    // The boxes into the copy, then the one rule of a new identity (shared
    // with the fleet write), and the identity and the codes shown again.
    binding_->Store();
    // Store comes first so that SetDTMFOwnIdentity sees every box's current text in work_. It then
    // changes the identity and codes in work_, and the ShowAgain calls bring those changes back
    // into the boxes; kill and stun (18, 19) are not shown again.
    SetDTMFOwnIdentity(work_, TextBytes(IdentityBox()->text()));
    binding_->ShowAgain(QStringLiteral("Text3"));
    for (int i = 0; i < kKillBox; ++i) binding_->ShowAgain(CodeBoxName(i));
}

void FrmDTMF::SeparatorChanged() {
    // Works on the box texts rather than on work_, with the separator and identity as shown, so
    // edits not yet stored take part; the kill and stun boxes are left alone.
    for (int i = 0; i < kKillBox; ++i)
        CodeBox(i)->setText(CodeForSeparator(CodeBox(i)->text(), SeparatorShown(), IdentityBox()->text()));
}

void FrmDTMF::CommandSpecial_Click() {
    // Does nothing when the last box entered is kill or stun. Before any box is entered curEdit_
    // is 0, so M1 is the target.
    if (curEdit_ >= kKillBox) return;
    FrmDTMFSpecial special(texts_, SeparatorShown(), IdentityBox()->text(), this);
    // Only an accepted special dialog writes its code into the box; work_ picks it up at the next
    // Store.
    if (special.exec() == QDialog::Accepted) CodeBox(curEdit_)->setText(special.Code());
}

void FrmDTMF::accept() {
    // Both codes are cut at their first NUL before the comparison. Two empty codes pass; two equal
    // non-empty ones keep the dialog open, with the kill box focused and a warning.
    const QString kill = ByteText(CutAtNul(TextBytes(CodeBox(kKillBox)->text())));
    const QString stun = ByteText(CutAtNul(TextBytes(CodeBox(kStunBox)->text())));
    if (!kill.isEmpty() && kill == stun) {
        CodeBox(kKillBox)->setFocus();
        prompter_.message(texts_.LangText(kTextSameKillStun), Icon::Warning);
        return;
    }
    // Closing a moment later lets a box that is being left finish its own
    // work (the identity's padding and the codes that follow it) first.
    okTimer_->start();
}

void FrmDTMF::reject() {
    // Stopping the timer keeps an OK pressed just before Cancel from storing and accepting after
    // the dialog was rejected.
    okTimer_->stop();
    QDialog::reject();
}

void FrmDTMF::OKTimer_Timer() {
    okTimer_->stop();
    // The controls go into work_ only now, after any leave handler has run.
    binding_->Store();
    // The hidden lists of the dialog: the ANI list always shows its second
    // entry, the PTT ID mode list its value (entry 0 for one outside 0..3).
    work_.ANI = 1;
    if (work_.PTTIDMode < 0 || work_.PTTIDMode > 3) work_.PTTIDMode = 0;
    // The only place where the live record changes.
    dtmf_ = work_;
    QDialog::accept();
}

}  // namespace zephil
