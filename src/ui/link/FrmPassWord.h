// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programming password dialog: asked when the radio's password differs
// from the one typed before. Up to 4 characters, shown as "*".
#include <QDialog>
#include <QPointer>
#include <optional>
#include <string>

#include "base/Texts.h"
#include "link/LinkIo.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zephil {

constexpr int kPasswordLength = 4;

class FrmPassWord : public QDialog {
    Q_OBJECT
public:
    // ProgramPassword: the password typed so far, shown in Text1.
    FrmPassWord(const Texts& texts, const std::string& ProgramPassword, QWidget* parent = nullptr);

    QLineEdit* Text1() const { return text1_; }
    QLabel* Label1() const { return label1_; }
    // The password after OK (blanks at the end removed).
    const std::string& ProgramPassword() const { return ProgramPassword_; }

public slots:
    void accept() override;

private:
    std::string ProgramPassword_;
    QLineEdit* text1_;
    QLabel* label1_;
    QPushButton* commandOK_;
    QPushButton* commandCancel_;
};

// The exchange's password question: FrmPassWord, modal over owner.
class PasswordDialog : public PasswordAsker {
public:
    PasswordDialog(const Texts& texts, QWidget* owner = nullptr) : texts_(texts), owner_(owner) {}
    std::optional<std::string> AskPassword(const std::string& current) override;

private:
    const Texts& texts_;
    QPointer<QWidget> owner_;
};

}  // namespace zephil
