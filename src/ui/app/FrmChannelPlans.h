// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Add Channels from a Plan": the built-in plans with their region and what
// they hold, the chosen plan's channels with what the radio may do on each,
// and whether to switch transmitting on (listen-only plans; asked once, naming
// the rule). OK hands the plan to the import preview.
#include <QDialog>

#include "base/Texts.h"
#include "image/Identity.h"
#include "plans/ChannelPlans.h"

class QCheckBox;
class QLabel;
class QTableWidget;

namespace zephil {

class FrmChannelPlans : public QDialog {
    Q_OBJECT
public:
    // limits: the band set of the data, so that the channels it leaves out
    // show why.
    FrmChannelPlans(const BandLimitTable& limits, const UserIo& io, QWidget* parent = nullptr);

    const ChannelPlan& Plan() const;
    void SelectPlan(int index);
    // Transmitting switched on (and confirmed).
    bool AllowTransmit() const;

    QTableWidget* planList() const { return lstPlans_; }
    QTableWidget* channelGrid() const { return grdChannels_; }
    QCheckBox* transmitBox() const { return chkTransmit_; }

private:
    void ShowPlan();
    void TransmitToggled(bool on);
    // The rule column: what the radio may do, the channel's use, and why the
    // band set leaves it out.
    QString RuleText(const PlanChannel& channel, bool allowTransmit) const;

    BandLimitTable limits_;
    UserIo io_;
    QTableWidget* lstPlans_;
    QTableWidget* grdChannels_;
    QLabel* lblOrigin_;
    QLabel* lblRule_;
    QCheckBox* chkTransmit_;
};

}  // namespace zephil
