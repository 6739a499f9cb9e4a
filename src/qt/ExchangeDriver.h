#pragma once
// Runs the programming exchange on Qt's event loop: the serial port's
// received bytes and the 300 ms reply timer WaitTimer drive the state machine.
// Works the same under QCoreApplication (command line) and QApplication.
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "link/LinkTraceFile.h"
#include "link/ProgramExchange.h"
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

class ExchangeDriver : public QObject {
    Q_OBJECT
public:
    ExchangeDriver(CommImage& image, UserIo io, ProgressSink& progress, PasswordAsker& passwordAsker,
                   LinkHost& host, QObject* parent = nullptr);
    ~ExchangeDriver() override;

    SerialPort& Port() { return port_; }
    ProgramExchange& Exchange() { return exchange_; }

    // The port of the next exchange.
    void SetDevice(const QString& devicePath, int comNumber = 0) { port_.SetDevice(devicePath, comNumber); }

    // Appends every frame and chunk to the file at path from now on (the
    // program's main() passes ZEPHIL_TRACE); false when it cannot be opened.
    bool OpenTrace(const std::string& path);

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
    template <typename F>
    void Drive(F&& step);

    SerialPort port_;
    QtLinkTimer timer_;
    std::unique_ptr<LinkTraceFile> trace_;
    ProgramExchange exchange_;
};

}  // namespace zephil
