// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/SerialPort.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/TextUtil.h"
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

// The program that has devicePath open, as "name (process n)", where the
// system tells (another user's processes may be hidden); "" when none is seen.
QString PortHolder(const QString& devicePath) {
    char resolved[PATH_MAX];
    const QByteArray path = devicePath.toLocal8Bit();
    if (!::realpath(path.constData(), resolved)) return {};
    const QString device = QString::fromLocal8Bit(resolved);
    const QString self = QString::number(::getpid());
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || pid.isEmpty() || !pid.front().isDigit()) continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (QFile::symLinkTarget(fds.filePath(fd)) != device) continue;
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            QString name =
                comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
            if (name.isEmpty()) name = QStringLiteral("?");
            return name + QStringLiteral(" (process ") + pid + QStringLiteral(")");
        }
    }
    return {};
}

// A device path as a message shows it: a name given on a command line may
// hold control characters, which must not act on the terminal.
QString ShownPath(const QString& devicePath) {
    return QString::fromStdString(EscapeControls(devicePath.toStdString()));
}

// The reason a port is busy, naming its holder where the system tells.
QString BusyReason(const QString& devicePath, const QString& what, int langIndex) {
    QString reason = ShownPath(devicePath) + ": " + what;
    const QString holder = PortHolder(devicePath);
    if (!holder.isEmpty())
        reason += langIndex == 2 ? QStringLiteral("\n端口正被 %1 占用。").arg(holder)
                                 : QStringLiteral("\nThe port is held by %1.").arg(holder);
    else
        reason += "\n" + QString::fromStdString(PortOpenHint(EBUSY, langIndex));
    return reason;
}

// True when another program holds devicePath for itself alone (TIOCEXCL),
// which the system would let the super-user open all the same. Only a port
// that is open elsewhere is looked at, so a closed device is not opened twice.
bool HeldExclusivelyBy(const QString& devicePath, const QString& holder) {
    if (holder.isEmpty()) return false;
    const QByteArray path = devicePath.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY;
    int exclusive = 0;
    const bool held = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    ::close(fd);
    return held;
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
    if (HeldExclusivelyBy(devicePath, PortHolder(devicePath)))
        return BusyReason(devicePath, QString::fromLocal8Bit(std::strerror(EBUSY)), langIndex);
    if (port.open(QIODevice::ReadWrite)) {
        // The port is this program's alone until it is closed: a program that
        // takes no lock file cannot share it.
        if (const int fd = static_cast<int>(port.handle()); fd >= 0) ::ioctl(fd, TIOCEXCL);
        return {};
    }
    const int err = ProbeOpenError(devicePath);
    if (err == EBUSY) return BusyReason(devicePath, port.errorString(), langIndex);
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
