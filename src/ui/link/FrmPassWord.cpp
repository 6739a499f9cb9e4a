// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/FrmPassWord.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/TextUtil.h"
#include "ui/common/Dialogs.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/Language.h"

namespace zephil {

// Builds a modal password box that shows the given password, cut to kPasswordLength characters and
// selected, and accepts only ASCII keys up to that length. The field masks its text with "*".
// accept passes the typed text through CutAtNul and stores it before closing, so ProgramPassword()
// changes only after OK. PasswordDialog::AskPassword runs one such dialog over its owner and
// returns nothing unless it was accepted.
FrmPassWord::FrmPassWord(const Texts& texts, const std::string& ProgramPassword, QWidget* parent)
    : QDialog(parent), ProgramPassword_(ProgramPassword) {
    setObjectName(QStringLiteral("FrmPassWord"));
    // The title bar gets no help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setEchoMode(QLineEdit::Password);
    // The password character of the style would be a dot; this program shows "*".
    text1_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    text1_->setAlignment(Qt::AlignCenter);
    InstallKeyFilter(text1_, AsciiAlphabet(kPasswordLength));
    // The width is fixed to eight "M" widths plus 16 pixels, independent of the length limit.
    text1_->setFixedWidth(text1_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")) + 16);
    label1_->setBuddy(text1_);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    commandOK_ = buttons.CommandOK;
    commandCancel_ = buttons.CommandCancel;

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(label1_);
    row->addSpacing(3);  // the label ends a little left of the box
    row->addWidget(text1_);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addSpacing(6);
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(LangQText(texts, 3100));
    label1_->setText(LangQText(texts, 3101));
    SetOKCancelCaptions(this, texts);
    // A longer password is cut to kPasswordLength before it is shown; selecting it lets the first
    // key replace it.
    text1_->setText(QString::fromStdString(ProgramPassword).left(kPasswordLength));
    text1_->selectAll();
}

void FrmPassWord::accept() {
    // Cancel never reaches here, so ProgramPassword_ keeps the value passed to the constructor.
    ProgramPassword_ = CutAtNul(text1_->text().toStdString());
    QDialog::accept();
}

std::optional<std::string> PasswordDialog::AskPassword(const std::string& current) {
    FrmPassWord dialog(texts_, current, owner_);
    // Any result other than Accepted, such as Escape, is returned as no password.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ProgramPassword();
}

}  // namespace zephil
