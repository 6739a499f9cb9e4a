// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language dialog: English or Chinese for the running program.
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace zephil {

class LanguageTexts;

class FrmLanguage : public QDialog {
    Q_OBJECT
public:
    // onChanged runs after OK has changed the language (the main window
    // re-applies its texts there).
    FrmLanguage(LanguageTexts& texts, std::function<void()> onChanged, QWidget* parent = nullptr);

    QComboBox* Combo1() const { return combo1_; }

public slots:
    void accept() override;

private:
    LanguageTexts& texts_;
    std::function<void()> onChanged_;
    QComboBox* combo1_;
    QLabel* label1_;
    QPushButton* commandOK_;
    QPushButton* commandCancel_;
};

}  // namespace zephil
