// SPDX-License-Identifier: GPL-3.0-or-later
// The window's doors to a fleet write and to the compare with a radio, against
// radio emulators on pseudo-terminals that the port list finds under their
// remembered "COM" numbers.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PtyRadio.h"
#include "ScriptedPrompter.h"
#include "datafile/DataFile.h"
#include "datafile/Workspace.h"
#include "radio/ImageCodec.h"
#include "ui/link/FrmCompare.h"
#include "ui/link/FrmFleetWrite.h"
#include "ui/link/LinkController.h"

using namespace zephil;
using test::PtyRadio;
using test::RadioModel;
using test::RByte;

namespace {

// Declines every open and save request with an empty optional, so any file prompt the link
// controller raises in the compare test comes back as cancelled.
struct NoFiles : FileChooser {
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override { return {}; }
};

}  // namespace

// Qt Test calls init before and cleanup after each private slot, so every test gets its own
// temporary folder, two fresh pty emulators, a setup file naming them and a new workspace.
class FleetWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Emulator i is listed in the setup file as COM(7 + i), so index 0 is COM7 and index 1 is
    // COM8.
    std::unique_ptr<PtyRadio> radios_[2];
    QString ini_;
    // Records the messages shown and hands out queued answers; init empties both lists so one
    // test's messages never count in the next.
    test::ScriptedPrompter prompter_;
    test::NumberTexts texts_;
    std::unique_ptr<Workspace> ws_;

    std::string Folder() const { return dir_->path().toStdString(); }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(dir_->path()).mkpath("language"));
        // The setup file opens with comPort=7, then gets one [ports] line per emulator, COM7 and
        // COM8, each set to that emulator's slave device path.
        QByteArray ports = "[language]\ncomPort=7\n[ports]\n";
        for (int i = 0; i < 2; ++i) {
            radios_[i] = std::make_unique<PtyRadio>();
            QVERIFY(radios_[i]->Start());
            ports += "COM" + QByteArray::number(7 + i) + "=" +
                     QByteArray::fromStdString(radios_[i]->SlavePath()) + "\n";
        }
        // The file lies under language/, which is why the mkpath above has to succeed first: QFile
        // does not create missing folders.
        ini_ = dir_->filePath("language/mysetup.ini");
        QFile f(ini_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ports);
        f.close();
        ws_ = std::make_unique<Workspace>(Folder());
        prompter_.shown.clear();
        prompter_.answers.clear();
    }

    void cleanup() {
        for (auto& r : radios_) r.reset();
        ws_.reset();
    }

    void fleetDialogWritesTheTickedRadiosWithTheirIdentities() {
        DTMFData& dtmf = ws_->data.signalling.DTMF;
        // Code 0 holds the 7-character text "123*000"; the log rows below show the two radios
        // getting 041 and 042 from the start identity typed later.
        dtmf.Codes[0].Code = DTMFTextToCode("123*000");
        dtmf.Codes[0].Length = 7;
        // Taken before the dialog opens, so the later check sees the DTMF codes as they stood
        // before any write.
        const RadioData before = ws_->data;
        const QString log = dir_->filePath("fleet.csv");

        FrmFleetWrite d(ws_->data, Folder(), texts_, prompter_, ini_, "");
        // RowOf finds the grid row of a COM number; both ports from the setup file must have one.
        const int rows[2] = {d.RowOf(7), d.RowOf(8)};
        QVERIFY(rows[0] >= 0 && rows[1] >= 0);
        // Nothing ticked: said so, nothing starts.
        QVERIFY(!d.StartWriting());
        // With no row ticked StartWriting refuses and shows exactly one message.
        QCOMPARE(prompter_.texts(), std::vector<std::string>{"text 7425"});
        for (int row : rows) d.SetTicked(row, true);
        // An identity that does not fit two radios.
        d.DtmfFrom()->setText("999");
        // Starting at 999 the second radio would need 1000, four digits; StartWriting refuses,
        // adds a second message, and COM7's emulator has counted no 'P' requests.
        QVERIFY(!d.StartWriting());
        QCOMPARE(prompter_.texts().size(), 2u);
        QCOMPARE(radios_[0]->With([](RadioModel& m) { return m.Count('P'); }), 0);

        d.DtmfFrom()->setText("041");
        d.Verify()->setChecked(true);
        d.LogFile()->setText(log);
        // The spy is made before StartWriting so the finished signal cannot be emitted unseen.
        QSignalSpy finished(&d.Fleet(), &FleetDriver::finished);
        QVERIFY(d.StartWriting());
        QVERIFY(finished.wait(120000));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(d.Status(rows[i]), QString("text 7419"));
            // Column 2 of each row shows the identity that radio got: 041 for COM7, 042 for COM8.
            QCOMPARE(d.Grid()->item(rows[i], 2)->text(), QString("04%1").arg(1 + i));
            radios_[i]->With([i](RadioModel& m) {
                // Both offsets hold the last identity digit, 1 + i: 1 for radio 0 with 041, 2 for
                // radio 1 with 042.
                QCOMPARE(m.memory[0x1AD6 + 2], RByte(1 + i));
                QCOMPARE(m.memory[0x1990 + 6], RByte(1 + i));  // M1 123*04n
            });
        }
        // The working data stay as they were.
        QVERIFY(ws_->data.signalling.DTMF == before.signalling.DTMF);
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QCOMPARE(text.count('\n'), 3);  // the header and a row per radio, in the order they ended
        for (const char* row : {"COM7,", "COM8,"}) QVERIFY(text.contains(row));
        // Each row ends in CRLF, and the status field is quoted because it holds a comma.
        for (const char* row :
             {",041,,\"written, verified\",verified\r\n", ",042,,\"written, verified\",verified\r\n"})
            QVERIFY2(text.contains(row), text.constData());
    }

    // The log offered at first lies in the documents folder, which a fresh
    // account may not have yet: it is made when the write starts.
    void theDefaultLogMakesTheDocumentsFolder() {
        // Both variables are saved because qputenv changes the whole process's environment, which
        // must be put back for later tests.
        const QByteArray home = qgetenv("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const QString fresh = dir_->filePath("home");
        QVERIFY(QDir().mkpath(fresh));
        // HOME now points at a folder with no Documents inside, so the default log path lies in a
        // folder that does not exist yet.
        qputenv("HOME", fresh.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (fresh + "/.config").toLocal8Bit());
        {
            FrmFleetWrite d(ws_->data, Folder(), texts_, prompter_, ini_, "");
            QCOMPARE(d.LogFile()->text(), fresh + "/Documents/zephil-fleet-log.csv");
            d.SetTicked(d.RowOf(7), true);
            QSignalSpy finished(&d.Fleet(), &FleetDriver::finished);
            QVERIFY(d.StartWriting());
            QVERIFY(finished.wait(120000));
        }
        qputenv("HOME", home);
        // qgetenv gives a null array for an unset variable, so an unset XDG_CONFIG_HOME is unset
        // again rather than set to empty.
        config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
        QFile f(fresh + "/Documents/zephil-fleet-log.csv");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The header and one row for the single ticked radio, with no message shown.
        QCOMPARE(f.readAll().count('\n'), 2);
        QVERIFY(prompter_.texts().empty());
    }

    void compareWithTheRadioThroughTheWindow() {
        // The radio holds the working data.
        CommImage image;
        // The working data are encoded from a copy into a fresh image and put at the start of
        // COM7's emulator memory, so radio and window begin identical.
        InitCommData(image);
        image.CommDataOK = true;
        RadioData copy = ws_->data;
        SetCommDataByAllData(copy, image, UserIo{prompter_, texts_});
        radios_[0]->With([&](RadioModel& m) {
            std::copy(image.CommData.begin(), image.CommData.end(), m.memory.begin());
        });

        QWidget window;
        NoFiles files;
        LinkController link(
            *ws_, texts_, prompter_, [&files]() -> FileChooser& { return files; }, ini_, 7, &window);
        std::vector<std::vector<DataDifference>> shown;
        // The viewer stands in for a window: each compare pushes its list of differences.
        link.SetCompareViewer([&shown](const std::vector<DataDifference>& d) { shown.push_back(d); });
        prompter_.answers = {Answer::Ok};
        QVERIFY(link.compareWithRadio());
        QCOMPARE(shown.size(), 1u);
        // Identical data still reach the viewer, as an empty list.
        QVERIFY(shown[0].empty());

        // One field changed in the working data: one difference, the data untouched.
        ws_->data.signalling.Option.KeyBeep = ws_->data.signalling.Option.KeyBeep ? 0 : 1;
        const RadioData before = ws_->data;
        // Kept to show that the compare changes neither the modified flag nor the file name.
        const bool modified = ws_->IsModified();
        prompter_.answers = {Answer::Ok};
        QVERIFY(link.compareWithRadio());
        QCOMPARE(shown.size(), 2u);
        QCOMPARE(shown[1].size(), 1u);
        QCOMPARE(shown[1][0].field, std::string("Option KeyBeep"));
        QVERIFY(ws_->data.signalling.Option == before.signalling.Option);
        QCOMPARE(ws_->IsModified(), modified);
        QCOMPARE(ws_->DataFileName(), std::string("new.dat"));

        // An empty list shows summary text 7445 and hides the grid; one difference fills one row
        // with the field name in column 0.
        FrmCompare none({}, texts_);
        QCOMPARE(none.Summary()->text(), QString("text 7445"));
        QVERIFY(none.Grid()->isHidden());
        FrmCompare one(shown[1], texts_);
        QCOMPARE(one.Grid()->rowCount(), 1);
        QCOMPARE(one.Grid()->item(0, 0)->text(), QString("Option KeyBeep"));
    }
};

QTEST_MAIN(FleetWindowTest)
#include "FleetWindowTest.moc"
