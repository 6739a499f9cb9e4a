// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "text/FileIo.h"
#include "text/IniFile.h"

using namespace zephil;
namespace fs = std::filesystem;

namespace {

// Fixture whose helpers forward to folder_, so a test names its files by leaf name only. dir_ is
// built from folder_.str(), so folder_ must stay declared before it: members are initialized in
// declaration order.
class TempDir : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.Path(name); }
    void Write(const std::string& name, const std::string& text) const { folder_.Write(name, text); }
    std::string Read(const std::string& name) const { return folder_.Read(name); }

    test::TempFolder folder_;
    const fs::path dir_{folder_.str()};
};

using IniFileTest = TempDir;

}  // namespace

// A value is everything after the first '=' on its line, with blanks and tabs trimmed from both
// ends. The quotes and the '; not a comment' text stay in the value, 'a=b' keeps its second '=',
// and a line without '=' adds no key.
TEST(IniFileParse, ValuesAreRawTrimmedTextAndNamesIgnoreCase) {
    const IniFile ini = IniFile::Parse(
        "; comment line\n"
        "[OTHER]\n"
        "1041 = &Read\t \n"
        "1042=\"quoted\", with, commas ; not a comment\n"
        "empty=\n"
        "eq=a=b\n"
        "  spaced key  =  v  \n"
        "no equals sign here\n"
        "[ msg ]\n"
        "900c=Key C\n");
    EXPECT_EQ(ini.Get("OTHER", "1041"), "&Read");
    EXPECT_EQ(ini.Get("other", "1042"), "\"quoted\", with, commas ; not a comment");
    EXPECT_EQ(ini.Find("Other", "empty"), std::optional<std::string>(""));
    EXPECT_EQ(ini.Get("OTHER", "eq"), "a=b");
    // The key is trimmed on both sides, and the lookup ignores case, so 'SPACED KEY' finds 'spaced
    // key'.
    EXPECT_EQ(ini.Get("OTHER", "SPACED KEY"), "v");
    EXPECT_EQ(ini.Get("MSG", "900C"), "Key C");
    EXPECT_FALSE(ini.Has("OTHER", "no equals sign here"));
    EXPECT_FALSE(ini.Has("OTHER", "900c")) << "keys belong to their own section";
    // The default is trimmed too, so '  dflt ' comes back as 'dflt'.
    EXPECT_EQ(ini.Get("OTHER", "missing", "  dflt "), "dflt");
    EXPECT_EQ(ini.Get("NOSECTION", "1041", "d"), "d");
    // Section names come back in file order and spelled as written, with the blanks inside the
    // brackets trimmed: '[ msg ]' gives 'msg'.
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"OTHER", "msg"}));
    EXPECT_EQ(ini.Keys("other"), (std::vector<std::string>{"1041", "1042", "empty", "eq", "spaced key"}));
}

// A leading UTF-8 byte order mark and CRLF endings are stripped. Within a section, K repeats k in
// another case, and [A] repeats the section [a].
TEST(IniFileParse, FirstSectionAndFirstKeyWinAndCrLfAndBomAreRead) {
    const IniFile ini = IniFile::Parse("\xEF\xBB\xBF[a]\r\nk=1\r\nK=2\r\n[A]\r\nk=3\r\nz=4\r\n");
    // The result is 1, not 2, because the later K is never reached.
    EXPECT_EQ(ini.Get("a", "k"), "1");
    EXPECT_FALSE(ini.Has("a", "z")) << "only the first section of a name is searched";
}

// Set edits the text in place. A changed value replaces only that value, a new key goes after the
// section's last key and before its blank line, and a new section is appended after a blank line,
// all with the file's CRLF endings.
TEST(IniFileParse, SetKeepsEverythingElse) {
    IniFile ini =
        IniFile::Parse("; head\r\n[language]\r\nIsFirstRun=1\r\nSkin = 0 ; x\r\n\r\n[ports]\r\nmap=3\r\n");
    // Matching ignores case, so IsFirstRun keeps its spelling and only its value changes; the
    // 'Skin = 0 ; x' line is left untouched.
    ini.Set("LANGUAGE", "isfirstrun", "0");
    ini.Set("language", "comPort", "4");
    ini.Set("ports", "map", "a, \"b\"");
    // The newline inside the value becomes a space, so the value cannot start a line of its own.
    ini.Set("new", "k", "line1\nline2");
    EXPECT_EQ(
        ini.Text(),
        "; head\r\n[language]\r\nIsFirstRun=0\r\nSkin = 0 ; x\r\ncomPort=4\r\n\r\n[ports]\r\nmap=a, \"b\"\r\n"
        "\r\n[new]\r\nk=line1 line2\r\n");
    EXPECT_EQ(IniFile::Parse(ini.Text()).Get("ports", "map"), "a, \"b\"");
    // Remove ignores case and reports true only when a key was actually removed.
    EXPECT_TRUE(ini.Remove("Ports", "MAP"));
    EXPECT_FALSE(ini.Remove("ports", "map"));
    EXPECT_FALSE(ini.Has("ports", "map"));
}

// The size counts characters including one place for a terminator, so at most size-1 characters
// stay: 4 keeps 'abc', 255 keeps 254 x's, and 0 keeps nothing.
TEST(IniFileParse, ProfileBufferCutsWholeCharacters) {
    EXPECT_EQ(CutToProfileBuffer("abcdef", 4), "abc");
    EXPECT_EQ(CutToProfileBuffer("abc", 4), "abc");
    EXPECT_EQ(CutToProfileBuffer("abc", 0), "");
    EXPECT_EQ(CutToProfileBuffer("播放(&P)", 3), "播放") << "characters, not bytes";
    EXPECT_EQ(CutToProfileBuffer(std::string(300, 'x'), 255).size(), 254u);
}

// With no file, Loaded is false and reads give the default. Writing creates the file with LF
// endings.
TEST_F(IniFileTest, MissingFileGivesDefaultsAndWritingCreatesIt) {
    EXPECT_FALSE(IniFile::Load(Path("none.ini")).Loaded());
    EXPECT_EQ(ReadProfileString(Path("none.ini"), "s", "k", "def", 255), "def");
    ASSERT_TRUE(WriteProfileString(Path("none.ini"), "s", "k", "v"));
    EXPECT_EQ(Read("none.ini"), "[s]\nk=v\n");
    EXPECT_EQ(ReadProfileString(Path("none.ini"), "S", "K", "def", 255), "v");
}

// After the save, only a.ini is left in the folder. A write into a folder that does not exist
// fails rather than creating that folder.
TEST_F(IniFileTest, SaveReplacesAtomicallyAndLeavesNoTemporaryFile) {
    Write("a.ini", "[s]\nk=1\nother=keep\n");
    ASSERT_TRUE(WriteProfileString(Path("a.ini"), "s", "k", "2"));
    EXPECT_EQ(Read("a.ini"), "[s]\nk=2\nother=keep\n");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(WriteProfileString(Path("no/such/dir/a.ini"), "s", "k", "v"));
}

// The file starts with NUL bytes and holds broken headers and empty keys, yet loading must still
// succeed.
TEST_F(IniFileTest, DamagedFilesNeverCrash) {
    static const char bytes[] = "\0\0[\xff\xfe=\n[s\nk=v\n=\n[]\n=x\n";
    Write("bad.ini", std::string(bytes, sizeof bytes - 1));
    const IniFile ini = IniFile::Load(Path("bad.ini"));
    EXPECT_TRUE(ini.Loaded());
    EXPECT_EQ(ini.Get("s", "k"), "v") << "a header without ']' still names its section";
    EXPECT_EQ(ini.Get("", "", "d"), "d");
}

// FindProfileValue scans the raw text without building an IniFile. It must agree with the parser
// for a byte order mark, a key before any section, an unclosed header, a repeated section, a
// missing section and a commented key.
TEST(IniFileParse, LookupWithoutParsingAgreesWithTheParser) {
    const std::string text =
        "\xEF\xBB\xBFtop=1\r\n[OTHER]\r\n1041 = &Read \r\nk=a, \"b\"\r\n[x\r\nk=open\r\n[other]\r\nlate=1\r\n"
        "[MSG]\r\n900C=c\r\n;k=comment\r\n";
    const IniFile ini = IniFile::Parse(text);
    const std::pair<const char*, const char*> lookups[] = {
        {"other", "1041"}, {"OTHER", "K"}, {"x", "k"},    {"other", "late"}, {"msg", "900c"},
        {"msg", "k"},      {"", "top"},    {"none", "k"}, {"MSG", ";k"},
    };
    for (const auto& [section, key] : lookups) {
        const auto fast = FindProfileValue(text, section, key);
        // A found view is copied to a string so that both sides compare as optional<string>.
        EXPECT_EQ(fast ? std::optional<std::string>(std::string(*fast)) : std::nullopt,
                  ini.Find(section, key))
            << section << "/" << key;
    }
    // The view is the value with its surrounding blanks trimmed.
    EXPECT_EQ(FindProfileValue(text, "other", "1041"), std::optional<std::string_view>("&Read"));
}

// The port numbers of a settings file: each key once, the first value of a
// key that repeats (in any case), in file order; a long section in one pass.
TEST(IniFileParse, EntriesOfASectionAreTheFirstOfEachKeyInFileOrder) {
    const IniFile ini = IniFile::Parse(
        "[ports]\nCOM3=/dev/a\ncom3=/dev/shadowed\n junk line\nCOM1 = /dev/b\n[other]\nCOM9=x\n"
        "[PORTS]\nCOM2=/dev/second-section\n");
    // COM3 appears once with its first value, the junk line is skipped, and the second [PORTS]
    // section adds nothing.
    EXPECT_EQ(ini.Entries("Ports"),
              (std::vector<std::pair<std::string, std::string>>{{"COM3", "/dev/a"}, {"COM1", "/dev/b"}}));
    EXPECT_EQ(ini.Keys("ports"), (std::vector<std::string>{"COM3", "COM1"}));
    EXPECT_TRUE(ini.Entries("missing").empty());

    // Keys COM1 to COM200000 are all distinct, so every one must come back, with COM200000 last.
    std::string big = "[ports]\n";
    for (int i = 1; i <= 200000; ++i) big += "COM" + std::to_string(i) + "=/dev/p" + std::to_string(i) + "\n";
    const auto entries = IniFile::Parse(big).Entries("ports");
    ASSERT_EQ(entries.size(), 200000u);
    EXPECT_EQ(entries.back(), (std::pair<std::string, std::string>{"COM200000", "/dev/p200000"}));
}
