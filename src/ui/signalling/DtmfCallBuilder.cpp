// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/signalling/DtmfCallBuilder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Texts.h"
#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/LabelledRows.h"
#include "ui/common/Language.h"

namespace zephil {

namespace {

constexpr int kTextCaption = 3008;
constexpr int kOptionCallType = 60064;
constexpr int kOptionCalledId = 60076;
constexpr int kCalledDigits = 3;

// leftJustified pads on the right and, since it does not truncate, leaves a longer text as it is:
// "12" becomes "120", "1234" stays "1234".
QString PadCalled(const QString& text) {
    return text.leftJustified(kCalledDigits, QLatin1Char('0'));
}

}  // namespace

// For example called "7", separator "*" and identity "456" give "700*456".
QString SpecialCallCode(const QString& called, const QString& separator, const QString& identity) {
    return PadCalled(called) + separator + identity;
}

FrmDTMFSpecial::FrmDTMFSpecial(const Texts& texts, QString separator, QString identity, QWidget* parent)
    : QDialog(parent), separator_(std::move(separator)), identity_(std::move(identity)) {
    setObjectName(QStringLiteral("FrmDTMFSpecial"));
    setWindowTitle(LangQText(texts, kTextCaption, "DTMF Special Call"));
    auto* binding = new Binding(this);

    // The call type: one entry, nothing to store.
    QComboBox* type =
        binding->AddList(QStringLiteral("Combo1_0"), {[] { return 0; }, [](int) {}}, {QStringLiteral("ANI")});
    QGroupBox* top = NewRowFrame(this, QStringLiteral("FrameType"), QString());
    QLabel* typeLabel = NewRowLabel(this, QStringLiteral("Label1_0"), OptionQText(texts, kOptionCallType));
    AddRow(top, typeLabel, type);

    QGroupBox* frame = NewRowFrame(this, QStringLiteral("Frame1"), QString());
    // The getter always shows "000" and the setter drops the text, so the binding neither reads
    // nor writes any data; the called code is read from the box only in accept().
    called_ =
        binding->AddText(QStringLiteral("Text1"),
                         {[] { return QString(kCalledDigits, QLatin1Char('0')); }, [](const QString&) {}},
                         DigitsAlphabet(kCalledDigits));
    QLabel* calledLabel = NewRowLabel(this, QStringLiteral("Label1_1"), OptionQText(texts, kOptionCalledId));
    AddRow(frame, calledLabel, called_);
    // The two frames' labels end at the same place.
    const int labelWidth = std::max(typeLabel->sizeHint().width(), calledLabel->sizeHint().width());
    typeLabel->setMinimumWidth(labelWidth);
    calledLabel->setMinimumWidth(labelWidth);
    // Leaving the box pads it, so the dialog already shows the three digits accept() will use;
    // accept() pads again for a box that was never left.
    binding->OnLeave(QStringLiteral("Text1"), [this] { called_->setText(PadCalled(called_->text())); });

    const OkCancelRow buttons = MakeOkCancelRow(this);
    SetOKCancelCaptions(this, texts);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(frame);
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    binding->Show();
    InstallEnterMovesOn(this);
}

void FrmDTMFSpecial::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not over the DTMF dialog that opens it.
    if (const QScreen* shown = screen()) {
        // frameGeometry() includes the title bar, so the whole window, not just its client area,
        // is centred on the screen's available area.
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}

void FrmDTMFSpecial::accept() {
    // code_ is set before QDialog::accept() closes the dialog, so the caller can read Code() as
    // soon as exec() returns; Cancel leaves it empty.
    code_ = SpecialCallCode(called_->text(), separator_, identity_);
    QDialog::accept();
}

}  // namespace zephil
