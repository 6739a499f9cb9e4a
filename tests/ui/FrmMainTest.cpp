// SPDX-License-Identifier: GPL-3.0-or-later
// The dealer tool's window without a radio: its controls and looks in both
// languages, the record shown and taken back, the keys of the password box,
// and the port list with its setting in mysetup.ini.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "ScriptedPrompter.h"
#include "TempFolder.h"
#include "dealer/DealerSettings.h"
#include "qt/DealerDriver.h"
#include "text/IniFile.h"
#include "text/Language.h"
#include "ui/dealer/FrmMain.h"

using namespace zephil;

namespace {

// Tests the dealer window without a radio. A Window fixture builds a FrmMain in a temporary
// application folder, with a scripted prompter in place of message boxes, a port list the test can
// replace and a fixed start record. Each test reaches controls by object name and reads them
// through Text. It then checks what FrmMain shows, takes back, starts or saves, and port tests
// read the remembered port back from mysetup.ini. The ports lambda captures the fixture by
// pointer, so a test that edits ports and then calls ReShowComPort simulates ports appearing or
// vanishing.
struct Window {
    test::TempFolder folder;
    test::ScriptedPrompter prompter;
    std::vector<ComPortEntry> ports;
    std::unique_ptr<FrmMain> w;

    // setup: the contents of <app>/mysetup.ini ("" for no file).
    explicit Window(int lang = kLangEnglish, const std::string& setup = {},
                    std::vector<ComPortEntry> present = {{3, "/dev/ttyUSB0", {}, {}},
                                                         {10, "/dev/ttyUSB1", {}, {}}})
        : ports(std::move(present)) {
        // An empty setup writes no file, which is how the "no file" port case is made. The file
        // has to exist before FrmMain is built, because portAtLoad checks the saved port right
        // after construction.
        if (!setup.empty()) folder.Write("mysetup.ini", setup);
        FrmMain::Options o;
        o.appFolder = QString::fromStdString(folder.str());
        o.langIndex = lang;
        o.prompter = &prompter;
        // Captures this rather than a copy of the list, so later edits to ports reach every
        // refresh. w is the last member and is destroyed first, so the vector outlives the window
        // that calls this.
        o.ports = [this] { return ports; };
        // A fixed date keeps the defaults predictable: controlsAtLoad expects Text1_1 to read
        // "2026121200000001", the date 2026-12-12 followed by 00000001.
        o.initialInfo = [] { return InitDealerInfo({2026, 12, 12}); };
        w = std::make_unique<FrmMain>(o);
    }
    template <class T = QWidget>
    T* Get(const char* name) const {
        // Gives null when no child has that name and type. Callers that dereference the result
        // count on the name being right.
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    QString Text(const char* name) const {
        if (auto* b = Get<QAbstractButton>(name)) return b->text();
        if (auto* l = Get<QLabel>(name)) return l->text();
        if (auto* e = Get<QLineEdit>(name)) return e->text();
        if (auto* g = Get<QGroupBox>(name)) return g->title();
        return QStringLiteral("<none>");
    }
    std::string SavedComPort() const {
        // Reads comPort in the [language] section. The default "-" lets a missing key be told
        // apart from any saved port number.
        return ReadProfileString(folder.Path("mysetup.ini"), "language", "comPort", "-", 512);
    }
    int SelectedPort() const {
        auto* c = Get<QComboBox>("Combo2");
        // An empty list has no current index and reads as 0, the same value comPort reports with
        // no port. Otherwise the item data holds the port number, e.g. 10 for the second default
        // entry.
        return c->currentIndex() < 0 ? 0 : c->currentData().toInt();
    }
};

// A record in which every field differs from its default and from the others.
DealerInfo Distinct() {
    // A field that ShowByData or GetDataByShow dropped or swapped would make the round trip in
    // showAndTakeBack unequal. StunFlag is the only flag left at 0, which lets its check box be
    // singled out.
    DealerInfo i;
    i.RfFw = "V2.0A";
    i.LcdFw = "V10.05";
    i.BandCode = 2;
    i.FactoryFlag = 1;
    i.FreqSetFlag = 1;
    i.StunFlag = 0;
    i.KillFlag = 1;
    i.UserCode = "UC12";
    i.RadioPassword = "pw9!";
    i.AreaCode = "AR01";
    i.SerialNumber = "SN0000000000042";
    i.ProductedDate = "2025-03-04";
    i.ManufactureCode = "03-1-E-1";
    i.MaintainedDate = "2026-05-06";
    i.DealerCode = "经销商D1";
    i.StockDate = "2026-07-08";
    i.SellDate = "2026-09-10";
    i.Seller = "张三";
    i.MaintainedDescription = "Screen replaced";
    return i;
}

// A typed character outside Latin-1, as an input method delivers it.
void TypeText(QWidget* w, const QString& text) {
    // Key code 0 with only the text set, so the box's filter has to judge the character by its
    // text. No release event follows, and none is needed for a line box to insert text.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

}  // namespace

// Each slot builds its own window, so no state carries from one test to the next. Slots ending in
// _data feed rows to the slot of the same name without the suffix.
class FrmMainTest : public QObject {
    Q_OBJECT

private slots:
    void textsInBothLanguages_data() {
        QTest::addColumn<int>("lang");
        // Each entry is split at its first '=': the object name before it, the expected text after
        // it.
        QTest::addColumn<QStringList>("expected");  // name=text
        QTest::newRow("English") << int(kLangEnglish)
                                 << QStringList{"Command1=&Read",
                                                "Command2=&Write",
                                                "Command3=E&xit",
                                                "Command4=&MulWrite",
                                                "Label1_13=Program PassWord",
                                                "Label1_14=LCD FW",
                                                "Label2=Area Code",
                                                "Label3=Com Port:",
                                                "Label4=Radio Count:",
                                                "Check8=Freq. Set",
                                                "Frame1=Radio Setting",
                                                "Frame2=Dealer Information"};
        QTest::newRow("Chinese") << int(kLangChinese)
                                 << QStringList{
                                        "Command1=读出(&R)",     "Command2=写入(&W)",  "Command3=退出(&X)",
                                        "Command4=写入多台(&M)", "Label1_13=编程密码", "Label1_14=LCD固件",
                                        "Label2=销售区号",       "Label3=串口选择:",   "Label4=写入台数：",
                                        "Check8=频段设置",       "Frame1=机器设置",    "Frame2=经销商信息"};
    }
    void textsInBothLanguages() {
        QFETCH(int, lang);
        QFETCH(QStringList, expected);
        Window t(lang);
        // The title is the same in both languages.
        QCOMPARE(t.w->windowTitle(), QStringLiteral("ANV_ZEPHIL_SetO"));
        for (const QString& e : expected) {
            const QString name = e.section('=', 0, 0);
            QCOMPARE(t.Text(name.toLatin1().constData()), e.section('=', 1));
        }
        // No control is left without its text.
        for (QLabel* l : t.w->findChildren<QLabel*>())
            if (l->objectName() != "Label6") QVERIFY2(!l->text().isEmpty(), qPrintable(l->objectName()));
        for (QAbstractButton* b : t.w->findChildren<QAbstractButton*>())
            QVERIFY2(!b->text().isEmpty(), qPrintable(b->objectName()));
    }

    void controlsAtLoad() {
        Window t;
        // The model list holds a single fixed entry, while the band list holds three entries,
        // index 1 checked by its text.
        QCOMPARE(t.Get<QComboBox>("Combo1_0")->currentText(), QStringLiteral("ANV_ZEPHIL"));
        QCOMPARE(t.Get<QComboBox>("Combo1_0")->count(), 1);
        QCOMPARE(t.Get<QComboBox>("Combo1_1")->itemText(1),
                 QStringLiteral("UHF{400 - 490 MHz} VHF{136 - 174 MHz}"));
        QCOMPARE(t.Get<QComboBox>("Combo1_1")->count(), 3);
        // name, enabled, hidden, maximum length (0: not a line box)
        struct Row {
            const char* name;
            bool enabled;
            bool hidden;
            int maxLength;
        };
        // Each row checks enabled, hidden and length together. Text1_7, Label1_8 and Check1 start
        // hidden. Text1_4 has length 0 because it is a plain text box, so the length check is
        // skipped for it.
        const Row rows[] = {
            {"Combo1_0", false, false, 0},  {"Label1_0", false, false, 0},  {"Combo1_1", true, false, 0},
            {"Text1_0", false, false, 4},   {"Label2", false, false, 0},    {"Text1_1", false, false, 16},
            {"Text1_2", false, false, 16},  {"Text1_3", false, false, 16},  {"Label1_4", false, false, 0},
            {"Text1_4", false, false, 0},   {"Label1_5", false, false, 0},  {"Text1_5", false, false, 16},
            {"Text1_6", false, false, 8},   {"Label1_7", false, false, 0},  {"Text1_7", false, true, 4},
            {"Label1_8", false, true, 0},   {"Text1_8", true, false, 16},   {"Text1_9", true, false, 16},
            {"Text1_10", true, false, 16},  {"Text1_11", true, false, 16},  {"Text1_12", true, false, 4},
            {"Text1_13", false, false, 16}, {"Label1_14", false, false, 0}, {"Check1", true, true, 0},
            {"Check2", true, false, 0},     {"Check3", true, false, 0},     {"Check8", true, false, 0},
            {"Text2_0", true, false, 3},    {"Text2_1", false, false, 3},   {"Combo2", true, false, 0},
        };
        for (const Row& r : rows) {
            QWidget* c = t.Get(r.name);
            // Stops at a missing name before the pointer is used.
            QVERIFY2(c, r.name);
            QVERIFY2(c->isEnabled() == r.enabled, r.name);
            QVERIFY2(c->isHidden() == r.hidden, r.name);
            if (r.maxLength) QVERIFY2(t.Get<QLineEdit>(r.name)->maxLength() == r.maxLength, r.name);
        }
        // The count box starts at 10 and the done count at 0.
        QCOMPARE(t.Text("Text2_0"), QStringLiteral("10"));
        QCOMPARE(t.Text("Text2_1"), QStringLiteral("0"));
        QCOMPARE(t.Text("Label6"), QString());
        // The defaults of a tool just started.
        QCOMPARE(t.Text("Text1_1"), QStringLiteral("2026121200000001"));
        QCOMPARE(t.Text("Text1_6"), QStringLiteral("12-1-E-1"));
        QCOMPARE(t.Text("Text1_5"), QStringLiteral("V1.00"));
        // The port list refresh timer runs once a second from construction. Building the window
        // opens no port.
        auto* refresh = t.Get<QTimer>("ReShowComPortTimer");
        QVERIFY(refresh->isActive());
        QCOMPARE(refresh->interval(), 1000);
        QVERIFY(!t.w->Driver().Port().IsOpen());
    }

    void showAndTakeBack() {
        Window t;
        const DealerInfo in = Distinct();
        // Every field shown comes back unchanged except BandCode. GetDataByShow leaves BandCode as
        // it found it in out and returns the chosen band index instead.
        t.w->ShowByData(in);
        QCOMPARE(t.Text("Text1_8"), QStringLiteral("经销商D1"));
        QCOMPARE(t.Text("Text1_7"), QStringLiteral("UC12"));  // hidden, but shown
        QCOMPARE(t.Get<QPlainTextEdit>("Text1_4")->toPlainText(), QStringLiteral("Screen replaced"));
        // BandCode 2 selects index 2 of the band list.
        QCOMPARE(t.Get<QComboBox>("Combo1_1")->currentIndex(), 2);
        QVERIFY(t.Get<QCheckBox>("Check1")->isChecked());
        // Check2 shows StunFlag, the only flag that Distinct sets to 0. Checking it further down
        // makes StunFlag 1.
        QVERIFY(!t.Get<QCheckBox>("Check2")->isChecked());
        DealerInfo out;
        out.BandCode = 7;  // the exchange's; the window leaves it
        // Returns 2 because index 2 is selected. out.BandCode stays 7.
        QCOMPARE(t.w->GetDataByShow(out), 2);
        DealerInfo expected = in;
        expected.BandCode = 7;
        // Compares whole records with DealerInfo's operator==.
        QVERIFY(out == expected);

        // What the user changed comes back, trimmed and with versions read.
        t.Get<QLineEdit>("Text1_11")->setText(QStringLiteral("Li Si   "));
        // A bare "1.5" in the RF version box comes back as "V1.05". "junk" in the LCD version box
        // cannot be read and comes back as "V1.00".
        t.Get<QLineEdit>("Text1_5")->setText(QStringLiteral("1.5"));
        t.Get<QLineEdit>("Text1_13")->setText(QStringLiteral("junk"));
        t.Get<QCheckBox>("Check2")->setChecked(true);
        t.Get<QComboBox>("Combo1_1")->setCurrentIndex(0);
        // Index 0 is now selected, so the result is 0 while out.BandCode stays 7.
        QCOMPARE(t.w->GetDataByShow(out), 0);
        QCOMPARE(out.Seller, std::string("Li Si"));
        QCOMPARE(out.RfFw, std::string("V1.05"));
        QCOMPARE(out.LcdFw, std::string("V1.00"));
        QCOMPARE(out.StunFlag, 1);
        QCOMPARE(out.BandCode, 7);
    }

    void bandOutsideTheListShowsNone_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("shown");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last") << 2 << 2;
        // Any band outside 0..2, such as 0xFF or -1, leaves the list with no selection (index -1).
        QTest::newRow("erased") << 0xFF << -1;
        QTest::newRow("negative") << -1 << -1;
    }
    void bandOutsideTheListShowsNone() {
        QFETCH(int, band);
        QFETCH(int, shown);
        Window t;
        DealerInfo in = Distinct();
        in.BandCode = band;
        t.w->ShowByData(in);
        QCOMPARE(t.Get<QComboBox>("Combo1_1")->currentIndex(), shown);
        // The result is the shown index, -1 for none, and the record's BandCode is left as it was
        // passed.
        QCOMPARE(t.w->GetDataByShow(in), shown);
        QCOMPARE(in.BandCode, band);
    }

    void radioTypeOfAnotherModelShowsTheFirstEntry() {
        Window t;
        DealerInfo in = Distinct();
        // Only the one model entry exists, so a foreign model still shows it. Taking back writes
        // that entry's model "ZEPHILP", not the record's value.
        in.RadioModel = "OTHER";
        t.w->ShowByData(in);
        QCOMPARE(t.Get<QComboBox>("Combo1_0")->currentIndex(), 0);
        DealerInfo out;
        t.w->GetDataByShow(out);
        QCOMPARE(out.RadioModel, std::string("ZEPHILP"));
    }

    void multiWriteLook_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("idle");
        QTest::newRow("English") << int(kLangEnglish) << "Stop &MulWrite"
                                 << "&MulWrite";
        QTest::newRow("Chinese") << int(kLangChinese) << "停止写入多台(&M)"
                                 << "写入多台(&M)";
    }
    void multiWriteLook() {
        QFETCH(int, lang);
        QFETCH(QString, stop);
        QFETCH(QString, idle);
        Window t(lang);
        // Returns its argument. false switches to the running look: Command4 reads the stop text,
        // Read and Write are disabled, and Exit stays enabled.
        QCOMPARE(t.w->ShowStartMulWrite(false), false);
        QCOMPARE(t.Text("Command4"), stop);
        QVERIFY(!t.Get("Command1")->isEnabled());
        QVERIFY(!t.Get("Command2")->isEnabled());
        QVERIFY(t.Get("Command3")->isEnabled());
        t.w->ShowRadioNo("2");
        t.w->ShowStatus("Waitting next...");
        QCOMPARE(t.Text("Text2_1"), QStringLiteral("2"));
        QCOMPARE(t.Text("Label6"), QStringLiteral("Waitting next..."));
        // Going back to idle clears the radio number and the status line as well as restoring the
        // buttons.
        QCOMPARE(t.w->ShowStartMulWrite(true), true);
        QCOMPARE(t.Text("Command4"), idle);
        QVERIFY(t.Get("Command1")->isEnabled());
        QVERIFY(t.Get("Command2")->isEnabled());
        QCOMPARE(t.Text("Text2_1"), QString());
        QCOMPARE(t.Text("Label6"), QString());
    }

    // A multi-write that cannot open its port ends at once and gives the
    // window back its idle look; a count box without a number starts nothing.
    void multiWriteWithoutPortEndsAtOnce() {
        // An empty port list leaves comPort at 0, so any open attempt must fail.
        Window t(kLangEnglish, {}, {});
        QCOMPARE(t.w->comPort(), 0);
        // With an empty count box the click does nothing: no prompt and no exchange.
        t.Get<QLineEdit>("Text2_0")->clear();
        QTest::mouseClick(t.Get<QPushButton>("Command4"), Qt::LeftButton);
        QVERIFY(t.prompter.shown.empty());
        QVERIFY(!t.w->Driver().Exchange().Running());

        t.Get<QLineEdit>("Text2_0")->setText("3");
        t.Get<QLineEdit>("Text1_12")->setText("1234");  // no question about blank passwords
        QTest::mouseClick(t.Get<QPushButton>("Command4"), Qt::LeftButton);
        // Exactly one critical message about the port. The window then returns to idle: Command4
        // shows "&MulWrite" again, Read is enabled and the done count is cleared.
        QCOMPARE(t.prompter.shown.size(), std::size_t(1));
        QVERIFY(
            QString::fromStdString(t.prompter.shown[0].text).startsWith("Cannot Open Communication Port."));
        QCOMPARE(t.prompter.shown[0].icon, Icon::Critical);
        QVERIFY(!t.w->Driver().Exchange().Running());
        QCOMPARE(t.Text("Command4"), QStringLiteral("&MulWrite"));
        QVERIFY(t.Get("Command1")->isEnabled());
        QCOMPARE(t.Text("Text2_1"), QString());
    }

    // The question before a multi-write that clears every radio's password
    // has Cancel for its default button: Enter does not clear them.
    void blankPasswordQuestionDefaultsToCancel() {
        // Built without the Window fixture and with no prompter set, so the question appears as a
        // real QMessageBox.
        test::TempFolder folder;
        FrmMain::Options o;
        o.appFolder = QString::fromStdString(folder.str());
        o.ports = [] { return std::vector<ComPortEntry>{}; };
        o.initialInfo = [] { return InitDealerInfo({2026, 12, 12}); };
        FrmMain w(o);
        w.findChild<QLineEdit*>(QStringLiteral("Text2_0"))->setText("3");
        w.findChild<QLineEdit*>(QStringLiteral("Text1_12"))->clear();
        QString asked;
        bool cancelIsDefault = false;
        // A zero timer runs inside the modal box's own event loop, after the click has opened it.
        // There it reads the question, records whether Cancel is the default and presses Return.
        QTimer::singleShot(0, &w, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no box showing, asked stays empty and the contains check below fails.
            if (!box) return;
            asked = box->text();
            cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
        QVERIFY2(asked.contains(QStringLiteral("will be cleared")), qPrintable(asked));
        QVERIFY(cancelIsDefault);
        // Return chose Cancel, so nothing starts and Command4 keeps its idle text.
        QVERIFY(!w.Driver().Exchange().Running());
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("Command4"))->text(), QStringLiteral("&MulWrite"));
    }

    void passwordKeys() {
        Window t;
        // The window is shown and made active so that focus and key events reach the box.
        t.w->show();
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        auto* password = t.Get<QLineEdit>("Text1_12");
        password->setFocus();
        QTest::keyClicks(password, "a9");
        TypeText(password, QStringLiteral("张"));  // above 127: swallowed
        TypeText(password, QStringLiteral("é"));
        QGuiApplication::clipboard()->setText("XY");
        // The paste is refused, since "XY" never appears. "Z!-" is typed after "a9", and the
        // length limit of 4 stops at "a9Z!".
        QTest::keyClick(password, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(password, "Z!-");  // the fourth character does not fit
        QCOMPARE(password->text(), QStringLiteral("a9Z!"));
        password->selectAll();
        // Cut is refused too: the text is unchanged after select-all and Ctrl+X.
        QTest::keyClick(password, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(password, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(password->text(), QStringLiteral("a9Z!"));
        // Enter moves on as Tab does.
        QTest::keyClick(password, Qt::Key_Return);
        // Check2 follows the password box in tab order.
        QCOMPARE(QApplication::focusWidget(), t.Get("Check2"));

        // The other boxes take any text; each selects its text when entered.
        auto* dealer = t.Get<QLineEdit>("Text1_8");
        dealer->setText(QStringLiteral("old"));
        dealer->setFocus();
        // QTRY_COMPARE polls, because the selection on entry need not be in place right after
        // setFocus returns.
        QTRY_COMPARE(dealer->selectedText(), QStringLiteral("old"));
        // Typing replaces the selected "old", and characters above 127 are accepted in this box.
        TypeText(dealer, QStringLiteral("张三"));
        QCOMPARE(dealer->text(), QStringLiteral("张三"));
    }

    void portAtLoad_data() {
        QTest::addColumn<QString>("setup");
        // Columns are the setup text, whether COM3 and COM10 exist, the port selected at load and
        // the comPort value in mysetup.ini afterwards.
        QTest::addColumn<int>("present");  // 0: none, 1: COM3 and COM10
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("saved");
        QTest::newRow("listed") << "[language]\ncomPort=10\n" << 1 << 10 << "10";
        // A saved port that is unlisted, not a number or absent falls back to the first port, 3,
        // and 3 is written back. With no ports, 0 is selected and the file keeps 10.
        QTest::newRow("not listed") << "[language]\ncomPort=5\n" << 1 << 3 << "3";
        QTest::newRow("no number") << "[language]\ncomPort=COM5\n" << 1 << 3 << "3";
        QTest::newRow("no file") << "" << 1 << 3 << "3";
        QTest::newRow("no port") << "[language]\ncomPort=10\n" << 0 << 0 << "10";
    }
    void portAtLoad() {
        QFETCH(QString, setup);
        QFETCH(int, present);
        QFETCH(int, selected);
        QFETCH(QString, saved);
        std::vector<ComPortEntry> ports;
        if (present) ports = {{3, "/dev/ttyUSB0", {}, {}}, {10, "/dev/ttyUSB1", {}, {}}};
        Window t(kLangEnglish, setup.toStdString(), ports);
        QCOMPARE(t.SelectedPort(), selected);
        QCOMPARE(t.w->comPort(), selected);
        QCOMPARE(QString::fromStdString(t.SavedComPort()), saved);
        // InComPorts(10) reports whether port 10 is in the current list.
        QCOMPARE(t.w->InComPorts(10), present == 1);
    }

    void portListRefreshAndChoice() {
        Window t(kLangEnglish, "[language]\ncomPort=10\n");
        QCOMPARE(t.SelectedPort(), 10);
        // The port in use vanishes: the first one is used, not remembered.
        t.ports = {{3, "/dev/ttyUSB0", {}, {}}};
        t.w->ReShowComPort();
        QCOMPARE(t.SelectedPort(), 3);
        QCOMPARE(t.w->comPort(), 3);
        // The file still holds 10 after the fallback to port 3.
        QCOMPARE(t.SavedComPort(), std::string("10"));
        // It comes back: the choice stays.
        t.ports = {{3, "/dev/ttyUSB0", {}, {}}, {10, "/dev/ttyUSB1", {}, {}}};
        t.w->ReShowComPort();
        QCOMPARE(t.Get<QComboBox>("Combo2")->count(), 2);
        QCOMPARE(t.SelectedPort(), 3);
        // The user's choice is remembered at once.
        emit t.Get<QComboBox>("Combo2")->activated(1);
        QCOMPARE(t.w->comPort(), 10);
        QCOMPARE(t.SavedComPort(), std::string("10"));
        // No port left.
        t.ports.clear();
        t.w->ReShowComPort();
        // With the list empty, comPort falls to 0.
        QCOMPARE(t.Get<QComboBox>("Combo2")->count(), 0);
        QCOMPARE(t.w->comPort(), 0);
    }

    void exitClosesThePort() {
        Window t;
        t.w->show();
        // Exit hides the window and stops the port refresh timer.
        QTest::mouseClick(t.Get<QPushButton>("Command3"), Qt::LeftButton);
        QVERIFY(!t.w->isVisible());
        QVERIFY(!t.Get<QTimer>("ReShowComPortTimer")->isActive());
    }

    // Text put into the password box past its key filter (as the
    // accessibility interface can) is checked again when Write or MulWrite
    // starts: nothing starts, the message names the rule and the box has the
    // focus. A password that fits starts (here: the port is missing).
    void passwordCheckedWhenWriteStarts() {
        const struct {
            const char* what;
            QString password;
            bool fits;
        } cases[] = {
            {"double-byte", QStringLiteral("张1"), false},
            {"above 127", QStringLiteral("a\u00e9"), false},
            {"control character", QStringLiteral("a\tb"), false},
            {"printable", QStringLiteral("a9Z!"), true},
        };
        for (const auto& c : cases) {
            for (const char* button : {"Command2", "Command4"}) {
                // A fresh Chinese window with no ports for each password and button. A password
                // that fits therefore reaches the port failure message, which does not start with
                // the label "编程密码".
                Window t(kLangChinese, {}, {});
                t.w->show();
                QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
                // A count of 2 is set so that MulWrite gets past its count check and reaches the
                // password check.
                t.Get<QLineEdit>("Text2_0")->setText("2");
                auto* password = t.Get<QLineEdit>("Text1_12");
                password->setText(c.password);
                QTest::mouseClick(t.Get<QPushButton>(button), Qt::LeftButton);
                QVERIFY2(t.prompter.shown.size() == 1, c.what);
                const QString said = QString::fromStdString(t.prompter.shown[0].text);
                // A refused password's message starts with the password box's Chinese label,
                // "编程密码".
                QVERIFY2(said.startsWith(QStringLiteral("编程密码")) == !c.fits, qPrintable(said));
                QVERIFY2(!t.w->Driver().Exchange().Running(), c.what);
                // Focus is checked only for refused passwords, which return focus to the box.
                if (!c.fits) QVERIFY2(password->hasFocus(), c.what);
            }
        }
    }
};

QTEST_MAIN(FrmMainTest)
#include "FrmMainTest.moc"
