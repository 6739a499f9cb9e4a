// SPDX-License-Identifier: GPL-3.0-or-later
// The working data's side of an exchange, shared by the window program and
// the command line: the save question before a read and the identity rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "ScriptedPrompter.h"
#include "datafile/DataFile.h"
#include "link/WorkspaceLinkHost.h"

namespace zephil::test {
namespace {

// Test double for WorkspaceLinkHost that answers the save dialog with a preset path, counts each
// DataChanged call in redraws and records the operation of each identity refusal, so the tests can
// check what the host asked for and reported.
struct Host : WorkspaceLinkHost {
    Host(Workspace& ws, UserIo io) : WorkspaceLinkHost(ws, io) {}
    // The open dialog always reports a cancel; the save dialog returns path, and an empty path
    // stands for the user cancelling the save dialog.
    struct Chooser : FileChooser {
        std::optional<std::string> path;
        std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override {
            return {};
        }
        std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override {
            return path;
        }
    } files;
    // Bumped by each DataChanged call; the save test expects at least one after a successful save.
    int redraws = 0;
    // One entry per IdentityRefusedBy call, so the band test can check that a refused identity is
    // reported exactly once.
    std::vector<LinkOperation> refusals;
    void EmbeddedReadSucceeded(const CommImage&) override {}
    FileChooser& Files() override { return files; }
    void DataChanged() override { ++redraws; }
    void IdentityRefusedBy(const RadioIdentity&, LinkOperation op) override { refusals.push_back(op); }
};

class WorkspaceLinkHostTest : public ::testing::Test {
protected:
    // One folder per test and process: the tests run side by side.
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                   ("zephil_link_host_" + std::to_string(::getpid()) + "_" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Members are initialised in declaration order: folder comes before ws, which takes its path,
    // and the prompter and texts come before host, which takes them, so this order must be kept.
    ScriptedPrompter prompter;
    NumberTexts texts;
    Workspace ws{folder.string()};
    Host host{ws, UserIo{prompter, texts}};

    // Removing first clears what an earlier run of the same test and process id may have left
    // behind.
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

// Each row gives whether the data was edited, the prompter's scripted answer, the file picked in
// the save dialog, and the expected outcome: whether the read may go on and whether a file was
// written.
TEST_F(WorkspaceLinkHostTest, SaveQuestionBeforeARead) {
    struct Case {
        const char* name;
        bool modified;
        std::optional<Answer> answer;     // nothing: no question expected
        std::optional<std::string> file;  // chosen in the save dialog
        bool goOn;
        bool saved;
    };
    const Case cases[] = {
        {"unchanged data", false, std::nullopt, std::nullopt, true, false},
        {"cancel", true, Answer::Cancel, std::nullopt, false, false},
        {"no", true, Answer::No, std::nullopt, true, false},
        {"yes, save dialog cancelled", true, Answer::Yes, std::nullopt, false, false},
        {"yes, saved", true, Answer::Yes, "kept.dat", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh data per row, so each case starts unmodified, with no question shown and no
        // redraws counted.
        ws.NewData();
        prompter.shown.clear();
        host.redraws = 0;
        // Any edit works here; changing TOT is just one way to make the workspace report itself
        // modified.
        if (c.modified) ws.data.signalling.Option.TOT = 6;
        if (c.answer) prompter.answers = {*c.answer};
        // The chosen name is placed inside the test folder; with no file the chooser reports a
        // cancelled save dialog.
        host.files.path = c.file ? std::optional<std::string>((folder / *c.file).string()) : std::nullopt;

        // Only "cancel" and a cancelled save dialog should stop the read; unchanged data, "no" and
        // a successful save let it go on.
        EXPECT_EQ(host.OfferSave(), c.goOn);
        if (c.answer) {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text, "msg 9001");
            EXPECT_EQ(prompter.shown[0].buttons, Buttons::YesNoCancel);
            EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
        } else {
            EXPECT_TRUE(prompter.shown.empty());
        }
        EXPECT_TRUE(prompter.misfits.empty());
        // The c.file test comes first, so file_size is only called when a file was chosen, which
        // is only in the saved row, where the file exists. A full save is recognised by the file
        // having exactly kDataFileSize bytes.
        EXPECT_EQ(c.saved, c.file && std::filesystem::file_size(folder / *c.file) == kDataFileSize);
        // Answering "no" leaves the data marked modified; only a save clears the mark.
        EXPECT_EQ(ws.IsModified(), c.modified && !c.saved);
        if (c.saved) {
            EXPECT_GE(host.redraws, 1) << "the title names the saved file";
        }
    }
}

// The accepted band depends on the operation: Read takes 2 but not 3, EmbeddedRead takes any band
// including 0xFF, and Write takes 0 but not 1.
TEST_F(WorkspaceLinkHostTest, BandRuleFollowsTheOperation) {
    struct Case {
        LinkOperation op;
        int band;
        bool accepted;
    };
    const Case cases[] = {
        {LinkOperation::Read, 2, true},         {LinkOperation::Read, 3, false},
        {LinkOperation::EmbeddedRead, 3, true}, {LinkOperation::EmbeddedRead, 0xFF, true},
        {LinkOperation::Write, 1, false},       {LinkOperation::Write, 0, true},
    };
    for (const Case& c : cases) {
        host.refusals.clear();
        RadioIdentityReply reply;
        reply.ModelName = "ZEPHILP";
        reply.ModelVersion = "V100";
        reply.RadioBandIndex = c.band;
        EXPECT_EQ(host.CheckIdentity(reply, c.op), c.accepted)
            << static_cast<int>(c.op) << " band " << c.band;
        // IdentityRefused reports the outcome of the last check, and the refusal callback fires
        // only on a refusal.
        EXPECT_EQ(host.IdentityRefused(), !c.accepted);
        EXPECT_EQ(host.refusals.size(), c.accepted ? 0u : 1u);
        // The reply's band is kept as the radio's identity whether or not the check accepted it.
        EXPECT_EQ(host.Radio().RadioBandIndex, c.band);
    }
}

}  // namespace
}  // namespace zephil::test
