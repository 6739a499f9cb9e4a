// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/FrmSortChannels.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/common/Language.h"

namespace zephil {

namespace {

constexpr int kTextTitle = 7333;
constexpr int kTextFrequency = 7334;
constexpr int kTextName = 7335;
constexpr int kTextGaps = 7336;
constexpr int kTextSelected = 7337;
constexpr int kTextAll = 7338;
constexpr int kTextOrder = 7339;
constexpr int kTextChannels = 7344;

// The button is added to the box's own layout, so the box must already have one (Group gives it a
// QVBoxLayout); buttons in the same box exclude each other by sharing a parent.
QRadioButton* Option(QGroupBox* box, const char* name, const QString& text) {
    auto* b = new QRadioButton(text, box);
    b->setObjectName(QString::fromLatin1(name));
    box->layout()->addWidget(b);
    return b;
}

QGroupBox* Group(QWidget* parent, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setLayout(new QVBoxLayout);
    return box;
}

}  // namespace

// Frequency order is checked at the start; without a selection the Selected choice is disabled and
// All is checked instead, so exactly one scope button is always on.
FrmSortChannels::FrmSortChannels(bool selection, const Texts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSortChannels"));
    setWindowTitle(LangQText(texts, kTextTitle));
    auto* layout = new QVBoxLayout(this);
    QGroupBox* order = Group(this, LangQText(texts, kTextOrder));
    order->setObjectName(QStringLiteral("fraOrder"));
    optFrequency_ = Option(order, "optFrequency", LangQText(texts, kTextFrequency));
    optName_ = Option(order, "optName", LangQText(texts, kTextName));
    optGaps_ = Option(order, "optGaps", LangQText(texts, kTextGaps));
    optFrequency_->setChecked(true);
    QGroupBox* scope = Group(this, LangQText(texts, kTextChannels));
    scope->setObjectName(QStringLiteral("fraChannels"));
    optSelected_ = Option(scope, "optSelected", LangQText(texts, kTextSelected));
    optAll_ = Option(scope, "optAll", LangQText(texts, kTextAll));
    optSelected_->setEnabled(selection);
    (selection ? optSelected_ : optAll_)->setChecked(true);
    layout->addWidget(order);
    layout->addWidget(scope);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CommandOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CommandCancel"));
    layout->addWidget(buttons);
    SetOKCancelCaptions(this, texts);
    // OK and Cancel only close the dialog; the caller reads Order and SelectedOnly afterwards.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Name and gaps are tested explicitly, and any other state, frequency included, gives RxFrequency.
ChannelOrder FrmSortChannels::Order() const {
    if (optName_->isChecked()) return ChannelOrder::Name;
    if (optGaps_->isChecked()) return ChannelOrder::CloseGaps;
    return ChannelOrder::RxFrequency;
}

// Without a selection this is always false, since optSelected_ starts unchecked and disabled.
bool FrmSortChannels::SelectedOnly() const {
    return optSelected_->isChecked();
}

}  // namespace zephil
