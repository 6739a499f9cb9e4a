// SPDX-License-Identifier: GPL-3.0-or-later
// The link controller end to end: the program's commands, windows and working
// data against the radio emulator on a pseudo-terminal, which the port list
// finds under its remembered "COM" number.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <map>
#include <memory>

#include "PtyRadio.h"
#include "ScriptedPrompter.h"
#include "base/TextUtil.h"
#include "datafile/DataFile.h"
#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "qt/PracticeRadioPort.h"
#include "radio/ImageCodec.h"
#include "text/IniFile.h"
#include "ui/link/FrmEMG.h"
#include "ui/link/FrmPassWord.h"
#include "ui/link/LinkController.h"

using namespace zephil;
using test::PtyRadio;
using test::RadioModel;
using test::RByte;

namespace {

// init maps this COM number to the pseudo-terminal in the ports section of the setup file, and the
// controller is built with it as its port.
constexpr int kRadioCom = 9;

// A scripted file chooser. An open is always declined. A save counts the calls and returns saveAs,
// where an empty optional means cancelled.
struct Files : FileChooser {
    std::optional<std::string> saveAs;
    int asked = 0;
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override {
        ++asked;
        return saveAs;
    }
};

// Runs f on the modal window of type W once it is up.
template <typename W, typename F>
void WhenModal(F f) {
    // A modal window runs its own event loop and blocks the code that opened it, so a 10 ms timer
    // polls from inside that loop. After the first match it stops and deletes itself, so f runs
    // once.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // f is captured by value because WhenModal returns long before the window appears. Anything f
    // captures by reference has to outlive the exchange.
    QObject::connect(poll, &QTimer::timeout, [poll, f] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w) return;
        poll->stop();
        poll->deleteLater();
        f(w);
    });
    poll->start();
}

// Five decimals, so 400.5 becomes "400.50000".
std::string FreqText(double mhz) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", mhz);
    return buf;
}

// Data of a radio of band set 1 with channels 1..50 (and the VFO and TRF slots).
RadioData RadioContents(const std::string& appFolder) {
    // A fresh Workspace holds default data; its band set is switched to 1 before channels are
    // added.
    Workspace source(appFolder);
    SelectBandSet(source.data.identity, 1);
    ChannelList& list = source.data.channels;
    // Numbers 1 and 2 are removed first, so each AddChannel below adds a new record, numbered 1 to
    // 50.
    for (int n = 1; n <= 2; ++n) DeleteChannel(list, n);
    for (int n = 1; n <= 50; ++n) {
        // Channel n sits at 400 + n × 0.5 MHz: channel 1 at 400.50000 and channel 50 at 425.00000.
        FreData r = NewChannelRecord(n, FreqText(400.0 + n * 0.5));
        r.Name = "CH" + std::to_string(n);
        AddChannel(list, r);
    }
    return source.data;
}

}  // namespace

// Every slot gets a new temporary folder, emulator, workspace and controller from init. cleanup
// tears them down in the reverse order.
class LinkControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // The emulator that stands in for the radio; the controller reaches it through the
    // pseudo-terminal, and the test inspects it through With.
    std::unique_ptr<PtyRadio> radio_;
    QString ini_;
    test::ScriptedPrompter prompter_;
    test::NumberTexts texts_;
    Files files_;
    std::unique_ptr<Workspace> ws_;
    std::unique_ptr<QWidget> window_;
    int redraws_ = 0;
    RadioData radioData_;
    // Declared after the workspace, texts, prompter and window that it holds references to, so it
    // is destroyed before them.
    std::unique_ptr<LinkController> link_;
    // Filled by InstallLinkCommands through the callback given in init, keyed by menu entry name.
    std::map<QString, std::function<void()>> commands_;

    // Built-in language 1 text of the read question, compared with the first prompt of each read.
    const std::string askRead_ = BuiltInBiText(BiTextId::AskRead, 1);
    const std::string askWrite_ = BuiltInBiText(BiTextId::AskWrite, 1);

    // Runs the menu entry's command and waits for its exchange to end; the result.
    bool RunToEnd(const QString& entry) {
        // The spy is created before the command runs, so a finish emitted during the call is still
        // caught.
        QSignalSpy finished(link_.get(), &LinkController::exchangeFinished);
        commands_.at(entry)();
        // If nothing was emitted and no exchange is running, the command declined to start, and
        // the result is false. Otherwise the spy waits up to 120 s. The result is the first
        // argument of the first emission.
        if (finished.isEmpty() && (!link_->Running() || !finished.wait(120000))) return false;
        return finished.at(0).at(0).toBool();
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        // The setup file lives in the language folder, so that folder has to exist first.
        QVERIFY(QDir(dir_->path()).mkpath("language"));
        radio_ = std::make_unique<PtyRadio>();
        QVERIFY(radio_->Start());
        ini_ = dir_->filePath("language/mysetup.ini");
        QFile f(ini_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // comPort=9 makes COM9 current, and the ports entry sends COM9 to the emulator's slave
        // device.
        f.write("[language]\ncomPort=9\n[ports]\nCOM9=" + QByteArray::fromStdString(radio_->SlavePath()) +
                "\n");
        f.close();

        // The radio holds the image of its own data.
        radioData_ = RadioContents(dir_->path().toStdString());
        CommImage image;
        InitCommData(image);
        image.CommDataOK = true;
        // The image is built by the same encoder a write uses. CommDataOK is set before the call
        // and checked after it, so a failed encode shows up here.
        SetCommDataByAllData(radioData_, image, UserIo{prompter_, texts_});
        QVERIFY(image.CommDataOK);
        // The encoded image goes into the emulator's memory, and its band is set to 1 to match.
        radio_->With([&](RadioModel& m) {
            std::copy(image.CommData.begin(), image.CommData.end(), m.memory.begin());
            m.band = 1;
        });
        // The encode may have shown messages; clearing them leaves each slot with empty prompt
        // lists.
        prompter_.shown.clear();
        prompter_.answers.clear();

        // A separate workspace with default data at band 0, which the read must replace.
        ws_ = std::make_unique<Workspace>(dir_->path().toStdString());
        window_ = std::make_unique<QWidget>();
        redraws_ = 0;
        // The chooser is passed as a function returning files_, so each ask reaches the current
        // Files object.
        link_ = std::make_unique<LinkController>(
            *ws_, texts_, prompter_, [this]() -> FileChooser& { return files_; }, ini_, kRadioCom,
            window_.get());
        link_->SetShowListByData([this] { ++redraws_; });
        commands_.clear();
        InstallLinkCommands(*link_,
                            [this](const QString& name, std::function<void()> f) { commands_[name] = f; });
    }

    void cleanup() {
        // The controller goes first and closes its port while the emulator still exists.
        link_.reset();
        window_.reset();
        radio_.reset();
    }

    void readTakesTheRadioIntoTheWorkingData() {
        QCOMPARE(ws_->data.identity.BandIndex, 0);
        prompter_.answers = {Answer::Ok};
        QVERIFY(RunToEnd("mnuProRead"));
        // NumberTexts shows each message as its number, so the second prompt is message 2004,
        // shown after the read.
        QCOMPARE(prompter_.texts(), (std::vector<std::string>{askRead_, "text 2004"}));

        // The radio's band set, its 50 channels and its VFO and TRF slots.
        const RadioIdentity& id = ws_->data.identity;
        QCOMPARE(id.BandIndex, 1);
        QCOMPARE(id.BandText, BandTextOf(1));
        QCOMPARE(id.BandLimits, ParseBandLimits(BandTextOf(1)));
        const ChannelList& list = ws_->data.channels;
        QCOMPARE(list.UFreDataCount, radioData_.channels.UFreDataCount);
        // Channels are looked up by number, not position, so a different record order still
        // passes. The VFO and TRF slots are compared too.
        for (int n : {1, 2, 25, 50, kChannelVFO1, kChannelVFO2, kChannelTRF}) {
            const int at = FindChannelIndex(list, n);
            const int was = FindChannelIndex(radioData_.channels, n);
            QVERIFY2(at >= 0 && was >= 0, qPrintable(QString::number(n)));
            QCOMPARE(list.UFreData[std::size_t(at)].RxFreq,
                     radioData_.channels.UFreData[std::size_t(was)].RxFreq);
            // Names are compared up to the first NUL.
            QCOMPARE(CutAtNul(list.UFreData[std::size_t(at)].Name.str()),
                     CutAtNul(radioData_.channels.UFreData[std::size_t(was)].Name.str()));
        }
        QVERIFY(!ChannelExists(list, 51));

        // Untitled "new.dat", unchanged, redrawn.
        QCOMPARE(ws_->DataFileName(), std::string("new.dat"));
        QVERIFY(ws_->Untitled());
        QVERIFY(!ws_->IsModified());
        QVERIFY(redraws_ >= 1);
        // After the exchange the progress window is gone and the port is closed.
        QVERIFY(!link_->Progress().Window());
        QVERIFY(!link_->Driver().Port().IsOpen());
        QCOMPARE(link_->ComPort(), kRadioCom);
    }

    void writeAsksOnceAboutChannelsOutsideTheLicence() {
        prompter_.answers = {Answer::Ok};
        QVERIFY(RunToEnd("mnuProRead"));
        // After the read, the licence is set to IARU-R1; channel 77 at 446.00625 then falls
        // outside it.
        QVERIFY(WriteProfileString(ini_.toStdString(), "Licence", "Licence", "IARU-R1"));
        QVERIFY(AddChannel(ws_->data.channels, NewChannelRecord(77, "446.00625")));
        // The emulator logs each command byte, and the count of 'P' entries serves as the
        // handshake count to compare against.
        const int handshakes = radio_->With([](RadioModel& m) { return m.Count('P'); });

        // Cancel: no radio is called, for one radio or many.
        prompter_.shown.clear();
        // Two Cancels, one for the single write and one for the fleet write.
        prompter_.answers = {Answer::Cancel, Answer::Cancel};
        commands_.at("MnuProWrite")();
        QVERIFY(!link_->Running());
        commands_.at("mnuProFleet")();
        QCOMPARE(prompter_.shown.size(), std::size_t(2));
        for (const auto& shown : prompter_.shown) {
            QCOMPARE(shown.buttons, Buttons::OkCancel);
            // The licence warning starts with message 7837 and ends with 7838.
            QVERIFY2(shown.text.starts_with("text 7837\n") && shown.text.ends_with("\ntext 7838"),
                     shown.text.c_str());
        }
        // The unchanged count means neither command reached the radio.
        QCOMPARE(radio_->With([](RadioModel& m) { return m.Count('P'); }), handshakes);

        // OK: asked once, then the write's own question, and the write goes on.
        prompter_.shown.clear();
        prompter_.answers = {Answer::Ok, Answer::Ok};
        QVERIFY(RunToEnd("MnuProWrite"));
        // The write's own question is second, so the licence warning came only once, before it.
        QCOMPARE(prompter_.texts().at(1), askWrite_);
        QVERIFY(radio_->With([](RadioModel& m) { return m.Count('P'); }) > handshakes);
    }

    void writeThenReadBack() {
        prompter_.answers = {Answer::Ok};
        QVERIFY(RunToEnd("mnuProRead"));

        // A new channel goes to a radio with a programming password.
        QVERIFY(AddChannel(ws_->data.channels, NewChannelRecord(77, "445.12500")));
        // The emulator now asks for a programming password, which the dialog below answers during
        // the write.
        radio_->With([](RadioModel& m) { m.SetPassword("12"); });
        int passwordAsked = 0;
        WhenModal<FrmPassWord>([&](FrmPassWord* d) {
            ++passwordAsked;
            // Over the progress window of the write, which is still up.
            FrmProgress* progress = link_->Progress().Window();
            QVERIFY(progress && progress->isVisible());
            QCOMPARE(progress->windowTitle(), QString::fromStdString(ProgressTitle(2, 1)));
            // Typing through keyClicks sends the password through the dialog's key handling, as a
            // user would.
            QTest::keyClicks(d->Text1(), "12");
            QTest::mouseClick(d->findChild<QPushButton*>("CommandOK"), Qt::LeftButton);
        });
        prompter_.shown.clear();
        prompter_.answers = {Answer::Ok};
        QVERIFY(RunToEnd("MnuProWrite"));
        QCOMPARE(passwordAsked, 1);
        QCOMPARE(prompter_.texts(), (std::vector<std::string>{askWrite_, "text 2005"}));
        // The password typed is kept in the driver's exchange state.
        QCOMPARE(link_->Driver().Exchange().ProgramPassword, std::string("12"));
        radio_->With([](RadioModel& m) {
            // Channel 77 is slot 76 counting from zero. Its valid bit is bit 76 % 8 = 4 of byte
            // kValidMapAddress + 76 / 8 = +9, and its record starts at 76 × 32 = 2432.
            QVERIFY(m.memory[kValidMapAddress + 76 / 8] & (1 << (76 % 8)));
            QVERIFY(m.memory[76 * 32] != 0 || m.memory[76 * 32 + 1] != 0);
        });

        // Channels lost here come back from the radio. The data are modified,
        // so the read first offers to save them: Yes saves them.
        DeleteChannel(ws_->data.channels, 77);
        // Deleting channels marks the data as modified, which triggers the save question before
        // the next read.
        DeleteChannel(ws_->data.channels, 1);
        QVERIFY(ws_->IsModified());
        const std::string saved = dir_->filePath("before-read.dat").toStdString();
        files_.saveAs = saved;
        prompter_.shown.clear();
        // Yes answers the save question, and Ok answers the read question that follows.
        prompter_.answers = {Answer::Yes, Answer::Ok};
        QVERIFY(RunToEnd("mnuProRead"));
        QCOMPARE(prompter_.texts(), (std::vector<std::string>{"msg 9001", askRead_, "text 2004"}));
        QCOMPARE(files_.asked, 1);
        // The saved file has the full data file size.
        QCOMPARE(QFileInfo(QString::fromStdString(saved)).size(), qint64(kDataFileSize));
        QVERIFY(ChannelExists(ws_->data.channels, 77));
        QVERIFY(ChannelExists(ws_->data.channels, 1));
        QCOMPARE(ws_->data.channels.UFreData[std::size_t(FindChannelIndex(ws_->data.channels, 77))].RxFreq,
                 NewChannelRecord(77, "445.12500").RxFreq);
        QVERIFY(!ws_->IsModified());
        // After the read the data are untitled "new.dat" again, not the file they were just saved
        // to.
        QCOMPARE(ws_->DataFileName(), std::string("new.dat"));
    }

    void embeddedReadShowsTheView() {
        radio_->With([](RadioModel& m) {
            const std::string serial = "2024051500000001";
            // The serial is written at 0x3B20, where the view reads it.
            for (std::size_t i = 0; i < serial.size(); ++i) m.memory[0x3B20 + i] = RByte(serial[i]);
            m.memory[0x3B0B] = 0x01;
            // Bytes 0x01 and 0x05 show as "V1.05".
            m.memory[0x3B0C] = 0x05;
            m.memory[0x3B0F] = 3;
            m.SetPassword("9999");  // never asked for this read
        });
        bool viewShown = false;
        WhenModal<FrmEMG>([&](FrmEMG* d) {
            viewShown = true;
            // The view comes up only after the progress window has closed.
            QVERIFY(!link_->Progress().Window());
            QCOMPARE(d->Text1Text(5), QString("V1.05"));
            QCOMPARE(d->Text1Text(1), QString("2024051500000001"));
            QCOMPARE(d->Combo1(1)->currentText(), QString("Band 1"));
            QTest::mouseClick(d->findChild<QPushButton*>("CommandClose"), Qt::LeftButton);
        });
        const RadioData before = ws_->data;
        prompter_.shown.clear();
        QVERIFY(RunToEnd("MnuEMg"));
        QVERIFY(viewShown);
        // This read asks nothing and reports nothing through the prompter.
        QVERIFY(prompter_.shown.empty());
        QCOMPARE(link_->LastEmbeddedInfo().SerialNumber, std::string("2024051500000001"));
        // Only the identity of the radio last met changes.
        QVERIFY(ws_->data.channels == before.channels);
        QCOMPARE(ws_->data.identity.BandIndex, before.identity.BandIndex);
        QVERIFY(ws_->data.signalling == before.signalling);
        QVERIFY(!ws_->IsModified());
        // The read issues 16 'R' commands and starts at 0x3B00; the channel area is never read.
        const std::vector<int> reads = radio_->With([](RadioModel& m) { return m.Addresses('R'); });
        QCOMPARE(reads.size(), std::size_t(16));
        QCOMPARE(reads.front(), 0x3B00);
    }

    void absentPortStartsNothing() {
        // COM4 has no entry in the ports section of the setup file.
        link_->SetComPort(4);  // not present
        const RadioData before = ws_->data;
        prompter_.answers = {Answer::Ok};
        QVERIFY(!link_->readRadio());
        QCOMPARE(prompter_.shown.size(), std::size_t(1));
        // The single message starts with message 2002 and names the missing port.
        QVERIFY(prompter_.shown[0].text.rfind("text 2002", 0) == 0);
        QVERIFY(prompter_.shown[0].text.find("COM4") != std::string::npos);
        QVERIFY(ws_->data == before);
        QVERIFY(!link_->Running());
        // An empty log means the emulator never saw a byte.
        QCOMPARE(radio_->With([](RadioModel& m) { return int(m.log.size()); }), 0);
    }

    void portDialogChangesThePortOfTheNextExchange() {
        WhenModal<QDialog>([&](QDialog* d) {
            // The port dialog opens with the current port preselected; rejecting it must change
            // nothing.
            QCOMPARE(d->objectName(), QString("FrmComSet"));
            auto* combo = d->findChild<QComboBox*>("Combo1");
            QCOMPARE(combo->currentData().toInt(), kRadioCom);
            d->reject();
        });
        // Seven menu commands are installed.
        QCOMPARE(commands_.size(), std::size_t(7));  // with the fleet write, the compare and the check
        QVERIFY(!link_->showPortDialog());
        QCOMPARE(link_->ComPort(), kRadioCom);
        // Only an accepted dialog would store a new comPort.
        QCOMPARE(IniFile::Load(ini_.toStdString()).Get("language", "comPort"), std::string("9"));
    }

    // "Practice radio" in the port dialog starts a radio the window then
    // writes and reads; it stops with the program, its memory kept.
    void practiceRadioFromThePortDialog() {
        const QString data = dir_->filePath("data");
        // The practice radio keeps its device and memory under XDG_DATA_HOME. Pointing that at the
        // temporary folder keeps them out of the user's data, and the old value is restored once
        // the dialog returns.
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.toUtf8());
        int chosen = 0;
        WhenModal<QDialog>([&](QDialog* d) {
            auto* practice = d->findChild<QPushButton*>("CommandPractice");
            QVERIFY(practice);
            practice->click();
            // The click adds the practice radio's port to the combo and selects it, so its number
            // is read after the click.
            chosen = d->findChild<QComboBox*>("Combo1")->currentData().toInt();
            d->accept();
        });
        QVERIFY(link_->showPortDialog());
        qputenv("XDG_DATA_HOME", old);
        QVERIFY(chosen > 0 && chosen != kRadioCom);
        QCOMPARE(link_->ComPort(), chosen);
        QVERIFY(link_->PracticeRadio() && link_->PracticeRadio()->Running());
        const std::string device = (data + "/ANV_ZEPHIL/practice-radio.tty").toStdString();
        // The new COM number is stored in the setup file, mapped to the practice radio's device.
        QCOMPARE(IniFile::Load(ini_.toStdString()).Get("ports", "COM" + std::to_string(chosen)), device);

        QVERIFY(AddChannel(ws_->data.channels, NewChannelRecord(33, "433.50000")));
        prompter_.answers = {Answer::Ok};
        QVERIFY(RunToEnd("MnuProWrite"));
        const RadioData written = ws_->data;
        DeleteChannel(ws_->data.channels, 33);
        // The snapshot makes the data count as unmodified, so the read asks no save question and
        // the single Ok answers the read question.
        ws_->TakeSnapshot();
        prompter_.answers = {Answer::Ok};
        QVERIFY(RunToEnd("mnuProRead"));
        QVERIFY(ChannelExists(ws_->data.channels, 33));
        QCOMPARE(ws_->data.channels.UFreDataCount, written.channels.UFreDataCount);
        // The example radio on COM9 was not touched.
        QCOMPARE(radio_->With([](RadioModel& m) { return int(m.log.size()); }), 0);

        // Destroying the controller stops the practice radio. Its device goes away and its 64 KiB
        // memory stays in the image file.
        link_.reset();
        QVERIFY(!QFileInfo::exists(QString::fromStdString(device)));
        QFile memory(data + "/ANV_ZEPHIL/practice-radio.img");
        QVERIFY(memory.open(QIODevice::ReadOnly));
        const QByteArray kept = memory.readAll();
        QCOMPARE(kept.size(), 65536);
        // Channel 33's slot holds its frequency, as digits.
        QVERIFY(kept.mid(32 * 32, 32) != QByteArray(32, '\0'));
    }
};

QTEST_MAIN(LinkControllerTest)
#include "LinkControllerTest.moc"
