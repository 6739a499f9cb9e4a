// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands with a scripted prompter and file chooser.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "Fixtures.h"
#include "ScriptedPrompter.h"
#include "datafile/DataFile.h"
#include "datafile/DefaultData.h"
#include "datafile/FileCommands.h"

namespace zephil {
namespace {

using test::NumberTexts;
using test::ReadBytes;
using test::ScriptedFileChooser;
using test::ScriptedPrompter;
using test::TempFolder;
using test::WriteBytes;

// The description and the pattern are separated by "|".
const std::string kFilter = "Data File (*.dat)|*.dat";

// Members are built in declaration order. io needs prompter and texts, and ws needs the folder
// path, so this order must be kept.
class FileCommandsTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScriptedPrompter prompter;
    NumberTexts texts;
    UserIo io{prompter, texts};
    ScriptedFileChooser files;
    Workspace ws{folder.str()};

    // A saved file with channel 77 added to the defaults.
    std::string OtherFile() {
        RadioData data = ws.data;
        AddChannel(data.channels, NewChannelRecord(77, "438"));
        Bytes b = EmptyDataFileBuffer();
        TakeSnapshot(data, b);
        WriteBytes(folder.Path("other.dat"), b);
        return folder.Path("other.dat");
    }
    // TOT 6 differs from the default 0, so the workspace counts as modified.
    void Modify() { ws.data.signalling.Option.TOT = 6; }
};

// Untitled data makes Save go through the save dialog preset with "new.dat". The dialog's answer
// counts as confirmation, so no overwrite question follows.
TEST_F(FileCommandsTest, SaveOfUntitledDataOpensSaveAsWithNewDat) {
    Modify();
    files.answers.push_back(folder.Path("mine.dat"));
    const CommandOutcome r = CommandSave(ws, io, files);
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.redraw);  // the title names the file now
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_TRUE(files.calls[0].save);
    EXPECT_EQ(files.calls[0].preset, "new.dat");
    EXPECT_EQ(files.calls[0].filter, kFilter);
    EXPECT_TRUE(prompter.shown.empty());  // no overwrite question after the dialog
    EXPECT_EQ(ws.DataFileName(), folder.Path("mine.dat"));
    EXPECT_FALSE(ws.Untitled());
    EXPECT_FALSE(ws.IsModified());
    // The written bytes equal FileBuffer, the baseline that IsModified compares against.
    EXPECT_EQ(ReadBytes(folder.Path("mine.dat")), ws.FileBuffer());
}

TEST_F(FileCommandsTest, SaveAsksBeforeOverwriting) {
    files.answers.push_back(folder.Path("mine.dat"));
    // Save As gives the workspace a file name, so the next Save is a titled save.
    ASSERT_TRUE(CommandSaveAs(ws, io, files).done);
    Modify();

    prompter.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(CommandSave(ws, io, files).done);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The message text must match exactly, missing space included.
    EXPECT_EQ(prompter.shown[0].text, "\"mine.dat\"file will be Overwrite,Continue?");
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Question);
    EXPECT_TRUE(ws.IsModified());
    EXPECT_EQ(ReadBytes(folder.Path("mine.dat")), ws.FileBuffer());  // not written

    prompter.answers.push_back(Answer::Ok);
    const CommandOutcome r = CommandSave(ws, io, files);
    EXPECT_TRUE(r.done);
    EXPECT_FALSE(r.redraw);
    EXPECT_FALSE(ws.IsModified());
    // The only dialog call is from the first Save As; a titled save asks just the overwrite
    // question.
    EXPECT_EQ(files.calls.size(), 1u);  // no dialog for a titled save
    RadioData back;
    ASSERT_TRUE(ApplySnapshot(ReadBytes(folder.Path("mine.dat")), back));
    EXPECT_EQ(back.signalling.Option.TOT, 6);
}

TEST_F(FileCommandsTest, SaveAsPresetsTheCurrentNameAndCancelChangesNothing) {
    const std::string path = OtherFile();
    files.answers.push_back(path);
    ASSERT_TRUE(CommandOpen(ws, io, files).done);
    files.calls.clear();
    const Bytes before = ReadBytes(path);
    // No answer is queued, so the dialog is cancelled; the name and the file stay as they were.
    EXPECT_FALSE(CommandSaveAs(ws, io, files).done);
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(files.calls[0].preset, path);
    EXPECT_EQ(ws.DataFileName(), path);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(FileCommandsTest, OpenOfUnchangedDataAsksNothing) {
    const std::string path = OtherFile();
    files.answers.push_back(path);
    const CommandOutcome r = CommandOpen(ws, io, files);
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.redraw);
    EXPECT_TRUE(prompter.shown.empty());
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_FALSE(files.calls[0].save);
    EXPECT_EQ(files.calls[0].filter, kFilter);
    EXPECT_EQ(ws.DataFileName(), path);
    EXPECT_TRUE(ChannelExists(ws.data.channels, 77));
    EXPECT_FALSE(ws.IsModified());
}

// Cancel at the save question ends Open before its dialog, keeping data, title and modified flag.
TEST_F(FileCommandsTest, OpenCancelledAtTheSaveQuestionChangesNothing) {
    const std::string path = OtherFile();
    Modify();
    const RadioData before = ws.data;
    prompter.answers.push_back(Answer::Cancel);
    files.answers.push_back(path);
    const CommandOutcome r = CommandOpen(ws, io, files);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.redraw);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "File has been modify,save it now?");
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
    EXPECT_TRUE(files.calls.empty());
    EXPECT_EQ(ws.data, before);
    EXPECT_EQ(ws.DataFileName(), "new.dat");
    EXPECT_TRUE(ws.IsModified());
}

// No discards the change; the opened file carries the default TOT 0.
TEST_F(FileCommandsTest, OpenAnsweredNoDropsTheChanges) {
    const std::string path = OtherFile();
    Modify();
    prompter.answers.push_back(Answer::No);
    files.answers.push_back(path);
    EXPECT_TRUE(CommandOpen(ws, io, files).done);
    EXPECT_EQ(ws.data.signalling.Option.TOT, 0);
    EXPECT_EQ(ws.DataFileName(), path);
}

// Yes runs Save As, because the data is untitled, and takes the first chooser answer. The open
// dialog then presets the path just saved.
TEST_F(FileCommandsTest, OpenAnsweredYesSavesFirst) {
    const std::string path = OtherFile();
    Modify();
    prompter.answers.push_back(Answer::Yes);
    files.answers.push_back(folder.Path("saved.dat"));  // Save As of the untitled data
    files.answers.push_back(path);                      // then the open dialog
    EXPECT_TRUE(CommandOpen(ws, io, files).done);
    ASSERT_EQ(files.calls.size(), 2u);
    EXPECT_TRUE(files.calls[0].save);
    EXPECT_FALSE(files.calls[1].save);
    EXPECT_EQ(files.calls[1].preset, folder.Path("saved.dat"));
    RadioData saved;
    ASSERT_TRUE(ApplySnapshot(ReadBytes(folder.Path("saved.dat")), saved));
    EXPECT_EQ(saved.signalling.Option.TOT, 6);
    EXPECT_EQ(ws.DataFileName(), path);
}

TEST_F(FileCommandsTest, OpenStopsWhenTheOfferedSaveDidNotHappen) {
    OtherFile();
    Modify();
    const RadioData before = ws.data;
    prompter.answers.push_back(Answer::Yes);
    // A cancelled save dialog stops Open before its own dialog.
    files.answers.push_back(std::nullopt);  // save dialog cancelled
    EXPECT_FALSE(CommandOpen(ws, io, files).done);
    EXPECT_EQ(files.calls.size(), 1u);  // the open dialog never came
    EXPECT_EQ(ws.data, before);

    // A save that fails stops it as well.
    prompter.shown.clear();
    prompter.answers.push_back(Answer::Yes);
    // The missing folder makes the write fail. The error follows the save question, and the data
    // stays modified.
    files.answers.push_back(folder.Path("no/such/folder.dat"));
    EXPECT_FALSE(CommandOpen(ws, io, files).done);
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"File has been modify,save it now?", "file error."}));
    EXPECT_EQ(ws.data, before);
    EXPECT_TRUE(ws.IsModified());
}

TEST_F(FileCommandsTest, OpenDialogCancelledOrFileRefusedChangesNothing) {
    Modify();
    const RadioData before = ws.data;
    // No skips saving; the open dialog then has no answer queued and is cancelled.
    prompter.answers.push_back(Answer::No);
    EXPECT_FALSE(CommandOpen(ws, io, files).done);
    EXPECT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(ws.data, before);

    // 100 bytes fails the length check, so the open reports a data error and keeps the old name.
    WriteBytes(folder.Path("short.dat"), Bytes(100, 0));
    prompter.shown.clear();
    prompter.answers.push_back(Answer::No);
    files.answers.push_back(folder.Path("short.dat"));
    const CommandOutcome r = CommandOpen(ws, io, files);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.redraw);
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"File has been modify,save it now?", "File Data Error!"}));
    EXPECT_EQ(ws.DataFileName(), "new.dat");
    EXPECT_EQ(ws.data, before);
}

TEST_F(FileCommandsTest, NewAsksToSaveThenToReset) {
    Modify();
    AddChannel(ws.data.channels, NewChannelRecord(50, "145"));
    // No skips saving, then Cancel at the reset question keeps channel 50.
    prompter.answers = {Answer::No, Answer::Cancel};
    EXPECT_FALSE(CommandNew(ws, io, files).done);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "msg 9001");
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
    EXPECT_EQ(prompter.shown[1].text, "All data will be reset.");
    EXPECT_EQ(prompter.shown[1].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompter.shown[1].icon, Icon::Warning);
    EXPECT_TRUE(ChannelExists(ws.data.channels, 50));

    prompter.shown.clear();
    // Ok resets to untitled defaults: channel 50 is gone, TOT is back to 0 and nothing is
    // modified.
    prompter.answers = {Answer::No, Answer::Ok};
    const CommandOutcome r = CommandNew(ws, io, files);
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.redraw);
    EXPECT_FALSE(ChannelExists(ws.data.channels, 50));
    EXPECT_EQ(ws.data.signalling.Option.TOT, 0);
    EXPECT_FALSE(ws.IsModified());
    EXPECT_TRUE(ws.Untitled());

    // Unchanged data: only the reset question.
    prompter.shown.clear();
    // Unchanged data skips the save question.
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(CommandNew(ws, io, files).done);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"All data will be reset."});
}

TEST_F(FileCommandsTest, NewAfterAnOpenedFileIsUntitledAgain) {
    files.answers.push_back(OtherFile());
    ASSERT_TRUE(CommandOpen(ws, io, files).done);
    prompter.answers = {Answer::Ok};
    ASSERT_TRUE(CommandNew(ws, io, files).done);
    EXPECT_EQ(ws.DataFileName(), "new.dat");
    EXPECT_TRUE(ws.Untitled());
    EXPECT_FALSE(ChannelExists(ws.data.channels, 77));
}

// Initialise on unchanged data asks nothing. On modified data it asks only the save question, and
// InitInProgress is cleared either way.
TEST_F(FileCommandsTest, InitialiseSkipsOnlyTheResetQuestion) {
    EXPECT_TRUE(CommandInitialise(ws, io, files).done);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(ws.InitInProgress);

    Modify();
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(CommandInitialise(ws, io, files).done);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"msg 9001"});
    EXPECT_EQ(ws.data.signalling.Option.TOT, 6);
    EXPECT_FALSE(ws.InitInProgress);
}

TEST_F(FileCommandsTest, ChineseFilter) {
    // The filter text comes from the texts object, so another language gives another description.
    NumberTexts chinese(2);
    EXPECT_EQ(DataFileFilter(chinese), "数据文件 (*.dat)|*.dat");
}

// A file-size limit (ulimit -f) fails the save as a full disk would, and the
// message says which limit it was; the program is not ended by SIGXFSZ.
TEST_F(FileCommandsTest, SaveAsPastTheFileSizeLimitSaysSo) {
    // setrlimit runs only in the forked child, and the child reports through its exit status.
    // _exit skips the test framework's teardown there.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // 1000 bytes is far below the 46363-byte file.
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        files.answers.push_back(folder.Path("limited.dat"));
        const bool saved = CommandSaveAs(ws, io, files).done;
        ::_exit(!saved && prompter.shown.size() == 1 && prompter.shown[0].text == "file error.\ntext 7553"
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // A failed save leaves no partial file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("limited.dat")));
}

// A save into a pipe would hold the window until another program reads it:
// Save As refuses a pipe, a link to one and a device with a message naming
// it, and writes nothing there. (A reader waits on the pipe so that a save
// that opened it would not hang the test.)
TEST_F(FileCommandsTest, SaveAsRefusesAPipeOrADevice) {
    const std::string fifo = folder.Path("pipe.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the read end open without waiting for a writer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::filesystem::create_symlink(fifo, folder.Path("link.dat"));
    // The pipe, the link to it and a device all get the same message, and the workspace stays
    // untitled.
    for (const std::string& path : {fifo, folder.Path("link.dat"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        prompter.shown.clear();
        files.answers.push_back(path);
        EXPECT_FALSE(CommandSaveAs(ws, io, files).done);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, "text 7550");
        EXPECT_TRUE(ws.Untitled());
    }
    char buffer[16];
    // read returns 0 or -1 when the pipe holds no data.
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);  // nothing went into the pipe
    ::close(reader);
    // A regular file through a link is saved as ever.
    std::filesystem::create_symlink(folder.Path("real.dat"), folder.Path("to-real.dat"));
    files.answers.push_back(folder.Path("to-real.dat"));
    EXPECT_TRUE(CommandSaveAs(ws, io, files).done);
    EXPECT_EQ(ReadBytes(folder.Path("real.dat")), ws.FileBuffer());
}

}  // namespace
}  // namespace zephil
