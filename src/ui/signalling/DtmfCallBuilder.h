// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmDTMFSpecial: builds a "special call" for the DTMF code box being edited:
// the called code (three digits, "Text1"), the separator and the radio's own
// identity, for example 123*456. The call type list "Combo1_0" offers "ANI"
// only. OK makes Code(); the DTMF dialog puts it into its box.
#include <QDialog>
#include <QString>

class QLineEdit;

namespace zephil {

class Texts;

class FrmDTMFSpecial : public QDialog {
    Q_OBJECT
public:
    // separator and identity as the DTMF dialog shows them.
    FrmDTMFSpecial(const Texts& texts, QString separator, QString identity, QWidget* parent = nullptr);

    // The code made on OK; empty before.
    const QString& Code() const { return code_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString separator_;
    QString identity_;
    QString code_;
    QLineEdit* called_ = nullptr;
};

// The called code padded on the right with "0" to three digits, then the
// separator and the identity.
QString SpecialCallCode(const QString& called, const QString& separator, const QString& identity);

}  // namespace zephil
