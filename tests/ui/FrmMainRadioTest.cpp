// SPDX-License-Identifier: GPL-3.0-or-later
// The dealer tool's window against the radio emulator on a pseudo-terminal:
// its buttons read, write and multi-write through the real serial adapter.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "PtyRadio.h"
#include "ScriptedPrompter.h"
#include "TempFolder.h"
#include "qt/DealerDriver.h"
#include "text/Language.h"
#include "ui/dealer/FrmMain.h"

using namespace zephil;

namespace {

constexpr int kOperationLimitMs = 30000;  // a bound for a hung exchange, not a speed check

// Bench wires the radio emulator on a pseudo-terminal, a temporary application folder, a scripted
// prompter and the main window. Members are built in declaration order and destroyed in reverse,
// so the window is gone before the radio and the folder.
struct Bench {
    test::PtyRadio radio;
    test::TempFolder folder;
    test::ScriptedPrompter prompter;
    std::unique_ptr<FrmMain> w;

    explicit Bench(int lang) {
        // With runs the lambda on the emulator's model and returns its result. The dealer block is
        // filled before Start, so the first read already sees it.
        radio.With([](test::RadioModel& m) {
            test::FillDealerBlock(m.memory, 1);
            return 0;
        });
        // If the emulator fails to start, w stays null, which is why every test checks t.w first.
        if (!radio.Start()) return;
        FrmMain::Options o;
        o.appFolder = QString::fromStdString(folder.str());
        o.langIndex = lang;
        o.prompter = &prompter;
        // The port list reports one port, numbered 9, at the pty's slave path; readChangeAndWrite
        // checks this through comPort() == 9.
        o.ports = [path = QString::fromStdString(radio.SlavePath())] {
            return std::vector<ComPortEntry>{{9, path, {}, {}}};
        };
        o.initialInfo = [] { return InitDealerInfo({2026, 12, 12}); };
        w = std::make_unique<FrmMain>(o);
    }
    template <class T = QWidget>
    T* Get(const char* name) const {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    QString Text(const char* name) const { return Get<QLineEdit>(name)->text(); }
    // Presses the button and waits for the operation's end.
    bool Press(const char* button) {
        // The spy is made before the click, so a finished signal emitted during the click is still
        // caught. isEmpty covers that case, and otherwise wait blocks for up to the limit.
        QSignalSpy ended(&w->Driver(), &DealerDriver::finished);
        QTest::mouseClick(Get<QPushButton>(button), Qt::LeftButton);
        return !ended.isEmpty() || ended.wait(kOperationLimitMs);
    }
    // RadioBytes copies length bytes of the emulator's memory starting at address, without a
    // bounds check.
    std::string RadioBytes(int address, int length) {
        return radio.With([&](test::RadioModel& m) {
            return std::string(m.memory.begin() + address, m.memory.begin() + address + length);
        });
    }
};

}  // namespace

class FrmMainRadioTest : public QObject {
    Q_OBJECT

private slots:
    void readChangeAndWrite() {
        Bench t(kLangEnglish);
        QVERIFY(t.w);
        QCOMPARE(t.w->comPort(), 9);
        // While a read runs, every button stays usable.
        QSignalSpy ended(&t.w->Driver(), &DealerDriver::finished);
        // Command1_Click returns while the read is still running, so the running state and the
        // buttons are checked before waiting.
        t.w->Command1_Click();
        QCOMPARE(t.w->Driver().Exchange().Operation(), DealerOperation::Read);
        for (const char* b : {"Command1", "Command2", "Command3", "Command4"})
            QVERIFY2(t.Get(b)->isEnabled(), b);
        QVERIFY(ended.wait(kOperationLimitMs));
        QCOMPARE(t.prompter.texts(), std::vector<std::string>{"Read Complete!"});
        QCOMPARE(t.Text("Text1_1"), QStringLiteral("2026010100000001"));
        QCOMPARE(t.Text("Text1_8"), QStringLiteral("OLD DEALER 1"));
        QCOMPARE(t.Text("Text1_0"), QStringLiteral("A1"));
        QCOMPARE(t.Text("Text1_13"), QStringLiteral("V1.02"));
        QCOMPARE(t.Text("Text1_12"), QString());
        // After the read, the band combo shows the radio's band at index 1.
        QCOMPARE(t.Get<QComboBox>("Combo1_1")->currentIndex(), 1);

        // The dealer's changes, and another band, which the user agrees to.
        t.Get<QLineEdit>("Text1_8")->setText(QStringLiteral("D-42"));
        t.Get<QLineEdit>("Text1_11")->setText(QStringLiteral("张三"));
        t.Get<QLineEdit>("Text1_12")->setText(QStringLiteral("PW12"));
        t.Get<QCheckBox>("Check3")->setChecked(true);
        t.Get<QComboBox>("Combo1_1")->setCurrentIndex(2);
        // One Ok is scripted for the one question expected, the band differing from the radio's.
        t.prompter.answers = {Answer::Ok};
        // This range is snapshotted before the write to prove the write leaves it byte for byte.
        const std::string untouched = t.RadioBytes(0x3B20, 0x40);
        QVERIFY(t.Press("Command2"));
        QCOMPARE(t.prompter.texts(),
                 (std::vector<std::string>{"Read Complete!", "Frequencys is different. Overwrite?",
                                           "Write Complete!"}));
        QCOMPARE(t.prompter.shown[1].icon, Icon::Warning);
        QCOMPARE(t.RadioBytes(0x3B0F, 2), std::string("\x02\x19", 2));  // band 2; kill set, other bits kept
        QCOMPARE(t.RadioBytes(0x3B18, 4), std::string("PW12"));
        QCOMPARE(t.RadioBytes(0x3B60, 16), std::string("D-42") + std::string(12, '\0'));
        // The name typed in Chinese reaches the radio in its byte encoding, zero-padded to sixteen
        // bytes.
        QCOMPARE(t.RadioBytes(0x3B90, 16), std::string("\xD5\xC5\xC8\xFD") + std::string(12, '\0'));
        QCOMPARE(t.RadioBytes(0x3B20, 0x40), untouched);
        // The serial number counts on in the window only.
        QCOMPARE(t.Text("Text1_1"), QStringLiteral("2026010100000002"));
        QCOMPARE(t.Get<QComboBox>("Combo1_1")->currentIndex(), 2);
        // The serial port is closed once the operation ends.
        QVERIFY(!t.w->Driver().Port().IsOpen());
    }

    // Two radios plugged in one after the other, in the Chinese window; the
    // band question is answered Cancel, so each radio keeps its own band.
    void multiWriteOfTwoRadios() {
        Bench t(kLangChinese);
        QVERIFY(t.w);
        // The second radio's memory is queued in nextRadios, and the emulator swaps it in after
        // the first radio is unplugged.
        test::RadioMemory second{};
        test::FillDealerBlock(second, 2);
        t.radio.With([&](test::RadioModel& m) {
            m.nextRadios = {second};
            return 0;
        });
        t.Get<QLineEdit>("Text1_9")->setText(QStringLiteral("2026-12-01"));
        // Text2_0 sets how many radios to write; Text2_1 shows which radio is being written.
        t.Get<QLineEdit>("Text2_0")->setText(QStringLiteral("2"));
        t.Get<QLineEdit>("Text1_12")->setText(QStringLiteral("1234"));  // no question about blank passwords
        // The prompter records only one band question for both radios, so this single Cancel
        // covers them both.
        t.prompter.answers = {Answer::Cancel};
        QSignalSpy ended(&t.w->Driver(), &DealerDriver::finished);
        QTest::mouseClick(t.Get<QPushButton>("Command4"), Qt::LeftButton);
        // While MulWrite runs, its button turns into a stop button, and Read and Write are
        // disabled, unlike during a read.
        QCOMPARE(t.Get<QPushButton>("Command4")->text(), QStringLiteral("停止写入多台(&M)"));
        QVERIFY(!t.Get("Command1")->isEnabled());
        QVERIFY(!t.Get("Command2")->isEnabled());
        QCOMPARE(t.Get<QLabel>("Label6")->text(), QStringLiteral("正在写设置数据..."));
        QCOMPARE(t.Text("Text2_1"), QStringLiteral("1"));
        // QTRY polls until the status asks for the next radio, which is when the count moves to 2.
        QTRY_COMPARE_WITH_TIMEOUT(t.Get<QLabel>("Label6")->text(), QStringLiteral("请换下一台机器..."),
                                  kOperationLimitMs);
        QCOMPARE(t.Text("Text2_1"), QStringLiteral("2"));
        // finished may already have been emitted during the polling above, so the spy is checked
        // before waiting.
        QVERIFY(!ended.isEmpty() || ended.wait(kOperationLimitMs));

        QCOMPARE(t.prompter.texts(),
                 (std::vector<std::string>{"频段类型不同。是否覆盖？", "MulWrite Complete!"}));
        QCOMPARE(t.Get<QPushButton>("Command4")->text(), QStringLiteral("写入多台(&M)"));
        QVERIFY(t.Get("Command1")->isEnabled());
        QVERIFY(t.Get("Command2")->isEnabled());
        QCOMPARE(t.Get<QLabel>("Label6")->text(), QString());
        QCOMPARE(t.Text("Text2_1"), QString());
        // stock reads the ten bytes at 0x3B70 that receive the typed date. band reads the band
        // byte at 0x3B0F.
        const auto stock = [](const test::RadioMemory& m) {
            return std::string(m.begin() + 0x3B70, m.begin() + 0x3B7A);
        };
        const auto band = [](const test::RadioMemory& m) { return int(m[0x3B0F]); };
        test::RadioMemory first{}, now{};
        // unpluggedRadios keeps the memory of radios taken out, so the first radio is its front,
        // while memory is the second radio still plugged in.
        const std::size_t unplugged = t.radio.With([&](test::RadioModel& m) {
            if (!m.unpluggedRadios.empty()) first = m.unpluggedRadios.front();
            now = m.memory;
            return m.unpluggedRadios.size();
        });
        QCOMPARE(unplugged, std::size_t(1));
        QCOMPARE(stock(first), std::string("2026-12-01"));
        QCOMPARE(stock(now), std::string("2026-12-01"));
        // The date is written to both radios, but after Cancel each keeps its own band, 1 and 2.
        QCOMPARE(band(first), 1);
        QCOMPARE(band(now), 2);
        QVERIFY(!t.w->Driver().Port().IsOpen());
    }

    // With the password box empty, MulWrite asks before it blanks the radios'
    // passwords; Cancel starts nothing. Each radio gets a row in the log in
    // the application folder, whose path the status line shows.
    void multiWriteAsksBeforeBlankingPasswordsAndLogs() {
        Bench t(kLangEnglish);
        QVERIFY(t.w);
        t.radio.With([](test::RadioModel& m) {
            m.SetPassword("9876");
            return 0;
        });
        t.Get<QLineEdit>("Text2_0")->setText(QStringLiteral("1"));
        t.Get<QComboBox>("Combo1_1")->setCurrentIndex(1);  // the radio's band: no band question
        QTest::mouseClick(t.Get<QPushButton>("Command4"), Qt::LeftButton);
        // Exactly one prompt appears, an OK/Cancel question about the password. No answer is
        // scripted, no exchange starts, and the emulator's log stays empty.
        QCOMPARE(t.prompter.shown.size(), std::size_t(1));
        QCOMPARE(t.prompter.shown[0].buttons, Buttons::OkCancel);
        QVERIFY(QString::fromStdString(t.prompter.shown[0].text).contains("password"));
        QVERIFY(!t.w->Driver().Exchange().Running());
        QCOMPARE(t.Get<QPushButton>("Command4")->text(), QStringLiteral("&MulWrite"));
        QCOMPARE(t.radio.With([](test::RadioModel& m) { return m.log.size(); }), std::size_t(0));

        t.prompter.answers = {Answer::Ok};
        // With Ok, MulWrite runs, and the radio's password becomes four zero bytes.
        QVERIFY(t.Press("Command4"));
        QCOMPARE(t.prompter.texts().back(), std::string("MulWrite Complete!"));
        QCOMPARE(t.RadioBytes(0x3B18, 4), std::string(4, '\0'));
        const QString log = t.w->LogFile();
        QVERIFY(log.startsWith(QString::fromStdString(t.folder.str())));
        QVERIFY(t.Get<QLabel>("LogLine")->text().contains(log));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The log rows are split on CRLF: one header row, then one row per radio written.
        const QStringList rows = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0].startsWith("Time,RadioNo,SerialNumber,Model,"));
        QVERIFY(rows[1].contains(",1,2026010100000001,ZEPHILP,"));
        QVERIFY(rows[1].contains(",written,"));
    }
};

QTEST_MAIN(FrmMainRadioTest)
#include "FrmMainRadioTest.moc"
