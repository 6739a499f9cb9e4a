#include "qt/DealerDriver.h"

#include <QEventLoop>

namespace zephil {

DealerDriver::DealerDriver(DealerInfo& info, DealerBlock& block, Prompter& prompter, DealerWindow& window,
                           int langIndex, QObject* parent)
    : QObject(parent),
      port_(this),
      timer_(this),
      exchange_(info, block, port_, timer_, prompter, window, langIndex) {
    timer_.timer().setInterval(kDealerWaitTimerInterval);
    port_.SetLangIndex(langIndex);
    trace_ = TraceFileFromEnvironment();
    if (trace_) exchange_.SetTrace(trace_.get());
    connect(&port_, &SerialPort::received, this, [this](const QByteArray& chunk) {
        const Bytes bytes(chunk.begin(), chunk.end());
        Drive([&] { exchange_.BytesArrived(bytes); });
    });
    connect(&timer_.timer(), &QTimer::timeout, this, [this] { Drive([&] { exchange_.TimerFired(); }); });
}

DealerDriver::~DealerDriver() {
    exchange_.SetTrace(nullptr);
}

template <typename F>
void DealerDriver::Drive(F&& step) {
    const bool wasRunning = exchange_.Running();
    step();
    if (wasRunning && !exchange_.Running()) emit finished(exchange_.LastResult());
}

bool DealerDriver::Start(DealerOperation op, long radioCount) {
    bool started = false;
    Drive([&] {
        switch (op) {
            case DealerOperation::Read:
                started = exchange_.Read();
                break;
            case DealerOperation::Write:
                started = exchange_.Write();
                break;
            case DealerOperation::MulWrite:
                started = exchange_.MulWrite(radioCount);
                break;
            case DealerOperation::None:
                break;
        }
    });
    return started;
}

DealerResult DealerDriver::Run(DealerOperation op, long radioCount) {
    if (!Start(op, radioCount)) return exchange_.LastResult();
    if (exchange_.Running()) {
        QEventLoop loop;
        connect(this, &DealerDriver::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return exchange_.LastResult();
}

}  // namespace zephil
