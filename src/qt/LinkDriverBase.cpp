// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/LinkDriverBase.h"

#include <utility>

namespace zephil {

QtLinkTimer::QtLinkTimer(QObject* parent) : timer_(parent) {
    timer_.setInterval(kWaitTimerInterval);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
}

LinkDriverBase::LinkDriverBase(int langIndex, int waitInterval, QObject* parent)
    : QObject(parent), port_(this), timer_(this) {
    timer_.timer().setInterval(waitInterval);
    port_.SetLangIndex(langIndex);
}

bool LinkDriverBase::OpenTrace(const std::string& path) {
    return UseTrace(OpenTraceFile(path));
}

bool LinkDriverBase::UseTrace(std::unique_ptr<LinkTraceFile> trace) {
    if (!trace) return false;
    setTrace_(trace.get());
    trace_ = std::move(trace);
    return true;
}

void LinkDriverBase::Drive(const std::function<void()>& step) {
    const bool wasRunning = running_();
    step();
    if (wasRunning && !running_()) {
        // The loop leaves once the slots of ended() have run; they may delete the driver.
        if (waiting_) waiting_->quit();
        ended_();
    }
}

void LinkDriverBase::WaitUntilEnded() {
    if (!running_()) return;
    QEventLoop loop;
    QEventLoop* const outer = std::exchange(waiting_, &loop);
    loop.exec();
    waiting_ = outer;
    // A wait around this one was for the same exchange.
    if (outer && !running_()) outer->quit();
}

}  // namespace zephil
