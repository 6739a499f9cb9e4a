// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/ConnectionProbe.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <set>

#include "link/ComPorts.h"
#include "link/Frames.h"
#include "text/FileIo.h"
#include "text/IniFile.h"

namespace zephil {

namespace {

// The reason the system gives for not opening the device.
int OpenErrno(const QString& devicePath) {
    // A plain open() before QSerialPort's own attempt yields the system's errno for a refusal,
    // which QSerialPort does not report. O_NOCTTY keeps the device from becoming the controlling
    // terminal, and O_NONBLOCK keeps the open from waiting on the line.
    const int fd = ::open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    // Zero means the device opened. The descriptor is closed at once because only the test
    // mattered.
    return 0;
}

}  // namespace

doctor::ProbeRecord ProbePort(const QString& devicePath) {
    doctor::ProbeRecord record;
    QElapsedTimer clock;
    clock.start();
    // A device the system refuses gives a record with only openErrno and openError set: no steps,
    // and elapsedMs left at its default.
    if (const int e = OpenErrno(devicePath); e != 0) {
        record.openErrno = e;
        record.openError = std::strerror(e);
        return record;
    }
    QSerialPort port;
    port.setPortName(devicePath);
    if (!port.open(QIODevice::ReadWrite) || !port.setBaudRate(QSerialPort::Baud9600) ||
        !port.setDataBits(QSerialPort::Data8) || !port.setParity(QSerialPort::NoParity) ||
        !port.setStopBits(QSerialPort::OneStop) || !port.setFlowControl(QSerialPort::NoFlowControl)) {
        // QSerialPort gives no errno, so a permission error maps to EACCES and every other failure
        // maps to EIO, including a refused line setting.
        record.openErrno = port.error() == QSerialPort::PermissionError ? EACCES : EIO;
        record.openError = port.errorString().toStdString();
        return record;
    }
    // NextProbeRequest sees the steps recorded so far, so a later request can depend on earlier
    // replies. The loop ends when it returns no value.
    while (const std::optional<doctor::ProbeRequest> request = doctor::NextProbeRequest(record)) {
        // Drops bytes left over from the previous step so they are not counted in this step's
        // reply.
        port.clear();
        doctor::ProbeStep step{request->frame, {}};
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Chunks accumulate in step.received. The wait ends early on a handshake reply for a
        // handshake request, or otherwise once at least enough bytes are in: with enough 4, chunks
        // of 3 then 2 bytes quit after the second. If neither happens, the timer ends the wait.
        QObject::connect(&port, &QSerialPort::readyRead, &loop, [&] {
            const QByteArray chunk = port.readAll();
            step.received.insert(step.received.end(), chunk.begin(), chunk.end());
            if (request->handshake ? HasHandshakeReply(step.received)
                                   : step.received.size() >= request->enough)
                loop.quit();
        });
        // Both connections exist before the write, so a reply that comes at once is still caught.
        port.write(reinterpret_cast<const char*>(step.sent.data()), static_cast<qint64>(step.sent.size()));
        timer.start(request->timeoutMs);
        // Returns on the timer or on the reply, and the step is recorded either way with whatever
        // bytes arrived, possibly none.
        loop.exec();
        record.steps.push_back(std::move(step));
    }
    port.close();
    // Counted from before the first open, so opening and configuring the port are included.
    record.elapsedMs = static_cast<int>(clock.elapsed());
    return record;
}

doctor::SystemView ConnectionCheckSystem() {
    doctor::SystemView sys = doctor::SystemView::Real();
    // The root is overwritten even when the variable is unset, and then it is empty.
    sys.root = qEnvironmentVariable("ZEPHIL_SYSTEM_ROOT").toStdString();
    return sys;
}

ConnectionCheckResult CheckConnection(const doctor::SystemView& sys, const std::string& port,
                                      const QString& settingsFile) {
    std::vector<std::string> ports;
    // A named port is checked alone, and neither the enumeration nor the settings file is
    // consulted.
    if (!port.empty()) {
        ports.push_back(port);
    } else {
        // seen drops duplicate paths while keeping the order in which they were first found.
        std::set<std::string> seen;
        for (const doctor::SerialDevice& d : doctor::SerialDevices(sys))
            if (seen.insert(d.path).second) ports.push_back(d.path);
        // Ports the settings name that no enumeration finds (a practice radio).
        const IniFile ini = IniFile::Load(settingsFile.toStdString());
        for (const auto& [key, identity] : ini.Entries(kPortsSection)) {
            // canonicalFilePath is empty for a file that does not exist, so a remembered port
            // whose device is gone is skipped. The key must give a COM number above zero. The
            // remembered text, not its canonical path, is deduplicated.
            const QString canonical = QFileInfo(QString::fromStdString(identity)).canonicalFilePath();
            if (ComNumberOf(key) > 0 && !canonical.isEmpty() && seen.insert(identity).second)
                ports.push_back(identity);
        }
    }
    ConnectionCheckResult result;
    // One diagnosis with an empty record keeps diagnoses and records the same length, as they are
    // for every port.
    if (ports.empty()) {
        result.diagnoses.push_back(doctor::DiagnoseNoPort(sys));
        result.records.emplace_back();
        return result;
    }
    for (const std::string& p : ports) {
        doctor::ProbeRecord record;
        // The system's view comes first. Only when it reports nothing is the port opened and the
        // probe diagnosed; a port the system already explains keeps an empty record.
        std::optional<doctor::Diagnosis> d = doctor::DiagnoseSystem(sys, p);
        if (!d) {
            record = ProbePort(QString::fromStdString(p));
            d = doctor::DiagnoseProbe(sys, p, record);
        }
        // Keeps the index of the first answering port: answers on the second and third ports give
        // 1.
        if (d->cause == doctor::Cause::RadioAnswered && result.answeredAt < 0)
            result.answeredAt = static_cast<int>(result.diagnoses.size());
        result.diagnoses.push_back(std::move(*d));
        result.records.push_back(std::move(record));
    }
    return result;
}

std::string SystemName() {
    std::string s;
    utsname u{};
    // A failed uname leaves s empty, and only the distribution's name may follow.
    if (::uname(&u) == 0) s = std::string(u.sysname) + " " + u.release + " " + u.machine;
    if (const auto os = ReadWholeFile("/etc/os-release")) {
        const std::size_t at = os->find("PRETTY_NAME=");
        if (at != std::string::npos) {
            // 12 is the length of "PRETTY_NAME=". When no newline follows, find gives npos, the
            // count wraps large and substr takes the rest of the file.
            std::string name = os->substr(at + 12, os->find('\n', at) - at - 12);
            // A value starting with a quote loses its first and last characters: "Some OS" in
            // quotes becomes Some OS.
            if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
            s += ", " + name;
        }
    }
    return s;
}

}  // namespace zephil
