// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Sort Channels": the order (receive frequency, name, gaps closed) and the
// channels it applies to (the selected ones, or all memory channels).
#include <QDialog>

#include "base/Texts.h"
#include "datafile/ChannelBatch.h"

class QRadioButton;

namespace zephil {

class FrmSortChannels : public QDialog {
    Q_OBJECT
public:
    // selection: several channels are selected, so the choice is offered (and made).
    FrmSortChannels(bool selection, const Texts& texts, QWidget* parent = nullptr);

    ChannelOrder Order() const;
    bool SelectedOnly() const;

private:
    QRadioButton* optFrequency_;
    QRadioButton* optName_;
    QRadioButton* optGaps_;
    QRadioButton* optSelected_;
    QRadioButton* optAll_;
};

}  // namespace zephil
