#pragma once
// Runs the dealer tool's exchange on Qt's event loop: the serial port's
// received bytes and the 500 ms reply timer WaitTimer drive the state
// machine. Works the same under QApplication (the window FrmMain) and
// QCoreApplication (the command line). ZEPHIL_TRACE names a file that gets a
// hex trace of every frame, as for the programming exchange.
#include <QObject>
#include <memory>

#include "dealer/DealerExchange.h"
#include "link/LinkTraceFile.h"
#include "qt/ExchangeDriver.h"
#include "qt/SerialPort.h"

namespace zephil {

class DealerDriver : public QObject {
    Q_OBJECT
public:
    DealerDriver(DealerInfo& info, DealerBlock& block, Prompter& prompter, DealerWindow& window,
                 int langIndex, QObject* parent = nullptr);
    ~DealerDriver() override;

    SerialPort& Port() { return port_; }
    DealerExchange& Exchange() { return exchange_; }

    // The port of the next operation.
    void SetDevice(const QString& devicePath, int comNumber = 0) { port_.SetDevice(devicePath, comNumber); }

    // The buttons: Read, Write, MulWrite (radioCount radios; pressed again
    // while it runs, it stops the multi-write). False when nothing started.
    bool Start(DealerOperation op, long radioCount = 0);
    // Starts op and returns when it has ended, running the event loop meanwhile.
    DealerResult Run(DealerOperation op, long radioCount = 0);

signals:
    // An operation has ended (its message was shown).
    void finished(zephil::DealerResult result);

private:
    template <typename F>
    void Drive(F&& step);

    SerialPort port_;
    QtLinkTimer timer_;
    std::unique_ptr<LinkTraceFile> trace_;
    DealerExchange exchange_;
};

}  // namespace zephil
