// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmSpecial: the special-call dialog. It builds a message call or an ANI call
// and puts it into the 5-Tone dialog that opened it: into a list entry
// ("Combo1_0") or into the PTT ID begin or end box. The kind is chosen in
// "Combo1_1"; a message call takes the called identity "Text1_0" and the
// message "Text2" (frame "Frame2"), an ANI call the called code "Text1_1" and
// the separator "Combo3" (frame "Frame4"). Nothing changes before OK.
#include <QDialog>

#include "signalling/FiveTone.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace zephil {

class Frm5Tone;

class FrmSpecial : public QDialog {
    Q_OBJECT
public:
    enum Kind { kMessage, kAni };

    FrmSpecial(Frm5Tone& owner, Tone5CallTarget target, QWidget* parent = nullptr);

    // Leaving a called box with fewer than 5 characters: MSG 900C.
    void CalledLostFocus(int i);
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowKind();

    Frm5Tone& owner_;
    Tone5CallTarget target_;
    QComboBox* Combo1_[2] = {};
    QComboBox* Combo3_ = nullptr;
    QLineEdit* Text1_[2] = {};
    QLineEdit* Text2_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QGroupBox* Frame4_ = nullptr;
};

}  // namespace zephil
