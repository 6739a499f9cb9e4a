// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmOption: the modal dialog of the radio's function settings (every field of
// OptionRecord but the key assignments). It works on a copy, WorkOption, that
// takes every change at once; OK replaces the record with it, Cancel drops it.
//
// Controls keep the names of the radio's design: "Combo1_<i>" with its label
// "Label1_<i>", the power-on text boxes "Text1_0".."Text1_6", the password box
// "Text2", the check boxes "Check1_0" (never shown) and "Check2" (VOX), the
// group frames "Frame1_0".."Frame1_6".
#include <QDialog>
#include <string>

#include "image/Channel.h"
#include "image/Option.h"

class QLineEdit;

namespace zephil {

class Binding;
class Texts;

class FrmOption : public QDialog {
    Q_OBJECT
public:
    FrmOption(OptionRecord& option, const ChannelList& channels, const Texts& texts,
              QWidget* parent = nullptr);
    ~FrmOption() override;

    const OptionRecord& WorkOption() const { return work_; }
    const Binding& Table() const { return *binding_; }

    void accept() override;

private:
    void Build(const ChannelList& channels, const Texts& texts);
    void ApplyDependencies();
    void LockChanged();
    void ShowPasswordBox();
    void EnableVox();

    OptionRecord& option_;
    OptionRecord work_;
    // The seven power-on characters as the boxes give them on OK.
    std::string powerOnText_;
    Binding* binding_ = nullptr;
};

}  // namespace zephil
