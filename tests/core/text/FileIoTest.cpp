// Safe file writing: links followed, the real target replaced or rewritten in
// place, its mode kept, no temporary file left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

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
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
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
