// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's file commands (New, Open, Save, Save As, Initialise) with
// a scripted prompter and scripted file dialogs, the question about unsaved
// data at close, and the band dialog run from the Model menu.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "MainWindowTestEnv.h"
#include "base/TextUtil.h"
#include "image/Channel.h"
#include "image/Identity.h"
#include "ui/app/FrmModel.h"
#include "ui/app/QtFileChooser.h"
#include "ui/common/Binding.h"
#include "ui/signalling/FrmCommuBook.h"
#include "ui/signalling/FrmDTMF.h"

using namespace zephil;
using zephil::test::MainEnv;

namespace {

// Built-in English prompts are compared verbatim, spelling included. The filter uses a
// "label|pattern" form.
const std::string kResetQuestion = "All data will be reset.";
const std::string kModifiedAtOpen = "File has been modify,save it now?";
const std::string kFilter = "Data File (*.dat)|*.dat";

// Returns nullptr for an absent number. Modify dereferences the result for channel 1, so it relies
// on the default data having that channel.
FreData* Channel(Workspace& ws, int n) {
    const int at = FindChannelIndex(ws.data.channels, n);
    return at < 0 ? nullptr : &ws.data.channels.UFreData[static_cast<std::size_t>(at)];
}

// A QVERIFY failure returns only from this helper, but it marks the calling slot as failed.
void Modify(Workspace& ws, const char* name = "EDIT") {
    Channel(ws, 1)->Name = name;
    QVERIFY(ws.IsModified());
}

// QFile::size reports 0 for a file that does not exist, so a missing save reads as size 0.
qint64 FileSize(const std::string& path) {
    return QFile(QString::fromStdString(path)).size();
}

}  // namespace

class MainWindowCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;

private slots:
    void init() {
        QVERIFY(settingsDir_.isValid());
        // Each slot's settings go to the temporary folder.
        test::RedirectSettingsStore(settingsDir_.path());
    }

    void saveUntitledGoesToSaveAsThenSaveAsks() {
        MainEnv env;
        const std::string path = env.app.file("radio.dat").toStdString();
        env.files.answers.push_back(path);
        // Untitled data turn Save into Save As, so a save dialog is shown with "new.dat" preset
        // and no overwrite question.
        env.main->Action("TSaveFile")->trigger();
        QCOMPARE(env.files.calls.size(), 1u);
        QVERIFY(env.files.calls[0].save);
        QCOMPARE(env.files.calls[0].preset, std::string("new.dat"));
        QCOMPARE(env.files.calls[0].filter, kFilter);
        QVERIFY(env.prompter.shown.empty());
        // 46363 bytes is the full data file size; openOffersSavingThenReads writes one byte fewer
        // to get a refusal.
        QCOMPARE(FileSize(path), 46363);
        QVERIFY(env.main->windowTitle().endsWith(QString::fromStdString("][File:" + path + "]")));

        // Titled: the overwrite question; Cancel writes nothing.
        Modify(env.workspace);
        env.prompter.answers = {Answer::Cancel};
        // Once the data have a file, Save asks before overwriting it and opens no file dialog; the
        // call count stays at one.
        env.main->Action("mnuFileSave")->trigger();
        QCOMPARE(env.prompter.shown.back().text,
                 std::string("\"radio.dat\"file will be Overwrite,Continue?"));
        QCOMPARE(env.prompter.shown.back().buttons, Buttons::OkCancel);
        QVERIFY(env.workspace.IsModified());
        env.prompter.answers = {Answer::Ok};
        env.main->Action("mnuFileSave")->trigger();
        QVERIFY(!env.workspace.IsModified());
        QCOMPARE(env.files.calls.size(), 1u);

        // Save As with the dialog cancelled changes nothing.
        env.main->Action("mnuFileSaveAs")->trigger();
        QCOMPARE(env.files.calls.size(), 2u);
        QCOMPARE(env.files.calls[1].preset, path);
        QCOMPARE(env.workspace.DataFileName(), path);
    }

    // Save As and the exports refuse a pipe at once, with a message naming it:
    // its open would hold the window until another program read it. (A reader
    // waits on the pipe, so that a save that opened it would not hang the test.)
    void saveAsAndExportsRefuseAPipe() {
        MainEnv env;
        const std::string fifo = env.app.file("pipe.dat").toStdString();
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        // Each command gets one queued answer naming the pipe and an Ok for any overwrite
        // question.
        for (const char* command : {"mnuFileSaveAs", "mnuFileExportCsv", "mnuFileExportPdf"}) {
            env.prompter.shown.clear();
            env.prompter.answers = {Answer::Ok};  // the exports ask before an existing file
            env.files.answers.push_back(fifo);
            env.main->RunCommand(QString::fromLatin1(command));
            QVERIFY2(!env.prompter.shown.empty(), command);
            QCOMPARE(
                env.prompter.shown.back().text,
                std::string("\"pipe.dat\" is a pipe, a device or another special file, not a regular file: "
                            "choose a regular file to save to."));
        }
        char buffer[16];
        // Nothing can be read from the pipe, so no command wrote to it.
        QVERIFY(::read(reader, buffer, sizeof buffer) <= 0);
        ::close(reader);
        // Save As never succeeded, so the data are still untitled.
        QVERIFY(env.workspace.Untitled());
    }

    void openOffersSavingThenReads() {
        MainEnv env;
        const std::string path = env.app.file("kept.dat").toStdString();
        Modify(env.workspace, "KEPT");
        env.files.answers.push_back(path);
        // Saves the "KEPT" name to disk before the data are changed again.
        env.main->RunCommand("mnuFileSaveAs");
        Modify(env.workspace, "LOST");

        // Cancel at the question: nothing opens.
        env.prompter.answers = {Answer::Cancel};
        env.main->Action("TOpenFile")->trigger();
        QCOMPARE(env.prompter.shown.back().text, kModifiedAtOpen);
        QCOMPARE(env.prompter.shown.back().buttons, Buttons::YesNoCancel);
        QCOMPARE(env.files.calls.size(), 1u);
        // Names are stored padded with spaces to six characters, so "LOST" reads back as "LOST  ".
        QCOMPARE(Channel(env.workspace, 1)->Name.str(), std::string("LOST  "));

        // No: the file is read and shown.
        env.prompter.answers = {Answer::No};
        env.files.answers.push_back(path);
        env.main->Action("mnuFileOpen")->trigger();
        QCOMPARE(env.files.calls.back().save, false);
        QCOMPARE(Channel(env.workspace, 1)->Name.str(), std::string("KEPT  "));
        QVERIFY(!env.workspace.IsModified());
        // Column 2 of the grid shows the name without its padding.
        QCOMPARE(env.main->gridView()->model()->index(0, 2).data().toString(), QStringLiteral("KEPT"));

        // A file of the wrong length is refused and the data stay.
        QFile bad(env.app.file("short.dat"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // One byte short of the 46363 a data file has, which Open refuses.
        bad.write(QByteArray(46362, '\0'));
        bad.close();
        env.files.answers.push_back(bad.fileName().toStdString());
        env.main->RunCommand("mnuFileOpen");
        QCOMPARE(env.prompter.shown.back().text, std::string("File Data Error!"));
        QCOMPARE(Channel(env.workspace, 1)->Name.str(), std::string("KEPT  "));
    }

    void newAndInitialise() {
        MainEnv env;
        Modify(env.workspace);
        // Cancel at the save question stops New.
        env.prompter.answers = {Answer::Cancel};
        env.main->Action("TNewFile")->trigger();
        // Message 9001 is the save question about modified data.
        QCOMPARE(env.prompter.shown.back().text, env.texts.MsgText("9001"));
        QVERIFY(env.workspace.IsModified());

        // No, then OK at the reset question: new data.
        env.prompter.answers = {Answer::No, Answer::Ok};
        env.main->Action("mnuFileNew")->trigger();
        QCOMPARE(env.prompter.shown.back().text, kResetQuestion);
        QVERIFY(!env.workspace.IsModified());
        QCOMPARE(env.workspace.DataFileName(), std::string("new.dat"));
        QVERIFY(env.main->windowTitle().endsWith(QStringLiteral("][File:new.dat]")));

        // Unmodified New still confirms the reset; Cancel keeps the data.
        env.prompter.shown.clear();
        env.main->RunCommand("mnuFileNew");
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{kResetQuestion});

        // Initialise asks about modified data only.
        Modify(env.workspace);
        env.prompter.shown.clear();
        env.prompter.answers = {Answer::No};
        env.main->Action("MnuSetInit")->trigger();
        // With modified data only the save question appears, and Initialise does not ask to
        // confirm a reset.
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{env.texts.MsgText("9001")});
        QVERIFY(!env.workspace.IsModified());
        // After Initialise, channel 1's name is all padding.
        QCOMPARE(Channel(env.workspace, 1)->Name.str(), std::string("      "));
        env.prompter.shown.clear();
        // The data are unmodified now, so Initialise asks nothing.
        env.main->RunCommand("MnuSetInit");
        QVERIFY(env.prompter.shown.empty());
    }

    void closeAsksAboutUnsavedData() {
        // Unmodified: closes without a question.
        {
            MainEnv env;
            env.main->show();
            QVERIFY(env.main->close());
            QVERIFY(env.prompter.shown.empty());
        }
        // Cancel keeps the window; No closes and writes nothing.
        {
            MainEnv env;
            env.main->show();
            Modify(env.workspace);
            env.prompter.answers = {Answer::Cancel};
            QVERIFY(!env.main->close());
            QVERIFY(env.main->isVisible());
            QCOMPARE(env.prompter.shown.back().text, env.texts.MsgText("9001"));
            QCOMPARE(env.prompter.shown.back().buttons, Buttons::YesNoCancel);
            QCOMPARE(env.prompter.shown.back().icon, Icon::Warning);
            // Setting.ini is written only when the window really closes, so a refused close leaves
            // none.
            QVERIFY(!QFile::exists(env.app.file("Setting.ini")));
            env.prompter.answers = {Answer::No};
            QVERIFY(env.main->close());
            QVERIFY(env.files.calls.empty());
            QVERIFY(QFile::exists(env.app.file("Setting.ini")));
        }
        // Yes with the save dialog cancelled keeps the window; Yes and a file closes.
        {
            MainEnv env;
            env.main->show();
            Modify(env.workspace);
            env.prompter.answers = {Answer::Yes};
            // Yes leads to the save dialog, which has no queued answer and is cancelled, so the
            // close is refused.
            QVERIFY(!env.main->close());
            QVERIFY(env.main->isVisible());
            const std::string path = env.app.file("closing.dat").toStdString();
            env.prompter.answers = {Answer::Yes};
            env.files.answers.push_back(path);
            // Exit goes through the same close path as close().
            env.main->Action("mnuFileExit")->trigger();
            QVERIFY(!env.main->isVisible());
            QCOMPARE(FileSize(path), 46363);
        }
        // Yes on a titled file whose overwrite question is cancelled keeps the window.
        {
            MainEnv env;
            const std::string path = env.app.file("titled.dat").toStdString();
            env.files.answers.push_back(path);
            env.main->RunCommand("mnuFileSaveAs");
            env.main->show();
            Modify(env.workspace);
            // Yes to the save question, then Cancel at the overwrite question for the titled file.
            env.prompter.answers = {Answer::Yes, Answer::Cancel};
            QVERIFY(!env.main->close());
            QVERIFY(env.workspace.IsModified());
        }
    }

    void failedCommandIsReported() {
        MainEnv env;
        // The About command is replaced by one that throws. The window catches the exception and
        // shows its what() text as a critical message.
        env.main->SetCommand("MnuHelpAbout",
                             [] { throw std::runtime_error("cannot write radio.dat: disk full"); });
        env.main->Action("MnuHelpAbout")->trigger();
        QCOMPARE(env.prompter.shown.size(), std::size_t(1));
        QCOMPARE(env.prompter.shown[0].text, std::string("cannot write radio.dat: disk full"));
        QCOMPARE(env.prompter.shown[0].icon, Icon::Critical);
        QVERIFY(!env.prompter.shown[0].title.empty());
        // The window goes on working.
        env.main->RunCommand("mnuFileNew");
        QVERIFY(env.prompter.shown.size() > 1);
    }

    // A command name the window does not know is a mistake in the code: it is
    // reported as the binding reports a control it does not know. A menu
    // entry whose command is not installed stays a quiet no-op.
    void unknownCommandNameIsReported() {
        MainEnv env;
        QStringList seen;
        // SetMissingRowHandler returns the handler it replaces. It is put back before the checks,
        // so a failed QCOMPARE cannot leave the test handler installed.
        const auto previous = Binding::SetMissingRowHandler([&seen](const QString& what) { seen << what; });
        env.main->RunCommand("mnuFileSaveAz");
        // A null command uninstalls the entry. Running it adds nothing to seen, which is why
        // exactly one report is expected.
        env.main->SetCommand("MnuHelpAbout", nullptr);
        env.main->RunCommand("MnuHelpAbout");
        Binding::SetMissingRowHandler(previous);
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].contains("\"mnuFileSaveAz\""));
    }

    void bandDialogFromTheMenu() {
        MainEnv env;
        env.main->show();
        Modify(env.workspace);
        // Other band, warning answered OK: new default data for that band.
        env.prompter.answers = {Answer::Ok};
        // A zero-delay timer fires inside the band dialog's own event loop, once the dialog is
        // modal. It selects the second band and accepts.
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<FrmModel*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->Combo1(1)->setCurrentIndex(1);
            dialog->accept();
        });
        env.main->Action("MnuModelInfo")->trigger();
        QCOMPARE(env.prompter.shown.size(), 1u);
        QCOMPARE(env.prompter.shown[0].text, std::string("Frequency data will be cleared."));
        QCOMPARE(env.prompter.shown[0].title, std::string("Warning"));
        QCOMPARE(env.workspace.data.identity.BandIndex, 1);
        QVERIFY(!env.workspace.IsModified());
        QCOMPARE(env.main->windowTitle(), QStringLiteral("ANV_ZEPHIL[ANV_ZEPHIL:") +
                                              QString::fromStdString(BandTextOf(1)) +
                                              QStringLiteral("][File:new.dat]"));
        // The first grid row shows the first frequency of band 1's default data.
        QCOMPARE(env.main->gridView()->model()->index(0, 0).data().toString(), QStringLiteral("445.50000"));
    }

    // The DTMF dialog from its tree node, the book from its menu entry; the
    // book's file name outlives the dialog. Both languages name the book file.
    void signallingDialogsFromTreeAndMenu() {
        for (int lang : {kLangEnglish, kLangChinese}) {
            MainEnv env(lang);
            env.main->show();
            QTimer::singleShot(0, this, [] {
                auto* dialog = qobject_cast<FrmDTMF*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // "5#" is stored as "5F": the # key is kept as F.
                dialog->findChild<QLineEdit*>("Text2_0")->setText("5#");
                dialog->accept();
            });
            // Node N5 of the tree opens the DTMF dialog.
            env.main->NodeClick("N5");
            QCOMPARE(CutAtNul(env.workspace.data.signalling.DTMF.Codes[0].Code.str()), std::string("5F"));

            const std::string path = env.app.file("mine.cb").toStdString();
            env.files.answers.push_back(path);
            QTimer::singleShot(0, this, [] {
                auto* dialog = qobject_cast<FrmCommuBook*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // Output writes the book to the queued path; 1792 bytes is the size of a contact
                // book file.
                dialog->CommandOutput_Click();
                dialog->reject();
            });
            env.main->Action("MnuCommBook")->trigger();
            QCOMPARE(FileSize(path), 1792);
            QCOMPARE(env.workspace.CommuBookFileName(), path);
            QCOMPARE(env.files.calls.back().preset, std::string("new.cb"));
            // The filter label follows the window's language, while the pattern stays "*.cb".
            QCOMPARE(env.files.calls.back().filter,
                     std::string(lang == kLangEnglish ? "Contact Book" : "通讯簿文件") + " (*.cb)|*.cb");
            QVERIFY(env.prompter.shown.empty());
        }
    }

    void fileDialogStartAndFilter() {
        // The suffix is taken from the pattern after the bar, and the Qt filter keeps only the
        // label before it.
        QCOMPARE(DefaultSuffix(kFilter), QStringLiteral("dat"));
        QCOMPARE(DefaultSuffix("Contact Book (*.cb)|*.cb"), QStringLiteral("cb"));
        QCOMPARE(QtNameFilter(kFilter), QStringLiteral("Data File (*.dat)"));
        QCOMPARE(QtNameFilter("数据文件 (*.dat)|*.dat"), QStringLiteral("数据文件 (*.dat)"));
        // A bare name is joined to the folder, an absolute path is kept as is, an empty name gives
        // the folder itself, and an empty folder falls back to the home folder.
        QCOMPARE(DialogStartPath("new.dat", "/data"), QStringLiteral("/data/new.dat"));
        QCOMPARE(DialogStartPath("/other/radio.dat", "/data"), QStringLiteral("/other/radio.dat"));
        QCOMPARE(DialogStartPath("", "/data"), QStringLiteral("/data"));
        QCOMPARE(DialogStartPath("new.dat", ""), QDir::home().filePath("new.dat"));
    }

    void qtFileDialogsRememberTheFolder() {
        QTemporaryDir first;
        QTemporaryDir second;
        QtFileChooser chooser;
        // The next dialog opens in the folder set here.
        chooser.SetLastFolder(first.path());
        QString seenFolder;
        QStringList seenFilters;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            seenFolder = dialog->directory().absolutePath();
            seenFilters = dialog->nameFilters();
            // The file is chosen without a suffix, and the result gets ".dat" from the filter.
            dialog->selectFile(second.path() + "/saved");
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto saved = chooser.ChooseSaveFile("new.dat", kFilter);
        QCOMPARE(seenFolder, QDir(first.path()).absolutePath());
        QCOMPARE(seenFilters, QStringList{"Data File (*.dat)"});
        QVERIFY(saved);
        QCOMPARE(QString::fromStdString(*saved), second.path() + "/saved.dat");
        // The folder of the last accepted choice becomes the start folder for the next dialog.
        QCOMPARE(chooser.LastFolder(), QDir(second.path()).absolutePath());

        // Cancelled: nothing, and the folder stays.
        QTimer::singleShot(0, this, [&] {
            // The cast is checked, so the timer does nothing when no file dialog is up.
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                seenFolder = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        // With an empty preset the open dialog starts in the remembered folder, and cancelling
        // returns nothing.
        QVERIFY(!chooser.ChooseOpenFile("", kFilter));
        QCOMPARE(seenFolder, QDir(second.path()).absolutePath());
        QCOMPARE(chooser.LastFolder(), QDir(second.path()).absolutePath());
    }
};

QTEST_MAIN(MainWindowCommandsTest)
#include "MainWindowCommandsTest.moc"
