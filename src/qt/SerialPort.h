// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link's serial port on QSerialPort: 9600 baud, 8N1, no flow control, raw
// bytes. Received bytes stay in the port until at least the receive threshold
// waits; then all waiting bytes are handed over at once (signal received),
// straight from readyRead on the thread that owns the port: no polling, no
// sleeping, no thread of its own. Where asked, bytes below the threshold are
// handed over too once the line has been quiet for a moment. The port, once
// open, is this program's alone (TIOCEXCL).
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include "link/LinkIo.h"

namespace zephil {

class SerialPort : public QObject, public LinkPort {
    Q_OBJECT
public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // The device that Open() opens ("/dev/ttyUSB0", a pseudo-terminal...).
    // The name shown in messages is "COM<n>" when a number is given.
    void SetDevice(const QString& devicePath, int comNumber = 0);
    QString Device() const { return devicePath_; }
    // Language of the hints added to an open failure (1 English, 2 Chinese).
    void SetLangIndex(int langIndex) { langIndex_ = langIndex; }

    std::string Open() override;
    void Close() override;
    bool IsOpen() const override;
    bool Discard() override;
    bool Send(const Bytes& frame) override;
    void SetReceiveThreshold(int bytes) override;
    void SetDeliverWhenQuiet(bool on) override;
    int ReceiveThreshold() const { return threshold_; }
    // Bytes received and not yet handed over.
    int BytesWaiting() const;

signals:
    void received(const QByteArray& chunk);

private:
    void OnReadyRead();
    void HandOver();
    void OnError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QString devicePath_;
    int comNumber_ = 0;
    int threshold_ = 1;
    int langIndex_ = 1;
    bool deliverWhenQuiet_ = false;
    // About 30 byte times at 9600 baud: longer than the pauses inside a
    // reply that a USB adapter makes.
    static constexpr int kQuietGap = 30;  // ms
    QTimer quiet_;
};

// Closes the port when open, sets the line (9600, N, 8, 1, no flow control)
// and opens devicePath for this program alone. Answers "" or the reason it
// failed, with a hint for a missing permission, or, for a busy device, every
// program that has it open (or that none is seen) and how to free it.
QString OpenRadioPort(QSerialPort& port, const QString& devicePath, int langIndex = 1);
void CloseRadioPort(QSerialPort& port);

}  // namespace zephil
