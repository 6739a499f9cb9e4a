// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/DealerDriver.h"

namespace zephil {

DealerDriver::DealerDriver(DealerInfo& info, DealerBlock& block, Prompter& prompter, DealerWindow& window,
                           int langIndex, QObject* parent)
    : LinkDriverBase(langIndex, kDealerWaitTimerInterval, parent),
      exchange_(info, block, port_, timer_, prompter, window, langIndex) {
    // Drive calls this after any step that stops a running exchange, so finished carries the
    // result of each operation that ends.
    Attach(exchange_, [this] { emit finished(exchange_.LastResult()); });
}

bool DealerDriver::Start(DealerOperation op, long radioCount, const DealerSeriesOptions& series) {
    bool started = false;
    // The command runs inside Drive, so an operation that ends inside the command itself still
    // emits finished. None leaves started false.
    Drive([&] {
        switch (op) {
            case DealerOperation::Read:
                started = exchange_.Read();
                break;
            case DealerOperation::Write:
                started = exchange_.Write();
                break;
            case DealerOperation::MulWrite:
                started = exchange_.MulWrite(radioCount, series);
                break;
            case DealerOperation::None:
                break;
        }
    });
    return started;
}

DealerResult DealerDriver::Run(DealerOperation op, long radioCount, const DealerSeriesOptions& series) {
    // Waits only when something started; otherwise the previous operation's result is returned
    // unchanged.
    if (Start(op, radioCount, series)) WaitUntilEnded();
    return exchange_.LastResult();
}

}  // namespace zephil
