// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/ExchangeDriver.h"

namespace zephil {

ExchangeDriver::ExchangeDriver(CommImage& image, UserIo io, ProgressSink& progress,
                               PasswordAsker& passwordAsker, LinkHost& host, QObject* parent)
    : LinkDriverBase(io.texts.LangIndex(), kWaitTimerInterval, parent),
      exchange_(image, port_, timer_, io, progress, passwordAsker, host) {
    // Drive calls this whenever a step stops a running exchange, turning the result into
    // finished's success flag.
    Attach(exchange_, [this] { EmitFinished(); });
}

void ExchangeDriver::Abort() {
    // Through Drive, the stop of a running exchange emits finished and releases a waiting Run.
    Drive([&] { exchange_.Abort(); });
}

bool ExchangeDriver::Start(LinkOperation op) {
    bool started = false;
    auto command = [&] {
        switch (op) {
            case LinkOperation::Read:
                started = exchange_.ReadCommand();
                break;
            case LinkOperation::Write:
                started = exchange_.WriteCommand();
                break;
            case LinkOperation::EmbeddedRead:
                started = exchange_.ReadRMGDataFromRadio();
                break;
            case LinkOperation::None:
                break;
        }
    };
    // The command may run its whole exchange at once (a port lost at the first send).
    command();
    // The command does not run through Drive, so an exchange that ended before Start returned
    // emits finished here. FleetDriver relies on that signal to reach Ended for such a radio.
    if (started && !exchange_.Running()) EmitFinished();
    return started;
}

LinkResult ExchangeDriver::Run(LinkOperation op) {
    // WaitUntilEnded returns at once when the exchange already ended inside Start.
    if (Start(op)) WaitUntilEnded();
    return exchange_.LastResult();
}

}  // namespace zephil
