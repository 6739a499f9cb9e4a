// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/FrmLanguage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "text/Language.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Language.h"

namespace zephil {

FrmLanguage::FrmLanguage(LanguageTexts& texts, std::function<void()> onChanged, QWidget* parent)
    : QDialog(parent), texts_(texts), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("FrmLanguage"));
    // Removes the title-bar help button, so only the dialog's own OK and Cancel act on it.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    const OkCancelRow buttons = MakeOkCancelRow(this);
    commandOK_ = buttons.CommandOK;
    commandCancel_ = buttons.CommandCancel;

    auto* row = new QHBoxLayout;
    row->addWidget(label1_);
    row->addWidget(combo1_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons.layout);

    const QString title = LangQText(texts_, 1503);
    setWindowTitle(title);
    label1_->setText(title);
    SetOKCancelCaptions(this, texts_);
    combo1_->addItem(LangQText(texts_, 1501));
    combo1_->addItem(LangQText(texts_, 1502));
    // The list holds the two languages in the order LangIndex counts them from one, so index 1 is
    // shown as the first item.
    combo1_->setCurrentIndex(texts_.LangIndex() - 1);
    combo1_->setMinimumWidth(160);

    // The window takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmLanguage::accept() {
    // The list's second item selects Chinese. Any other index, the first item included, selects
    // English.
    texts_.SetLangIndex(combo1_->currentIndex() == 1 ? kLangChinese : kLangEnglish);
    // The callback runs while the dialog is still open and after the new language is set, so the
    // texts it re-applies are already in the new language.
    if (onChanged_) onChanged_();
    QDialog::accept();
}

}  // namespace zephil
