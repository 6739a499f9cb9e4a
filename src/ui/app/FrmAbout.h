// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmAbout: title, version, description and disclaimer of the program.
#include <QDialog>

#include "base/Texts.h"

class QLabel;
class QPushButton;

namespace zephil {

// The constructor creates every child widget, parented to the dialog, which deletes them. The
// getters hand out these widgets.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const Texts& texts, QWidget* parent = nullptr);

    QLabel* lblTitle() const { return lblTitle_; }
    QLabel* lblVersion() const { return lblVersion_; }
    QLabel* lblDescription() const { return lblDescription_; }
    QLabel* lblDisclaimer() const { return lblDisclaimer_; }
    QLabel* picIcon() const { return picIcon_; }
    QPushButton* cmdOK() const { return cmdOK_; }

private:
    // Each of these pointers is set once in the constructor and is not null after it.
    QLabel* lblTitle_;
    QLabel* lblVersion_;
    QLabel* lblDescription_;
    QLabel* lblDisclaimer_;
    QLabel* picIcon_;
    QPushButton* cmdOK_;
};

}  // namespace zephil
