// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the dealer tool's exchange on Qt's event loop: the serial port's
// received bytes and the 500 ms reply timer WaitTimer drive the state
// machine. Works the same under QApplication (the window FrmMain) and
// QCoreApplication (the command line). The program's main() names the trace
// file (OpenTrace), as for the programming exchange.
#include <QObject>

#include "dealer/DealerExchange.h"
#include "qt/LinkDriverBase.h"

namespace zephil {

class DealerDriver : public LinkDriverBase {
    Q_OBJECT
public:
    DealerDriver(DealerInfo& info, DealerBlock& block, Prompter& prompter, DealerWindow& window,
                 int langIndex, QObject* parent = nullptr);

    DealerExchange& Exchange() { return exchange_; }

    // The buttons: Read, Write, MulWrite (radioCount radios; pressed again
    // while it runs, it stops the multi-write). False when nothing started.
    bool Start(DealerOperation op, long radioCount = 0, const DealerSeriesOptions& series = {});
    // Starts op and returns when it has ended, running the event loop meanwhile.
    DealerResult Run(DealerOperation op, long radioCount = 0, const DealerSeriesOptions& series = {});

signals:
    // An operation has ended (its message was shown).
    void finished(zephil::DealerResult result);

private:
    DealerExchange exchange_;
};

}  // namespace zephil
