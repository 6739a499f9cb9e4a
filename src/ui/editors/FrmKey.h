// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmKey: the modal dialog of the programmable keys P1 to P6 of the two key
// modes ("Combo1_0".."Combo1_11") and the quick keys PA to PD
// ("Combo2_0".."Combo2_3"). OK writes every list back into the record, so a
// stored code that no list offers becomes the code of the entry shown
// ("NULL" for the programmable keys, "V/M" for the quick keys); Cancel
// changes nothing.
#include <QDialog>

#include "image/Option.h"

namespace zephil {

class Binding;
class Texts;

class FrmKey : public QDialog {
    Q_OBJECT
public:
    FrmKey(OptionRecord& option, const Texts& texts, QWidget* parent = nullptr);
    ~FrmKey() override;

    const Binding& Table() const { return *binding_; }

    void accept() override;

private:
    OptionRecord& option_;
    OptionRecord work_;
    Binding* binding_ = nullptr;
};

}  // namespace zephil
