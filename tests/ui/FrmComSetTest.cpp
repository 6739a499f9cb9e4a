// SPDX-License-Identifier: GPL-3.0-or-later
// The port dialog and the port check at program start, with pseudo-terminals
// standing in for serial adapters (named in the section "ports" of the
// settings file, which the port list honours).
#include <pty.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "ScriptedPrompter.h"
#include "qt/PortList.h"
#include "text/IniFile.h"
#include "text/Language.h"
#include "ui/link/FrmComSet.h"
#include "ui/link/PortCheck.h"

using namespace zephil;

namespace {

// Wraps a pseudo-terminal pair whose slave device stands in for a serial adapter; the device
// exists only while both descriptors stay open.
class Pty {
public:
    Pty() {
        char name[256] = {};
        // openpty writes the slave's device path into name; on failure path_ stays empty, which
        // the tests check before using it.
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = QString::fromLocal8Bit(name);
    }
    ~Pty() { Unplug(); }
    const QString& path() const { return path_; }
    // Closing both sides removes the device.
    void Unplug() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
        // Resetting both descriptors to -1 makes a second call, such as the destructor after an
        // explicit Unplug, close nothing.
        master_ = slave_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // An unreadable or missing file yields an empty array, so before-and-after comparisons of the
    // settings file still run.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Numbers of the entries of Combo1, in list order.
QList<int> Numbers(const FrmComSet& d) {
    QList<int> n;
    for (int i = 0; i < d.Combo1()->count(); ++i) n << d.Combo1()->itemData(i).toInt();
    return n;
}

int CurrentNumber(const FrmComSet& d) {
    // With no entry selected the index is -1, and this returns 0 to match what PortID reports for
    // an empty list.
    return d.Combo1()->currentIndex() < 0 ? 0 : d.Combo1()->currentData().toInt();
}

}  // namespace

class FrmComSetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString ini_;
    test::NumberTexts texts_;

    // mysetup.ini with comPort and the given remembered ports.
    void WriteSetup(int comPort, const QList<QPair<int, QString>>& ports) {
        // Truncate replaces the whole file, so a second call drops any ports written earlier.
        QFile f(ini_);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each port becomes a CRLF line under [ports]; for example, {{201, p}} adds the line
        // COM201=p after the [language] keys.
        f.write("[language]\r\nIsFirstRun=0\r\nSkin=0\r\ncomPort=" + QByteArray::number(comPort) +
                "\r\nHandshaking=0\r\n[ports]\r\n");
        for (const auto& [n, path] : ports)
            f.write("COM" + QByteArray::number(n) + "=" + path.toLocal8Bit() + "\r\n");
    }

private slots:
    // QtTest runs init before every test slot, so each test starts in a fresh temporary directory
    // with comPort 1 and no remembered ports.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        // The settings file lives in a language subdirectory, which must exist before WriteSetup
        // opens the file.
        QVERIFY(QDir(dir_->path()).mkpath("language"));
        ini_ = dir_->filePath("language/mysetup.ini");
        WriteSetup(1, {});
    }

    void loadListsThePortsAndSelectsComPort() {
        Pty a, b;
        QVERIFY(!a.path().isEmpty() && !b.path().isEmpty());
        // The ports are written out of order, 230 before 201, so the sort checks below test the
        // dialog rather than the file order.
        WriteSetup(230, {{230, b.path()}, {201, a.path()}});
        int comPort = 230;
        FrmComSet d(texts_, comPort, ini_);
        // The expected strings show that the text source returns "text " followed by the requested
        // number.
        QCOMPARE(d.windowTitle(), QString("text 1401"));
        QCOMPARE(d.Label1()->text(), QString("text 1402"));
        QCOMPARE(d.findChild<QPushButton*>("CommandOK")->text(), QString("text 101"));
        QCOMPARE(d.findChild<QPushButton*>("CommandCancel")->text(), QString("text 102"));
        // While the dialog is open, a timer repeats the port scan every 3000 ms.
        QVERIFY(d.ReShowComPortTimer()->isActive());
        QCOMPARE(d.ReShowComPortTimer()->interval(), 3000);

        const QList<int> numbers = Numbers(d);
        QVERIFY(numbers.indexOf(201) >= 0);
        // The list is ordered by port number, so 201 comes before 230 whatever order the settings
        // file uses.
        QVERIFY(numbers.indexOf(201) < numbers.indexOf(230));
        QVERIFY(std::is_sorted(numbers.begin(), numbers.end()));
        QCOMPARE(CurrentNumber(d), 230);
        QCOMPARE(d.PortID(), 230);
        // The entry names the device, so the user recognises the cable.
        const QString entry = d.Combo1()->currentText();
        QVERIFY2(entry.startsWith("COM230") && entry.contains(b.path()), qPrintable(entry));

        // OK stores the chosen number in comPort, writes comPort to [language], keeps the
        // remembered ports under [ports] and stops the refresh timer.
        QTest::mouseClick(d.findChild<QPushButton*>("CommandOK"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(comPort, 230);
        const IniFile after = IniFile::Load(ini_.toStdString());
        QCOMPARE(after.Get("language", "comPort"), std::string("230"));
        QCOMPARE(after.Get("language", "Handshaking"), std::string("0"));
        QCOMPARE(after.Get("ports", "COM201"), a.path().toStdString());
        QVERIFY(!d.ReShowComPortTimer()->isActive());
    }

    void absentComPortSelectsTheFirstEntry() {
        Pty a;
        // Port 5 is not among the listed ports, so the dialog falls back to index 0.
        WriteSetup(5, {{240, a.path()}});
        int comPort = 5;
        FrmComSet d(texts_, comPort, ini_);
        QVERIFY(d.Combo1()->count() >= 1);
        QCOMPARE(d.Combo1()->currentIndex(), 0);
        const int first = d.Combo1()->itemData(0).toInt();
        QCOMPARE(d.PortID(), first);
        d.accept();
        QCOMPARE(comPort, first);
        QCOMPARE(IniFile::Load(ini_.toStdString()).Get("language", "comPort"), std::to_string(first));
    }

    void choosingAndCancel() {
        Pty a, b;
        WriteSetup(231, {{201, a.path()}, {231, b.path()}});
        int comPort = 231;
        FrmComSet d(texts_, comPort, ini_);
        // The snapshot is taken after construction, so the comparison below covers only what
        // Cancel writes, which should be nothing.
        const QByteArray before = ReadAll(ini_);  // after the ports of the machine were numbered
        d.Combo1()->setCurrentIndex(d.Combo1()->findData(201));
        QCOMPARE(d.PortID(), 201);
        // A refresh keeps the user's choice.
        d.ReShowComPort();
        QCOMPARE(CurrentNumber(d), 201);
        QTest::mouseClick(d.findChild<QPushButton*>("CommandCancel"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(comPort, 231);
        // Cancel leaves both comPort and the settings file byte for byte unchanged.
        QCOMPARE(ReadAll(ini_), before);
        QVERIFY(!d.ReShowComPortTimer()->isActive());
    }

    void refreshFollowsPortsPluggedInAndOut() {
        Pty a, b;
        WriteSetup(230, {{201, a.path()}, {230, b.path()}});
        int comPort = 230;
        FrmComSet d(texts_, comPort, ini_);
        QCOMPARE(CurrentNumber(d), 230);

        // Plugged in: listed at the next refresh; the choice stays.
        Pty c;
        // Adding COM215 to [ports] while the new pty is open stands in for plugging in an adapter.
        IniFile ini = IniFile::Load(ini_.toStdString());
        ini.Set("ports", "COM215", c.path().toStdString());
        QVERIFY(ini.Save(ini_.toStdString()));
        QVERIFY(!Numbers(d).contains(215));
        // With a 5 ms interval, QTRY_VERIFY, which processes events while it polls, sees a refresh
        // that only the timer triggers.
        d.ReShowComPortTimer()->setInterval(5);  // the timer drives the refresh
        QTRY_VERIFY(Numbers(d).contains(215));
        QCOMPARE(CurrentNumber(d), 230);
        QCOMPARE(d.PortID(), 230);
        // The timer is stopped so that the next refresh is the explicit one and the checks after
        // it are not disturbed.
        d.ReShowComPortTimer()->stop();

        // Unplugged: the first entry is chosen instead.
        b.Unplug();
        d.ReShowComPort();
        QVERIFY(!Numbers(d).contains(230));
        QCOMPARE(d.Combo1()->currentIndex(), 0);
        QCOMPARE(d.PortID(), d.Combo1()->itemData(0).toInt());
        d.accept();
        QCOMPARE(comPort, d.Combo1()->itemData(0).toInt());
    }

    void keepsItsSizeWhenTheRefreshAddsALongerEntry() {
        std::vector<ComPortEntry> ports{{3, QStringLiteral("/dev/ttyS0"), QStringLiteral("ttyS0"), {}}};
        int comPort = 3;
        // The fifth argument replaces the machine scan. The lambda captures ports by reference, so
        // entries added later appear at the next refresh.
        FrmComSet d(texts_, comPort, ini_, nullptr, [&] { return ports; });
        d.ReShowComPortTimer()->stop();
        d.show();
        // The size is read only once the window is shown, so the comparison uses the laid-out
        // size.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QSize before = d.size();
        ports.push_back({4,
                         QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
                         QStringLiteral("FT232R USB UART with a long description"),
                         {}});
        d.ReShowComPort();
        QCOMPARE(Numbers(d), (QList<int>{3, 4}));
        // Pending layout events are processed first, so any resize caused by the longer entry
        // would show in the check below.
        QCoreApplication::processEvents();
        QCOMPARE(d.size(), before);
    }

    void noPortGivesComPortZeroAndWritesNothing() {
        // The machine's own ports would fill the list; the dialog is given its ports.
        std::vector<ComPortEntry> present{{250, "/dev/ttyUSB0", "FT232R USB UART", "usb-FTDI"}};
        const PortSource source = [&] { return present; };
        const QByteArray before = ReadAll(ini_);
        int comPort = 7;
        FrmComSet d(texts_, comPort, ini_, nullptr, source);
        // The saved comPort 7 is absent, so the only entry, 250, is selected.
        QCOMPARE(CurrentNumber(d), 250);
        QCOMPARE(d.Combo1()->currentText(), present.front().label());
        present.clear();
        d.ReShowComPort();
        QCOMPARE(d.Combo1()->count(), 0);
        QCOMPARE(d.Combo1()->currentIndex(), -1);
        // An empty list leaves no selection; PortID is then 0, and accept stores 0 without writing
        // the settings file.
        QCOMPARE(d.PortID(), 0);
        d.accept();
        QCOMPARE(comPort, 0);
        QCOMPARE(ReadAll(ini_), before);

        // The same when the dialog opens on an empty list.
        int again = 3;
        // present was cleared above, so this dialog opens with the shared source already empty.
        FrmComSet empty(texts_, again, ini_, nullptr, source);
        QCOMPARE(empty.Combo1()->count(), 0);
        QCOMPARE(empty.PortID(), 0);
        QTest::mouseClick(empty.findChild<QPushButton*>("CommandOK"), Qt::LeftButton);
        QCOMPARE(again, 0);
        QCOMPARE(ReadAll(ini_), before);
    }

    void startupPortCheck() {
        Pty a, b;
        WriteSetup(0, {{201, a.path()}, {230, b.path()}});
        std::vector<ComPortEntry> list;
        // FillComPortList returns the number of the first listed port, which is the fallback for
        // every absent request below.
        const int first = FillComPortList(list, ini_);
        QVERIFY(first > 0);
        QCOMPARE(CheckComPort(230, ini_), 230);
        QCOMPARE(CheckComPort(201, ini_), 201);
        QCOMPARE(CheckComPort(5, ini_), first);
        QCOMPARE(CheckComPort(0, ini_), first);
        // Absent, zero and negative numbers all map to the first listed port.
        QCOMPARE(CheckComPort(-3, ini_), first);
        b.Unplug();
        QCOMPARE(CheckComPort(230, ini_), first);
        // No port at all.
        QCOMPARE(CheckComPort(230, std::vector<ComPortEntry>{}), 0);
        QCOMPARE(CheckComPort(3, std::vector<ComPortEntry>{{10, {}, {}, {}}, {3, {}, {}, {}}}), 3);
        // Port 4 is absent, so the result is 10, the first entry in list order, not the smallest
        // number (3).
        QCOMPARE(CheckComPort(4, std::vector<ComPortEntry>{{10, {}, {}, {}}, {3, {}, {}, {}}}), 10);
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test, with init
// before each one.
QTEST_MAIN(FrmComSetTest)
#include "FrmComSetTest.moc"
