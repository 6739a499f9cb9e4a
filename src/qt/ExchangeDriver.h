// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the programming exchange on Qt's event loop: the serial port's
// received bytes and the 300 ms reply timer WaitTimer drive the state machine.
// Works the same under QCoreApplication (command line) and QApplication.
#include <QObject>

#include "link/ProgramExchange.h"
#include "qt/LinkDriverBase.h"

namespace zephil {

class ExchangeDriver : public LinkDriverBase {
    Q_OBJECT
public:
    ExchangeDriver(CommImage& image, UserIo io, ProgressSink& progress, PasswordAsker& passwordAsker,
                   LinkHost& host, QObject* parent = nullptr);

    ProgramExchange& Exchange() { return exchange_; }

    // Starts the command of op; false when it did not start (refused, a
    // question cancelled, the port not opened).
    bool Start(LinkOperation op);
    // Starts the command and returns when its exchange has ended, running the
    // event loop meanwhile.
    LinkResult Run(LinkOperation op);
    // Stops the running exchange (ProgramExchange::Abort); finished follows.
    void Abort();

signals:
    void finished(bool success);

private:
    void EmitFinished() { emit finished(exchange_.LastResult() == LinkResult::Succeeded); }

    ProgramExchange exchange_;
};

}  // namespace zephil
