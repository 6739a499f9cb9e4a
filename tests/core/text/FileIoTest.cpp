// SPDX-License-Identifier: GPL-3.0-or-later
// Safe file writing: links followed, the real target replaced or rewritten in
// place, its mode kept, no temporary file left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "TempFolder.h"
#include "text/FileIo.h"

namespace fs = std::filesystem;
using zephil::ReadWholeFile;
using zephil::WriteFileAtomic;
using zephil::test::TempFolder;

namespace {

int Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Files of the folder tree that none of the cases made.
int Leftovers(const std::string& folder) {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        n += e.path().filename().string().find(".tmp") != std::string::npos;
    return n;
}

}  // namespace

TEST(FileIo, WriteReachesTheRealFileAndKeepsWhatItIs) {
    struct Case {
        const char* name;
        // Prepares the folder; returns the path written to.
        std::function<std::string(TempFolder&)> setUp;
        // The file that must hold the new content afterwards.
        const char* target;
        std::function<void(TempFolder&)> check;
    };
    const Case cases[] = {
        {"new file", [](TempFolder& d) { return d.Path("new.dat"); }, "new.dat", nullptr},
        {"link to a file in another folder",
         [](TempFolder& d) {
             d.Write("shared/radio.dat", "old");
             fs::create_symlink("shared/radio.dat", d.Path("link.dat"));
             return d.Path("link.dat");
         },
         "shared/radio.dat", [](TempFolder& d) { EXPECT_TRUE(fs::is_symlink(d.Path("link.dat"))); }},
        {"chain of links",
         [](TempFolder& d) {
             d.Write("a/real.dat", "old");
             fs::create_symlink("a/real.dat", d.Path("one"));
             fs::create_symlink(d.Path("one"), d.Path("two"));
             return d.Path("two");
         },
         "a/real.dat",
         [](TempFolder& d) { EXPECT_TRUE(fs::is_symlink(d.Path("one")) && fs::is_symlink(d.Path("two"))); }},
        {"dangling link creates its target",
         [](TempFolder& d) {
             fs::create_directories(d.Path("b"));
             fs::create_symlink("b/missing.dat", d.Path("dangling"));
             return d.Path("dangling");
         },
         "b/missing.dat", [](TempFolder& d) { EXPECT_TRUE(fs::is_symlink(d.Path("dangling"))); }},
        {"second hard link stays one file",
         [](TempFolder& d) {
             d.Write("first.dat", "old");
             fs::create_hard_link(d.Path("first.dat"), d.Path("second.dat"));
             return d.Path("first.dat");
         },
         "second.dat", [](TempFolder& d) { EXPECT_EQ(fs::hard_link_count(d.Path("first.dat")), 2u); }},
        {"private file stays private",
         [](TempFolder& d) {
             d.Write("private.dat", "old");
             fs::permissions(d.Path("private.dat"), fs::perms(0600));
             return d.Path("private.dat");
         },
         "private.dat", [](TempFolder& d) { EXPECT_EQ(Mode(d.Path("private.dat")), 0600); }},
        {"group-readable file keeps its mode",
         [](TempFolder& d) {
             d.Write("shared.dat", "old");
             fs::permissions(d.Path("shared.dat"), fs::perms(0640));
             return d.Path("shared.dat");
         },
         "shared.dat", [](TempFolder& d) { EXPECT_EQ(Mode(d.Path("shared.dat")), 0640); }},
        {"name of 255 bytes", [](TempFolder& d) { return d.Path(std::string(251, 'n') + ".dat"); }, nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = c.setUp(dir);
        ASSERT_TRUE(WriteFileAtomic(path, "new contents")) << std::strerror(errno);
        EXPECT_EQ(ReadWholeFile(c.target ? dir.Path(c.target) : path).value_or("<missing>"), "new contents");
        EXPECT_EQ(Leftovers(dir.str()), 0);
        if (c.check) c.check(dir);
    }
}

TEST(FileIo, WritableFileInAFolderThatTakesNoNewFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "run as root: the superuser writes into a read-only folder, so the refusal this "
                        "test looks for cannot happen; run the tests as a normal user";
    TempFolder dir;
    dir.Write("locked/radio.dat", "old");
    fs::permissions(dir.Path("locked"), fs::perms(0555));
    EXPECT_TRUE(WriteFileAtomic(dir.Path("locked/radio.dat"), "new, longer contents"));
    EXPECT_TRUE(WriteFileAtomic(dir.Path("locked/radio.dat"), "short"));
    EXPECT_EQ(dir.Read("locked/radio.dat"), "short");
    EXPECT_FALSE(WriteFileAtomic(dir.Path("locked/other.dat"), "x"));
    fs::permissions(dir.Path("locked"), fs::perms(0755));
}

TEST(FileIo, RefusalsLeaveTheFileAsItWas) {
    TempFolder dir;
    dir.Write("folder/inside.txt", "x");
    errno = 0;
    EXPECT_FALSE(WriteFileAtomic(dir.Path("folder"), "data"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(WriteFileAtomic(dir.Path("no/such/folder/file.dat"), "data"));
    EXPECT_FALSE(dir.Exists("no"));
    if (::geteuid() != 0) {
        dir.Write("readonly.dat", "old");
        fs::permissions(dir.Path("readonly.dat"), fs::perms(0444));
        EXPECT_FALSE(WriteFileAtomic(dir.Path("readonly.dat"), "new"));
        EXPECT_EQ(dir.Read("readonly.dat"), "old");
    }
}

namespace {

// What the child of a save test does at one step of the save: lower its file
// size limit (a full disk as far as the save can tell) or get a signal.
struct StepAction {
    const char* step = nullptr;
    rlim_t sizeLimit = RLIM_INFINITY;
    int signal = 0;
};
StepAction gAction;

void ActAtStep(const char* step) {
    if (!gAction.step || std::strcmp(step, gAction.step) != 0) return;
    if (gAction.sizeLimit != RLIM_INFINITY) {
        const rlimit limit{gAction.sizeLimit, gAction.sizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (gAction.signal) ::raise(gAction.signal);
}

// Saves files in a child process; the child's wait status. The child exits 0
// when the save succeeded, 10 + errno when it failed. SIGXFSZ keeps its
// default: the save itself must not let a file-size limit end the program.
// backupLeft gets the backup copy the save says it left.
int SaveAllInChild(const std::vector<zephil::FileToSave>& files, StepAction action,
                   rlim_t sizeLimit = RLIM_INFINITY, std::string* backupLeft = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (sizeLimit != RLIM_INFINITY) {
            const rlimit limit{sizeLimit, sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        gAction = action;
        zephil::SetSaveStepHookForTest(ActAtStep);
        const zephil::SaveResult result = zephil::SaveFiles(files);
        if (::write(fds[1], result.backupLeft.data(), result.backupLeft.size()) < 0) ::_exit(99);
        ::_exit(result.ok ? 0 : 10 + result.error);
    }
    ::close(fds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (backupLeft) *backupLeft = said;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

int SaveInChild(const std::string& path, const std::string& data, StepAction action,
                rlim_t sizeLimit = RLIM_INFINITY, std::string* backupLeft = nullptr) {
    return SaveAllInChild({{path, data}}, action, sizeLimit, backupLeft);
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A file with a second name is rewritten in place; whatever stops that
// rewrite, the file ends whole: new, or old with nothing left beside it.
TEST(FileIo, AnInPlaceSaveThatFailsLeavesTheOldFile) {
    const std::string old(10000, 'o');
    const std::string fresh(100000, 'n');
    struct Case {
        const char* name;
        rlim_t limitAtStart;
        StepAction action;
    };
    const Case cases[] = {
        // The space for the new content cannot be had: nothing is written.
        {"full before the save", 50000, {}},
        // The disk fills while the new content is written: the old goes back.
        {"full during the rewrite", RLIM_INFINITY, {"backed-up", 50000, 0}},
        {"full after the reservation", RLIM_INFINITY, {"reserved", 20000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.Write("radio.dat", old);
        fs::create_hard_link(dir.Path("radio.dat"), dir.Path("second.dat"));
        const int status = SaveInChild(dir.Path("radio.dat"), fresh, c.action, c.limitAtStart);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 10 + EFBIG);
        EXPECT_EQ(dir.Read("radio.dat"), old);
        EXPECT_EQ(dir.Read("second.dat"), old);
        EXPECT_EQ(FolderNames(dir.str()), (std::vector<std::string>{"radio.dat", "second.dat"}));
    }
}

TEST(FileIo, AnInPlaceSaveEndedMidwayLeavesTheOldContentBesideIt) {
    const std::string old(10000, 'o');
    const std::string fresh(4000, 'n');
    {
        SCOPED_TRACE("killed between the write and the truncation");
        TempFolder dir;
        dir.Write("radio.dat", old);
        fs::create_hard_link(dir.Path("radio.dat"), dir.Path("second.dat"));
        const int status = SaveInChild(dir.Path("radio.dat"), fresh, {"rewritten", RLIM_INFINITY, SIGKILL});
        ASSERT_TRUE(WIFSIGNALED(status));
        // Nothing can run after SIGKILL: the backup copy holds the old file.
        EXPECT_EQ(dir.Read(".radio.dat~"), old);
    }
    {
        SCOPED_TRACE("even the old content cannot be written back");
        TempFolder dir;
        dir.Write("radio.dat", old);
        fs::create_hard_link(dir.Path("radio.dat"), dir.Path("second.dat"));
        std::string left;
        const int status = SaveInChild(dir.Path("radio.dat"), std::string(20000, 'n'), {"backed-up", 2000, 0},
                                       RLIM_INFINITY, &left);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 10 + EFBIG);
        EXPECT_EQ(dir.Read(".radio.dat~"), old);
        // The message of the failure can name it.
        EXPECT_EQ(left, dir.Path(".radio.dat~"));
    }
    {
        SCOPED_TRACE("a backup of an earlier save is replaced, then goes with the save");
        TempFolder dir;
        dir.Write("radio.dat", old);
        dir.Write(".radio.dat~", "older");
        fs::create_hard_link(dir.Path("radio.dat"), dir.Path("second.dat"));
        EXPECT_TRUE(WriteFileAtomic(dir.Path("radio.dat"), fresh));
        EXPECT_EQ(dir.Read("second.dat"), fresh);
        EXPECT_EQ(FolderNames(dir.str()), (std::vector<std::string>{"radio.dat", "second.dat"}));
    }
}

// Ctrl-C, SIGTERM or a closed terminal in the middle of a save: the program
// ends as the signal says, leaving the old file and nothing else.
TEST(FileIo, ASignalDuringASaveLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        bool secondLink;  // rewritten in place instead of replaced
        const char* step;
        int signal;
    };
    const Case cases[] = {
        {"Ctrl-C before the replacement", false, "temp-written", SIGINT},
        {"SIGTERM before the replacement", false, "temp-written", SIGTERM},
        {"SIGHUP during an in-place rewrite", true, "rewritten", SIGHUP},
        {"SIGTERM during an in-place rewrite", true, "rewritten", SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.Write("radio.dat", "old contents, longer than the new");
        if (c.secondLink) fs::create_hard_link(dir.Path("radio.dat"), dir.Path("second.dat"));
        const int status = SaveInChild(dir.Path("radio.dat"), "new", {c.step, RLIM_INFINITY, c.signal});
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_EQ(dir.Read("radio.dat"), "old contents, longer than the new");
        EXPECT_EQ(FolderNames(dir.str()).size(), c.secondLink ? 2u : 1u);
    }
}

TEST(FileIo, ReadFileStartReadsNoMoreThanAsked) {
    TempFolder dir;
    dir.Write("big.ini", "MARKER" + std::string(1000, 'x'));
    dir.Write("small.ini", "abc");
    EXPECT_EQ(zephil::ReadFileStart(dir.Path("big.ini"), 6).value_or("<none>"), "MARKER");
    EXPECT_EQ(zephil::ReadFileStart(dir.Path("small.ini"), 128).value_or("<none>"), "abc");
    EXPECT_FALSE(zephil::ReadFileStart(dir.Path("missing.ini"), 128));
    EXPECT_FALSE(zephil::ReadFileStart(dir.str(), 128));
}

// A log gets its header once, is never anything but a regular file, and a row
// the disk took only a part of is taken back whole.
TEST(FileIo, LogRowsAreAppendedWholeOrNotAtAll) {
    TempFolder folder;
    const std::string log = folder.Path("log.csv");
    EXPECT_EQ(zephil::CheckLogFile(log), "");
    EXPECT_EQ(zephil::AppendLogRows(log, "h\r\n", "a\r\n"), "");
    EXPECT_EQ(zephil::AppendLogRows(log, "h\r\n", "b\r\n"), "");
    EXPECT_EQ(ReadWholeFile(log).value_or(""), "h\r\na\r\nb\r\n");

    // A FIFO without a reader would hold the program: it is refused at once.
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(zephil::CheckLogFile(fifo), "");
    EXPECT_NE(zephil::AppendLogRows(fifo, "h\r\n", "a\r\n").find("fifo"), std::string::npos);
    EXPECT_NE(zephil::AppendLogRows(folder.str(), "h\r\n", "a\r\n"), "");
    EXPECT_NE(zephil::CheckLogFile(folder.Path("no/such/log.csv")), "");

    // The file-size limit reached after 4 more bytes: the row is not left
    // cut, and the message names the limit (SIGXFSZ does not end the program).
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlim_t size = ReadWholeFile(log)->size() + 4;
        const rlimit limit{size, size};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string error = zephil::AppendLogRows(log, "h\r\n", "a long row\r\n");
        ::_exit(error.find("file-size limit") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadWholeFile(log).value_or(""), "h\r\na\r\nb\r\n");
}

// A file-size limit (ulimit -f) is a failure like a full disk: the program is
// not ended by SIGXFSZ, the old file stays, and the reason names the limit.
TEST(FileIo, AFileSizeLimitFailsTheSaveAndSaysSo) {
    struct Case {
        const char* name;
        bool secondLink;  // rewritten in place instead of replaced
        rlim_t limitAtStart;
        StepAction action;
    };
    const Case cases[] = {
        {"a replacement past the limit", false, 5000, {}},
        {"a rewrite in place reaching the limit", true, RLIM_INFINITY, {"backed-up", 50000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.Write("radio.dat", std::string(1000, 'o'));
        if (c.secondLink) fs::create_hard_link(dir.Path("radio.dat"), dir.Path("second.dat"));
        const int status =
            SaveInChild(dir.Path("radio.dat"), std::string(100000, 'n'), c.action, c.limitAtStart);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 10 + EFBIG);
        EXPECT_EQ(dir.Read("radio.dat"), std::string(1000, 'o'));
        EXPECT_EQ(FolderNames(dir.str()).size(), c.secondLink ? 2u : 1u);
    }
    EXPECT_NE(zephil::SaveErrorText(EFBIG).find("file-size limit"), std::string::npos);
    EXPECT_EQ(zephil::SaveErrorText(EFBIG).find("disk"), std::string::npos);
}

// A save of several files (a data file and its image) makes all of them new
// or none: a failure or a signal after the first is replaced puts it back.
TEST(FileIo, ASaveOfSeveralFilesMakesAllNewOrNone) {
    struct Case {
        const char* name;
        bool firstExists;
        std::function<std::string(TempFolder&)> second;  // prepares the second target
        StepAction action;
        bool signalled;
    };
    const auto inMissingFolder = [](TempFolder& d) { return d.Path("no/such/folder/radio.bin"); };
    const auto oldFile = [](TempFolder& d) {
        d.Write("radio.bin", "old image");
        return d.Path("radio.bin");
    };
    const auto oldFileWithSecondName = [](TempFolder& d) {
        d.Write("radio.bin", "old image");
        fs::create_hard_link(d.Path("radio.bin"), d.Path("image-link.bin"));
        return d.Path("radio.bin");
    };
    const Case cases[] = {
        {"second output cannot be made, first is new", false, inMissingFolder, {}, false},
        {"second output cannot be made, first exists", true, inMissingFolder, {}, false},
        {"Ctrl-C between the two replacements", true, oldFile, {"replaced", RLIM_INFINITY, SIGINT}, true},
        {"SIGHUP between the two, first is new", false, oldFile, {"replaced", RLIM_INFINITY, SIGHUP}, true},
        {"second rewritten in place fails after the first is replaced",
         true,
         oldFileWithSecondName,
         {"rewritten", RLIM_INFINITY, SIGTERM},
         true},
        {"second rewritten in place hits the size limit",
         true,
         oldFileWithSecondName,
         {"backed-up", 1000, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        if (c.firstExists) dir.Write("radio.dat", "old data");
        const std::string second = c.second(dir);
        const std::vector<std::string> before = FolderNames(dir.str());
        const std::string big(20000, 'i');
        const int status = SaveAllInChild({{dir.Path("radio.dat"), "new data"}, {second, big}}, c.action);
        if (c.signalled) {
            ASSERT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_NE(WEXITSTATUS(status), 0);
        }
        EXPECT_EQ(dir.Read("radio.dat"), c.firstExists ? "old data" : "<missing>");
        if (dir.Exists("radio.bin")) {
            EXPECT_EQ(dir.Read("radio.bin"), "old image");
        }
        EXPECT_EQ(FolderNames(dir.str()), before);
    }
    {
        SCOPED_TRACE("both written");
        TempFolder dir;
        dir.Write("radio.dat", "old data");
        dir.Write("radio.bin", "old image");
        const zephil::SaveResult r =
            zephil::SaveFiles({{dir.Path("radio.dat"), "new data"}, {dir.Path("radio.bin"), "new image"}});
        EXPECT_TRUE(r.ok) << std::strerror(r.error);
        EXPECT_EQ(dir.Read("radio.dat"), "new data");
        EXPECT_EQ(dir.Read("radio.bin"), "new image");
        EXPECT_EQ(FolderNames(dir.str()), (std::vector<std::string>{"radio.bin", "radio.dat"}));
    }
}

// The backup copy beside a file rewritten in place is always ".NAME~"; it is
// left only when the old content cannot go back (the result names it) or the
// program is killed outright. A signal while it is made leaves none.
TEST(FileIo, ABackupCopyIsLeftOnlyWhenTheOldContentCannotGoBack) {
    const std::string old(50000, 'o');
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder dir;
        dir.Write("radio.dat", old);
        fs::create_hard_link(dir.Path("radio.dat"), dir.Path("second.dat"));
        const int status =
            SaveInChild(dir.Path("radio.dat"), "new", {"backup-started", RLIM_INFINITY, signal});
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(dir.Read("radio.dat"), old);
        EXPECT_EQ(FolderNames(dir.str()), (std::vector<std::string>{"radio.dat", "second.dat"}));
    }
}

// A file rewritten in place shorter than it was: what the truncation cut off
// comes back from the backup copy, or, where none can be made (here: a name
// too long for the "~"), from memory, up to a limit past which the rewrite is
// refused before anything changes.
TEST(FileIo, AnInPlaceRewriteKeepsOnlyWhatItNeedsInMemory) {
    std::string old;
    for (int i = 0; i < 30000; ++i) old += static_cast<char>('a' + i % 26);
    const std::string longName = std::string(250, 'n') + ".dat";  // 254 bytes: no room for ".NAME~"
    for (const std::string& name : {std::string("radio.dat"), longName}) {
        SCOPED_TRACE(name.size());
        TempFolder dir;
        dir.Write(name, old);
        fs::create_hard_link(dir.Path(name), dir.Path("second.dat"));
        const int status = SaveInChild(dir.Path(name), "short", {"truncated", RLIM_INFINITY, SIGTERM});
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(dir.Read(name), old);
        EXPECT_EQ(FolderNames(dir.str()).size(), 2u);
        // Without a signal the rewrite goes through.
        EXPECT_TRUE(WriteFileAtomic(dir.Path(name), "short"));
        EXPECT_EQ(dir.Read("second.dat"), "short");
    }
    {
        SCOPED_TRACE("past the limit without a backup");
        TempFolder dir;
        const std::string path = dir.Path(longName);
        dir.Write(longName, "start");
        fs::resize_file(path, zephil::kInPlaceTailLimit + 100);  // sparse: takes no disk
        fs::create_hard_link(path, dir.Path("second.dat"));
        errno = 0;
        EXPECT_FALSE(WriteFileAtomic(path, "short"));
        EXPECT_EQ(errno, EOVERFLOW);
        EXPECT_EQ(fs::file_size(path), zephil::kInPlaceTailLimit + 100);
        EXPECT_EQ(zephil::ReadFileStart(path, 5).value_or(""), "start");
    }
}

// A window must never open a pipe (the open waits for a reader on its only
// thread): such a target is refused unopened. The command line writes into a
// pipe, and says so before it waits for a reader.
TEST(FileIo, APipeIsRefusedToAWindowAndAnnouncedToTheCommandLine) {
    TempFolder dir;
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir.Path("link-to-fifo"));
    dir.Write("file.dat", "old");
    fs::create_symlink(dir.Path("file.dat"), dir.Path("link-to-file"));
    fs::create_symlink(dir.Path("missing.dat"), dir.Path("dangling"));
    struct Case {
        std::string path;
        bool regularOrNew;
    };
    const Case cases[] = {{fifo, false},
                          {dir.Path("link-to-fifo"), false},
                          {"/dev/null", false},
                          {dir.str(), false},
                          {dir.Path("file.dat"), true},
                          {dir.Path("link-to-file"), true},
                          {dir.Path("new.dat"), true},
                          {dir.Path("dangling"), true}};
    zephil::SaveOptions window;
    window.regularOnly = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(zephil::IsRegularOrNew(c.path), c.regularOrNew);
        if (c.regularOrNew || c.path == dir.str()) continue;
        const zephil::SaveResult r = zephil::SaveFiles({{c.path, "data"}}, window);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.notRegular);
        EXPECT_EQ(r.failed, c.path);
    }
    int reader = -1;
    std::string announced;
    zephil::SaveOptions line;
    line.waitingForReader = [&](const std::string& path) {
        announced = path;
        reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // the reader the save waits for
    };
    EXPECT_TRUE(zephil::SaveFiles({{dir.Path("link-to-fifo"), "through the pipe"}}, line).ok);
    EXPECT_EQ(announced, dir.Path("link-to-fifo"));
    ASSERT_GE(reader, 0);
    char buffer[64] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
    EXPECT_STREQ(buffer, "through the pipe");
    ::close(reader);
}
