// SPDX-License-Identifier: GPL-3.0-or-later
// The port list: devices named in the section "ports" of the settings file are
// listed under their numbers when they exist, even when the system's
// enumeration misses them (pseudo-terminals, symlinks).
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "qt/PortList.h"
#include "text/IniFile.h"

using namespace zephil;

namespace {

// Nothing changed: the watch says so. Other programs may open a pseudo-
// terminal between two looks, so one quiet look of a few is enough.
bool SettlesUnchanged(PortChangeWatch& watch) {
    for (int i = 0; i < 5; ++i)
        if (!watch.Changed()) return true;
    return false;
}

}  // namespace

class PortListTest : public QObject {
    Q_OBJECT

private slots:
    void listsRememberedDevicesThatExist() {
        int master = -1, slave = -1;
        char name[256] = {};
        QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
        QTemporaryDir dir;
        const QString ini = dir.filePath("mysetup.ini");
        const QString link = dir.filePath("radio");
        QVERIFY(QFile::link(QString::fromLocal8Bit(name), link));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[language]\r\ncomPort=9\r\n[ports]\r\nCOM9=");
            f.write(name);
            f.write("\r\nCOM250=" + link.toLocal8Bit() + "\r\nCOM11=/dev/zephil-gone\r\n");
        }

        std::vector<ComPortEntry> list;
        const int first = FillComPortList(list, ini);
        QVERIFY(first > 0);
        QCOMPARE(first, list.front().number);
        const ComPortEntry* com9 = nullptr;
        const ComPortEntry* com250 = nullptr;
        for (const ComPortEntry& e : list) {
            if (e.number == 9) com9 = &e;
            if (e.number == 250) com250 = &e;
            QVERIFY(e.number != 11);
        }
        QVERIFY(com9);
        QCOMPARE(com9->devicePath, QString::fromLocal8Bit(name));
        QCOMPARE(com9->text(), QString("COM9"));
        QVERIFY(com9->label().startsWith("COM9"));
        QVERIFY(com9->label().contains(QString::fromLocal8Bit(name)));
        QVERIFY(com250);
        QCOMPARE(com250->devicePath, link);
        for (std::size_t i = 1; i < list.size(); ++i) QVERIFY(list[i - 1].number < list[i].number);

        QVERIFY(ComPortExists(9, ini));
        QVERIFY(!ComPortExists(11, ini));
        QCOMPARE(PortList(ini).DevicePathOf(250), link);

        // The file keeps its other settings and its line endings.
        const IniFile kept = IniFile::Load(ini.toStdString());
        QCOMPARE(QString::fromStdString(kept.Get("language", "comPort")), QString("9"));
        QCOMPARE(QString::fromStdString(kept.Get("ports", "COM11")), QString("/dev/zephil-gone"));

        ::close(master);
        ::close(slave);
        // Closed pseudo-terminals disappear.
        QVERIFY(!ComPortExists(9, ini));
    }

    void missingSettingsFileGivesTheEnumerationOnly() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("none/mysetup.ini");
        std::vector<ComPortEntry> list;
        const int first = FillComPortList(list, ini);
        QCOMPARE(first, list.empty() ? 0 : list.front().number);
        QCOMPARE(FirstComPort(ini), first);
    }
    // The start-up's quick answer agrees with the enumeration where it
    // answers, and leaves the doubtful cases (a device under two numbers, a
    // name of the user's own, a device gone) to the enumeration.
    void rememberedPortPresentWithoutEnumerating() {
        int master = -1, slave = -1;
        char name[256] = {};
        QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
        QTemporaryDir dir;
        const QString link = dir.filePath("radio");
        QVERIFY(QFile::link(QString::fromLocal8Bit(name), link));
        const auto settings = [&dir](const QByteArray& ports) {
            const QString ini = dir.filePath("mysetup.ini");
            QFile f(ini);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write the settings file");
            f.write("[ports]\r\n" + ports);
            return ini;
        };
        const QByteArray pty(name);

        QString ini = settings("COM9=" + pty + "\r\nCOM11=/dev/zephil-gone\r\n");
        QVERIFY(RememberedPortPresent(9, ini));
        QVERIFY(ComPortExists(9, ini));
        QVERIFY(!RememberedPortPresent(11, ini));
        QVERIFY(!RememberedPortPresent(12, ini));  // not remembered at all
        QVERIFY(!RememberedPortPresent(0, ini));

        ini = settings("COM9=" + pty + "\r\nCOM10=" + pty + "\r\n");
        QVERIFY(!RememberedPortPresent(9, ini));
        QVERIFY(!RememberedPortPresent(10, ini));

        ini = settings("COM250=" + link.toLocal8Bit() + "\r\n");
        QVERIFY(!RememberedPortPresent(250, ini));

        ini = settings("COM9=" + pty + "\r\n");
        ::close(master);
        ::close(slave);
        QVERIFY(!RememberedPortPresent(9, ini));
    }

    // The list refreshed every second looks again only when something may
    // have changed: a new pseudo-terminal, a remembered link that comes or
    // goes, the settings file. Nothing changed, nothing to do.
    void changeWatchSeesDevicesComeAndGo() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("mysetup.ini");
        const QString link = dir.filePath("radio");
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[ports]\r\nCOM9=" + link.toLocal8Bit() + "\r\n");
        }
        PortChangeWatch watch(ini);
        QVERIFY(watch.Changed());
        QVERIFY(SettlesUnchanged(watch));
        QVERIFY(SettlesUnchanged(watch));

        int master = -1, slave = -1;
        char name[256] = {};
        QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
        QVERIFY(watch.Changed());
        QVERIFY(SettlesUnchanged(watch));

        QVERIFY(QFile::link(QString::fromLocal8Bit(name), link));
        QVERIFY(watch.Changed());
        QVERIFY(SettlesUnchanged(watch));
        QVERIFY(QFile::remove(link));
        QVERIFY(watch.Changed());

        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::Append));
            f.write("COM10=/dev/zephil-other\r\n");
        }
        QVERIFY(watch.Changed());
        QVERIFY(SettlesUnchanged(watch));

        ::close(slave);
        ::close(master);
        QVERIFY(watch.Changed());
    }
};

QTEST_GUILESS_MAIN(PortListTest)
#include "PortListTest.moc"
