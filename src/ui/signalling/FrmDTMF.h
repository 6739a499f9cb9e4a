// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmDTMF: the modal dialog of DTMF signalling. The code boxes "Text2_0" ..
// "Text2_15" (M1..M16), "Text2_16"/"Text2_17" (PTT ID begin/end),
// "Text2_18"/"Text2_19" (remote kill/stun), the identity box "Text3", the
// lists "Combo1_2" (send time) and "Combo1_5".."Combo1_12", the side tone
// "Check1" and the button "CommandSpecial" that builds a special call in the
// code box last entered.
//
// The dialog works on a copy of the record. OK refuses equal kill and stun
// codes; otherwise it starts the 50 ms OKTimer, which stores the controls into
// the record and closes the dialog. Cancel changes nothing.
#include <QDialog>
#include <QString>

#include "signalling/Dtmf.h"

class QLineEdit;
class QTimer;

namespace zephil {

class Binding;
class Prompter;
class Texts;

class FrmDTMF : public QDialog {
    Q_OBJECT
public:
    FrmDTMF(DTMFData& dtmf, const Texts& texts, Prompter& prompter, QWidget* parent = nullptr);
    ~FrmDTMF() override;

    const DTMFData& WorkDTMF() const { return work_; }
    const Binding& Table() const { return *binding_; }
    // Index of the code box last entered (0 = M1 .. 19 = remote stun).
    int CurDTMFEditID() const { return curEdit_; }
    QTimer* OKTimer() const { return okTimer_; }

    void accept() override;
    void reject() override;
    // Opens the special-call dialog for the code box last entered (not for
    // the kill and stun codes).
    void CommandSpecial_Click();

private:
    void Build();
    QLineEdit* CodeBox(int i) const;
    QLineEdit* IdentityBox() const;
    QString SeparatorShown() const;
    void IdentityLeft();
    void SeparatorChanged();
    void OKTimer_Timer();

    DTMFData& dtmf_;
    DTMFData work_;
    const Texts& texts_;
    Prompter& prompter_;
    Binding* binding_ = nullptr;
    QTimer* okTimer_ = nullptr;
    int curEdit_ = 0;
};

// The special-call rules that keep codes in step with the identity and the
// separator. A code "123*456" or "*456" follows a new identity (its
// separator being the one shown) ...
QString CodeForIdentity(const QString& code, const QString& separator, const QString& identity);
// ... and a new separator (its last three digits being the identity).
QString CodeForSeparator(const QString& code, const QString& separator, const QString& identity);

}  // namespace zephil
