#include "qt/SerialPort.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "link/ComPorts.h"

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
    if (port.open(QIODevice::ReadWrite)) return {};
    const int err = ProbeOpenError(devicePath);
    QString reason = devicePath + ": " + port.errorString();
    const std::string hint = PortOpenHint(err, langIndex);
    if (!hint.empty()) reason += "\n" + QString::fromStdString(hint);
    return reason;
}

void CloseRadioPort(QSerialPort& port) {
    if (port.isOpen()) port.close();
}

SerialPort::SerialPort(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialPort::OnReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialPort::OnError);
}

SerialPort::~SerialPort() { CloseRadioPort(port_); }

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

void SerialPort::Close() { CloseRadioPort(port_); }

bool SerialPort::IsOpen() const { return port_.isOpen(); }

bool SerialPort::Discard() {
    if (!port_.isOpen()) return false;
    port_.clear(QSerialPort::AllDirections);
    return true;
}

bool SerialPort::Send(const Bytes& frame) {
    if (!port_.isOpen()) return false;
    const auto n = port_.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    // Out at once rather than on the next turn of the event loop.
    port_.flush();
    return n == static_cast<qint64>(frame.size());
}

int SerialPort::BytesWaiting() const { return port_.isOpen() ? int(port_.bytesAvailable()) : 0; }

void SerialPort::SetReceiveThreshold(int bytes) { threshold_ = bytes < 1 ? 1 : bytes; }

void SerialPort::OnReadyRead() {
    if (port_.bytesAvailable() < threshold_) return;
    const QByteArray chunk = port_.readAll();
    if (!chunk.isEmpty()) emit received(chunk);
}

void SerialPort::OnError(QSerialPort::SerialPortError error) {
    // The device went away (a USB cable pulled): close it, so that the next
    // send tries to open it again and reports when it cannot.
    if (error == QSerialPort::ResourceError) CloseRadioPort(port_);
}

}  // namespace zephil
