// SPDX-License-Identifier: GPL-3.0-or-later
// The serial adapter on a pseudo-terminal: line settings, the receive
// threshold, sending, discarding and the reasons given when a port fails.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "qt/SerialPort.h"

using zephil::Bytes;
using zephil::SerialPort;

class SerialPortTest : public QObject {
    Q_OBJECT

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;

    void WriteMaster(const QByteArray& bytes) {
        QCOMPARE(::write(master_, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    }
    // Collects bytes from the master until it holds n or more, waiting up to five seconds for each
    // arrival. On a timeout, a read error or end of file it returns what it has, so a short answer
    // fails the comparison instead of hanging the test.
    QByteArray ReadMaster(int n) {
        QByteArray got;
        while (got.size() < n) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) break;
            char buf[256];
            const ssize_t r = ::read(master_, buf, sizeof buf);
            if (r <= 0) break;
            got.append(buf, int(r));
        }
        return got;
    }

private slots:
    // Each slot gets a fresh pseudo-terminal here, and cleanup closes both ends after it.
    // cfmakeraw stops the line discipline from echoing or translating bytes, so what one end
    // writes reaches the other unchanged.
    void init() {
        termios raw{};
        cfmakeraw(&raw);
        char name[256] = {};
        QVERIFY(openpty(&master_, &slave_, name, &raw, nullptr) == 0);
        path_ = QString::fromLocal8Bit(name);
    }
    void cleanup() {
        ::close(master_);
        ::close(slave_);
    }

    // The port is opened on the slave by its path, and its settings are read back from the slave
    // descriptor. They must be 9600 baud, eight data bits, no parity, one stop bit, no hardware or
    // software flow control, and no canonical mode, echo or output processing.
    void opensWithTheLineSettings() {
        SerialPort port;
        port.SetDevice(path_, 9);
        QCOMPARE(QString::fromStdString(port.Open()), QString());
        QVERIFY(port.IsOpen());
        termios t{};
        QVERIFY(tcgetattr(slave_, &t) == 0);
        QCOMPARE(cfgetospeed(&t), speed_t(B9600));
        QCOMPARE(cfgetispeed(&t), speed_t(B9600));
        QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
        QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
        QCOMPARE(t.c_iflag & (IXON | IXOFF | ICRNL), tcflag_t(0));
        QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
        port.Close();
        QVERIFY(!port.IsOpen());
        // Open must succeed again after Close on the same object.
        QCOMPARE(QString::fromStdString(port.Open()), QString());  // reopens
    }

    // With threshold 26, ten bytes only wait and send no signal. Sixteen more make 26, which gives
    // one signal carrying all 26 bytes in arrival order and leaves nothing waiting.
    void deliversAllWaitingBytesOnceTheThresholdIsReached() {
        SerialPort port;
        port.SetDevice(path_);
        QCOMPARE(QString::fromStdString(port.Open()), QString());
        QSignalSpy spy(&port, &SerialPort::received);
        port.SetReceiveThreshold(26);
        WriteMaster(QByteArray(10, 'a'));
        // QTRY_COMPARE keeps spinning the event loop, because bytes from the master reach the port
        // only asynchronously.
        QTRY_COMPARE(port.BytesWaiting(), 10);
        QCOMPARE(spy.count(), 0);
        WriteMaster(QByteArray(16, 'b'));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray(10, 'a') + QByteArray(16, 'b'));
        QCOMPARE(port.BytesWaiting(), 0);

        // Threshold 1: every arrival is handed over as it comes.
        port.SetReceiveThreshold(1);
        WriteMaster("x");
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toByteArray(), QByteArray("x"));
    }

    void sendsRawBytes() {
        SerialPort port;
        port.SetDevice(path_);
        QCOMPARE(QString::fromStdString(port.Open()), QString());
        // The frame holds bytes that a cooked line would alter or swallow: line feed, carriage
        // return, XON (0x11) and XOFF (0x13). Receiving it exactly shows they go out untouched.
        const Bytes frame{0x57, 0x00, 0x10, 0x0A, 0x0D, 0x11, 0x13, 0xFF, 0x00, 0x06};
        QVERIFY(port.Send(frame));
        const QByteArray got = ReadMaster(int(frame.size()));
        QCOMPARE(got, QByteArray(reinterpret_cast<const char*>(frame.data()), int(frame.size())));
    }

    void discardDropsWhatWaits() {
        SerialPort port;
        port.SetDevice(path_);
        QCOMPARE(QString::fromStdString(port.Open()), QString());
        QSignalSpy spy(&port, &SerialPort::received);
        // A threshold of 100 keeps the five bytes waiting, so Discard has something to drop.
        port.SetReceiveThreshold(100);
        WriteMaster("stale");
        QTRY_COMPARE(port.BytesWaiting(), 5);
        QVERIFY(port.Discard());
        QCOMPARE(port.BytesWaiting(), 0);
        // A threshold of 3 means exactly "new" triggers the signal. Any stale byte left over would
        // show up in front of it.
        port.SetReceiveThreshold(3);
        WriteMaster("new");
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("new"));
    }

    void closedPortRefusesToSend() {
        SerialPort port;
        port.SetDevice(path_);
        QVERIFY(!port.IsOpen());
        // The port was given a device but never opened, so Send and Discard both return false.
        QVERIFY(!port.Send(Bytes{0x02}));
        QVERIFY(!port.Discard());
    }

    void reasonsWhenAPortCannotBeOpened() {
        SerialPort port;
        port.SetDevice("/dev/zephil-missing", 4);
        const QString missing = QString::fromStdString(port.Open());
        // The reason starts with the port number and the device path, followed by the explanation.
        QVERIFY2(missing.startsWith("COM4 /dev/zephil-missing: "), qPrintable(missing));
        QVERIFY2(missing.contains("not present"), qPrintable(missing));

        // No device given for the number at all.
        port.SetDevice({}, 5);
        // With an empty device, the message names only the number.
        QVERIFY(QString::fromStdString(port.Open()).startsWith("COM5: "));
        // The helper itself does not report an empty device as opened.
        QSerialPort raw;
        QVERIFY(!zephil::OpenRadioPort(raw, QString()).isEmpty());
        QVERIFY(!raw.isOpen());

        // A plain file is no serial port: the system's reason, no hint.
        QTemporaryDir dir;
        const QString file = dir.filePath("plain");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        port.SetDevice(file);
        const QString plain = QString::fromStdString(port.Open());
        QVERIFY(!plain.isEmpty());
        // For a plain file the message carries the system's reason only. Neither the group hint
        // nor the busy-port hint may appear.
        QVERIFY(!plain.contains("dialout"));
        QVERIFY(!plain.contains("another program", Qt::CaseInsensitive));
        QVERIFY(!port.IsOpen());
    }

    void chineseHints() {
        SerialPort port;
        // Language index 2 switches the hints to the text checked below.
        port.SetLangIndex(2);
        port.SetDevice("/dev/zephil-missing");
        const QString text = QString::fromStdString(port.Open());
        QVERIFY2(text.contains(QString::fromUtf8("此端口不存在")), qPrintable(text));
    }

    // Bytes below the threshold are handed over once the line is quiet, when
    // asked: stray bytes ahead of an answer must not keep it waiting.
    void deliversWhatWaitsOnceTheLineIsQuiet() {
        SerialPort port;
        port.SetDevice(path_);
        QCOMPARE(QString::fromStdString(port.Open()), QString());
        port.SetReceiveThreshold(10);
        port.SetDeliverWhenQuiet(true);
        QSignalSpy spy(&port, &SerialPort::received);
        // The three 0x55 bytes plus "PROGRAM" make exactly ten bytes and so meet the threshold.
        // The three bytes sent next stay below it and can only arrive through quiet-line delivery.
        WriteMaster(QByteArray("\x55\x55\x55PROGRAM"));
        QVERIFY(spy.wait(5000));
        WriteMaster(QByteArray("VK\x06"));
        // Waits again only if two signals have not come yet. The split between signals may vary,
        // so the test compares the joined payloads.
        QVERIFY(spy.count() >= 2 || spy.wait(5000));
        QByteArray all;
        for (const QList<QVariant>& call : spy) all += call.at(0).toByteArray();
        QCOMPARE(all, QByteArray("\x55\x55\x55PROGRAMVK\x06"));
        QCOMPARE(port.BytesWaiting(), 0);
    }
};

// The test runs without a GUI application, so it needs no display.
QTEST_GUILESS_MAIN(SerialPortTest)
#include "SerialPortTest.moc"
