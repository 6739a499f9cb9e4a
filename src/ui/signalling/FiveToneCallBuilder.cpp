// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/signalling/FiveToneCallBuilder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/LabelledRows.h"
#include "ui/common/QtText.h"
#include "ui/signalling/FocusLeave.h"
#include "ui/signalling/Frm5Tone.h"

namespace zephil {

namespace {

constexpr int kCalledLength = 5;
constexpr int kMessageLength = 8;
constexpr int kDefaultSeparator = 13;  // "D"
// The separator list: entry i is the i-th character of this text, so Combo3's index is the stored
// separator value and index 13 is "D".
const QString kDigits = QStringLiteral("0123456789ABCDEF");

// Called codes: at most five characters, digits and "A", with typed letters turned to upper case.
KeyAlphabet CalledAlphabet() {
    KeyAlphabet a = DigitsAlphabet(kCalledLength);
    a.allowed += QLatin1Char('A');
    a.upperCase = true;
    return a;
}

// Messages: at most eight name characters, without "-".
KeyAlphabet MessageAlphabet() {
    KeyAlphabet a = NameAlphabet(kMessageLength, false);
    a.allowed.remove(QLatin1Char('-'));
    return a;
}

}  // namespace

FrmSpecial::FrmSpecial(Frm5Tone& owner, Tone5CallTarget target, QWidget* parent)
    : QDialog(parent), owner_(owner), target_(target) {
    const Texts& t = owner_.io().texts;
    auto opt = [&t](int n) { return Q(t.OptionText(n)); };
    setObjectName(QStringLiteral("FrmSpecial"));
    setWindowTitle(opt(60062));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* head = NewRowFrame(this, QStringLiteral("Frame1"), QString());
    head->setFlat(true);
    // list is true when the call goes into a list entry; otherwise it goes into a PTT ID box.
    const bool list = target_ == Tone5CallTarget::ListEntry;
    Combo1_[0] = new QComboBox(this);
    Combo1_[0]->setObjectName(QStringLiteral("Combo1_0"));
    Combo1_[0]->addItems(NumberRange(0, static_cast<int>(kTone5ListCount) - 1));
    // The owner's grid row less one, held at 0 or above: rows 0 and 1 both preselect entry 0, and
    // row 5 preselects entry 4.
    Combo1_[0]->setCurrentIndex(std::max(0, owner_.CurrentGridRow() - 1));
    QLabel* targetLabel = NewRowLabel(this, QStringLiteral("Label1_0"),
                                      opt(list                                     ? 60063
                                          : target_ == Tone5CallTarget::PTTIDBegin ? 60302
                                                                                   : 60303));
    AddRow(head, targetLabel, Combo1_[0]);
    // For a PTT ID target the entry list is hidden, and its label, now left aligned, stays as the
    // row's heading.
    if (!list) {
        Combo1_[0]->hide();
        targetLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    Combo1_[1] = new QComboBox(this);
    Combo1_[1]->setObjectName(QStringLiteral("Combo1_1"));
    // Index 0 is the message call and index 1 "ANI", matching kMessage and kAni, which accept()
    // uses to pick Text1_[kind].
    Combo1_[1]->addItems({opt(60073), QStringLiteral("ANI")});
    AddRow(head, NewRowLabel(this, QStringLiteral("Label1_1"), opt(60064)), Combo1_[1]);

    Frame2_ = NewRowFrame(this, QStringLiteral("Frame2"), opt(60073));
    Text1_[0] = new QLineEdit(this);
    Text1_[0]->setObjectName(QStringLiteral("Text1_0"));
    InstallKeyFilter(Text1_[0], CalledAlphabet());
    AddRow(Frame2_, NewRowLabel(this, QStringLiteral("Label2_0"), opt(60076)), Text1_[0]);
    Text2_ = new QLineEdit(this);
    Text2_->setObjectName(QStringLiteral("Text2"));
    InstallKeyFilter(Text2_, MessageAlphabet());
    AddRow(Frame2_, NewRowLabel(this, QStringLiteral("Label3"), opt(60077)), Text2_);

    Frame4_ = NewRowFrame(this, QStringLiteral("Frame4"), QStringLiteral("ANI"));
    Text1_[1] = new QLineEdit(this);
    Text1_[1]->setObjectName(QStringLiteral("Text1_1"));
    InstallKeyFilter(Text1_[1], CalledAlphabet());
    AddRow(Frame4_, NewRowLabel(this, QStringLiteral("Label2_1"), opt(60076)), Text1_[1]);
    Combo3_ = new QComboBox(this);
    Combo3_->setObjectName(QStringLiteral("Combo3"));
    for (QChar c : kDigits) Combo3_->addItem(QString(c));
    // An erased radio holds 0xFF here: "D", the value of new data, is offered
    // instead of an entry that does not exist.
    const int separator = owner_.Scratch().Tone5.ANISeparator;
    // Any value outside 0..15, such as 255 or a negative one, falls back to index 13.
    Combo3_->setCurrentIndex(separator >= 0 && separator < kDigits.size() ? separator : kDefaultSeparator);
    AddRow(Frame4_, NewRowLabel(this, QStringLiteral("Label5"), opt(60313)), Combo3_);

    // Each called box is checked when it is left; the result is dropped here, and accept() checks
    // the chosen box again.
    for (int i = 0; i < 2; ++i) OnFocusLeave(Text1_[i], [this, i] { CalledLostFocus(i); });
    // Changing the kind swaps the visible frame; the ShowKind() call at the end of the constructor
    // sets the first state.
    connect(Combo1_[1], &QComboBox::currentIndexChanged, this, [this] { ShowKind(); });

    const OkCancelRow buttons = MakeOkCancelRow(this);
    buttons.CommandOK->setText(opt(60024));
    buttons.CommandCancel->setText(opt(60025));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(Frame2_);
    layout->addWidget(Frame4_);
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    InstallEnterMovesOn(this);
    ShowKind();
}

void FrmSpecial::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Moves the dialog so that its client rectangle, without the frame, is centred on the screen's
    // available area.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void FrmSpecial::ShowKind() {
    // Only the frame of the chosen kind is visible; the hidden frame keeps its texts, and accept()
    // does not read its called box.
    const bool ani = Combo1_[1]->currentIndex() == kAni;
    Frame2_->setVisible(!ani);
    Frame4_->setVisible(ani);
}

void FrmSpecial::CalledLostFocus(int i) {
    IsFiveCharIdOK(Text1_[i]->text().toStdString(), owner_.io());
}

void FrmSpecial::accept() {
    const UserIo& io = owner_.io();
    const int kind = Combo1_[1]->currentIndex();
    // Text1_[0] belongs to the message frame and Text1_[1] to the ANI frame, so indexing by kind
    // reads the box that is visible.
    const std::string called = Text1_[kind]->text().toStdString();
    // Every check comes before the first write, so a refused OK leaves the list, the PTT ID boxes
    // and the separator unchanged and keeps the dialog open.
    if (!IsFiveCharIdOK(called, io)) return;
    const std::string ownId = owner_.OwnIdentity();
    // An ANI PTT ID takes the identity now; without it the radio would send
    // an ANI that names nobody, and no later identity change would mend it.
    if (kind == kAni && target_ != Tone5CallTarget::ListEntry && !IsFiveCharIdOK(ownId, io)) return;

    // The message call's code does not use the separator, but it is still stored further down.
    const int separator = Combo3_->currentIndex();
    const std::string code = kind == kMessage
                                 ? Tone5MessageCallCode(called, Text2_->text().toStdString(), target_, ownId)
                                 : Tone5AniCallCode(called, kDigits.at(separator).toLatin1(), target_, ownId);
    // A list entry is written into the owner's scratch data and the owner is told which entry
    // changed; a PTT ID call only replaces the text of box 0 (begin) or box 1 (end).
    if (target_ == Tone5CallTarget::ListEntry) {
        const int k = Combo1_[0]->currentIndex();
        SetTone5ListDigits(owner_.Scratch().Tone5.List[static_cast<std::size_t>(k)], code);
        owner_.ListEntryChanged(k);
    } else {
        owner_.PTTIDBox(target_ == Tone5CallTarget::PTTIDBegin ? 0 : 1)
            ->setText(QString::fromStdString(code));
    }
    // The separator is stored for either kind of call, so the next opening of the dialog
    // preselects it.
    owner_.Scratch().Tone5.ANISeparator = static_cast<std::int16_t>(separator);
    QDialog::accept();
}

}  // namespace zephil
