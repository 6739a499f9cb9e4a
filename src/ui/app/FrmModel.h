// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmModel: the band dialog. Shows the model and lets the user pick the band
// set; a different band set replaces the data by new default data for it,
// after a warning.
#include <QDialog>
#include <functional>

#include "base/Texts.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zephil {

class Workspace;

class FrmModel : public QDialog {
    Q_OBJECT
public:
    // onNewData runs after the band changed and new data are in place (the
    // main window redraws there).
    FrmModel(Workspace& workspace, const UserIo& io, std::function<void()> onNewData,
             QWidget* parent = nullptr);

    QComboBox* Combo1(int index) const { return index == 0 ? combo1_0_ : combo1_1_; }
    QPlainTextEdit* Text1() const { return text1_; }
    QPushButton* CommandOK() const { return commandOK_; }
    QPushButton* CommandCancel() const { return commandCancel_; }

public slots:
    void accept() override;

private:
    void ShowBandDescription(int index);

    Workspace& workspace_;
    UserIo io_;
    std::function<void()> onNewData_;
    QLabel* label1_0_;
    QLabel* label1_1_;
    QComboBox* combo1_0_;
    QComboBox* combo1_1_;
    QPlainTextEdit* text1_;
    QPushButton* commandOK_;
    QPushButton* commandCancel_;
};

}  // namespace zephil
