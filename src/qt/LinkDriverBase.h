// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Qt drivers of the exchanges share: the serial port, the reply timer
// WaitTimer and the trace file, and the plumbing by which the port's received
// bytes and the timer's ticks drive an exchange on Qt's event loop.
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "link/LinkTraceFile.h"
#include "qt/SerialPort.h"

namespace zephil {

// WaitTimer: one tick 300 ms after Start.
class QtLinkTimer : public LinkTimer {
public:
    explicit QtLinkTimer(QObject* parent = nullptr);
    void Start() override { timer_.start(); }
    void Stop() override { timer_.stop(); }
    QTimer& timer() { return timer_; }

private:
    QTimer timer_;
};

constexpr int kWaitTimerInterval = 300;

class LinkDriverBase : public QObject {
    Q_OBJECT
public:
    SerialPort& Port() { return port_; }

    // The port of the next exchange.
    void SetDevice(const QString& devicePath, int comNumber = 0) { port_.SetDevice(devicePath, comNumber); }

    // Appends every frame and chunk to the file at path from now on (the
    // program's main() passes ZEPHIL_TRACE); false when it cannot be opened.
    bool OpenTrace(const std::string& path);

protected:
    LinkDriverBase(int langIndex, int waitInterval, QObject* parent);

    // From now on received bytes and timer ticks drive exchange, and the trace
    // follows it; ended() follows every step that ends a running exchange.
    template <typename Exchange>
    void Attach(Exchange& exchange, std::function<void()> ended);
    // Runs step on the attached exchange.
    void Drive(const std::function<void()>& step);
    // Runs the event loop until the attached exchange has ended.
    void WaitUntilEnded();
    // Traces the attached exchange into trace from now on; false (nothing
    // changed) when there is none.
    bool UseTrace(std::unique_ptr<LinkTraceFile> trace);

    SerialPort port_;
    QtLinkTimer timer_;

private:
    std::function<bool()> running_;
    std::function<void()> ended_;
    std::function<void(LinkTrace*)> setTrace_;
    std::unique_ptr<LinkTraceFile> trace_;
    QEventLoop* waiting_ = nullptr;
};

template <typename Exchange>
void LinkDriverBase::Attach(Exchange& exchange, std::function<void()> ended) {
    running_ = [&exchange] { return exchange.Running(); };
    ended_ = std::move(ended);
    setTrace_ = [&exchange](LinkTrace* trace) { exchange.SetTrace(trace); };
    connect(&port_, &SerialPort::received, this, [this, &exchange](const QByteArray& chunk) {
        const Bytes bytes(chunk.begin(), chunk.end());
        Drive([&] { exchange.BytesArrived(bytes); });
    });
    connect(&timer_.timer(), &QTimer::timeout, this,
            [this, &exchange] { Drive([&] { exchange.TimerFired(); }); });
}

}  // namespace zephil
