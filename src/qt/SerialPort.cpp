// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/SerialPort.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/TextUtil.h"
#include "link/ComPorts.h"
#include "link/PortHolders.h"

namespace zephil {

namespace {

// QSerialPort folds several system errors into one code; the system's own
// error number tells a missing permission from a busy device.
int ProbeOpenError(const QString& devicePath) {
    const QByteArray path = devicePath.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno;
    const bool tty = ::isatty(fd);
    ::close(fd);
    // A terminal that opens on its own: another program holds the port's lock.
    return tty ? EBUSY : ENOTTY;
}

// A device path as a message shows it: a name given on a command line may
// hold control characters, which must not act on the terminal.
QString ShownPath(const QString& devicePath) {
    return QString::fromStdString(EscapeControls(devicePath.toStdString()));
}

// The reason a port is busy: every program that has it open, and how it is
// freed; or that none is seen, and how to find and free it.
QString BusyReason(const QString& devicePath, const QString& what, const std::vector<PortHolder>& holders,
                   int langIndex) {
    return ShownPath(devicePath) + ": " + what + "\n" +
           QString::fromStdString(BusyPortHint(EscapeControls(devicePath.toStdString()), holders, langIndex));
}

// True when another program holds devicePath for itself alone (TIOCEXCL),
// which the system would let the super-user open all the same. Only a port
// that is open elsewhere is looked at, so a closed device is not opened twice.
bool HeldExclusively(const QString& devicePath, const std::vector<PortHolder>& holders) {
    if (holders.empty()) return false;
    const QByteArray path = devicePath.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY;
    int exclusive = 0;
    const bool held = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    ::close(fd);
    return held;
}

std::vector<PortHolder> HoldersOf(const QString& devicePath) {
    return PortHolders(devicePath.toStdString(), static_cast<int>(::getpid()));
}

}  // namespace

QString OpenRadioPort(QSerialPort& port, const QString& devicePath, int langIndex) {
    CloseRadioPort(port);
    // No device is a failure like any other: the caller must not go on with a closed port.
    if (devicePath.isEmpty()) return QString::fromStdString(PortOpenHint(ENOENT, langIndex));
    port.setPortName(devicePath);
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    port.setReadBufferSize(0);
    if (const auto holders = HoldersOf(devicePath); HeldExclusively(devicePath, holders))
        return BusyReason(devicePath, QString::fromLocal8Bit(std::strerror(EBUSY)), holders, langIndex);
    if (port.open(QIODevice::ReadWrite)) {
        // The port is this program's alone until it is closed: a program that
        // takes no lock file cannot share it.
        if (const int fd = static_cast<int>(port.handle()); fd >= 0) ::ioctl(fd, TIOCEXCL);
        return {};
    }
    const int err = ProbeOpenError(devicePath);
    if (err == EBUSY) return BusyReason(devicePath, port.errorString(), HoldersOf(devicePath), langIndex);
    QString reason = ShownPath(devicePath) + ": " + port.errorString();
    const std::string hint = PortOpenHint(err, langIndex);
    if (!hint.empty()) reason += "\n" + QString::fromStdString(hint);
    return reason;
}

void CloseRadioPort(QSerialPort& port) {
    if (!port.isOpen()) return;
    // The claim goes with the port: a device that another program keeps open
    // (the emulator, say) would otherwise stay closed to the next opening.
    if (const int fd = static_cast<int>(port.handle()); fd >= 0) ::ioctl(fd, TIOCNXCL);
    port.close();
}

SerialPort::SerialPort(QObject* parent) : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietGap);
    connect(&quiet_, &QTimer::timeout, this, &SerialPort::HandOver);
    connect(&port_, &QSerialPort::readyRead, this, &SerialPort::OnReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialPort::OnError);
}

SerialPort::~SerialPort() {
    CloseRadioPort(port_);
}

void SerialPort::SetDevice(const QString& devicePath, int comNumber) {
    devicePath_ = devicePath;
    comNumber_ = comNumber;
}

std::string SerialPort::Open() {
    threshold_ = 1;
    if (devicePath_.isEmpty()) {
        const std::string name = comNumber_ > 0 ? ComKeyOf(comNumber_) : std::string("COM");
        return name + ": " + PortOpenHint(ENOENT, langIndex_);
    }
    const QString error = OpenRadioPort(port_, devicePath_, langIndex_);
    if (error.isEmpty()) return {};
    if (comNumber_ > 0) return ComKeyOf(comNumber_) + " " + error.toStdString();
    return error.toStdString();
}

void SerialPort::Close() {
    quiet_.stop();
    CloseRadioPort(port_);
}

bool SerialPort::IsOpen() const {
    return port_.isOpen();
}

bool SerialPort::Discard() {
    quiet_.stop();
    if (!port_.isOpen()) return false;
    port_.clear(QSerialPort::AllDirections);
    return true;
}

bool SerialPort::Send(const Bytes& frame) {
    if (!port_.isOpen()) return false;
    const auto n =
        port_.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    // Out at once rather than on the next turn of the event loop.
    port_.flush();
    return n == static_cast<qint64>(frame.size());
}

int SerialPort::BytesWaiting() const {
    return port_.isOpen() ? int(port_.bytesAvailable()) : 0;
}

void SerialPort::SetReceiveThreshold(int bytes) {
    threshold_ = bytes < 1 ? 1 : bytes;
}

void SerialPort::SetDeliverWhenQuiet(bool on) {
    deliverWhenQuiet_ = on;
    if (!on) quiet_.stop();
}

void SerialPort::OnReadyRead() {
    if (port_.bytesAvailable() < threshold_) {
        // Each new byte starts the quiet gap again.
        if (deliverWhenQuiet_) quiet_.start();
        return;
    }
    HandOver();
}

void SerialPort::HandOver() {
    quiet_.stop();
    if (!port_.isOpen()) return;
    const QByteArray chunk = port_.readAll();
    if (!chunk.isEmpty()) emit received(chunk);
}

void SerialPort::OnError(QSerialPort::SerialPortError error) {
    // The device went away (a USB cable pulled): close it, so that the next
    // send tries to open it again and reports when it cannot.
    if (error == QSerialPort::ResourceError) Close();
}

}  // namespace zephil
