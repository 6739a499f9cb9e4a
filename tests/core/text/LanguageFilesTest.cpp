// SPDX-License-Identifier: GPL-3.0-or-later
// The delivered language files must hold a text for every number and key the
// program looks up, in both languages, with the same keys, as valid UTF-8 and
// in a form the profile reader takes as intended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "text/FileIo.h"
#include "text/IniFile.h"

using namespace zephil;
namespace fs = std::filesystem;

namespace {

struct KeyRange {
    int first;
    int last;
};

// Section "OTHER": window captions, labels, menu entries, tool tips, list
// entries and messages. A range stands for every number in it.
constexpr KeyRange kOtherKeys[] = {
    {20, 21},    // font name and size
    {101, 102},  // OK and Cancel of most dialogs
    // main window menus (captions and tool tips)
    {1000, 1004},
    {1006, 1006},
    {1010, 1011},
    {1020, 1021},
    {1023, 1028},
    {1030, 1033},
    {1040, 1042},
    {1050, 1050},
    {1052, 1053},
    {1060, 1061},
    {1070, 1089},
    // print and PDF of the channel list: menu entries, heading and page texts, file type
    {1090, 1095},
    // channel lists: import and export, recent files, clipboard, find and sort
    {7300, 7350},
    {7380, 7394},  // the one placement: paste, import preview
    // channel grid headings and cells, channel editor labels and list entries
    {1101, 1114},
    {1116, 1116},
    {1140, 1140},
    {1142, 1145},
    {1160, 1160},
    {1204, 1207},
    {1210, 1210},
    {1213, 1213},
    {1221, 1221},
    {1300, 1301},
    // port and language dialogs
    {1401, 1402},
    {1501, 1503},
    // DTMF dialog
    {1602, 1612},
    {1650, 1651},
    {1653, 1653},
    // function settings, PTT ID, squelch mode, busy lock, channel lock
    {1701, 1701},
    {1717, 1717},
    {1739, 1739},
    {1741, 1745},
    {1755, 1755},
    {1765, 1767},
    {1780, 1780},
    {1784, 1788},
    {1796, 1797},
    // communication book, its file type and number heading
    {1800, 1806},
    // exchange messages, window title, about box, band dialog
    {2001, 2008},
    {2012, 2012},
    {2100, 2101},
    {2200, 2200},
    {2300, 2302},
    // signalling captions, grid headings, password dialog
    {3001, 3008},
    {3100, 3101},
    // key dialog, tree nodes, about caption
    {5000, 5000},
    {5002, 5002},
    {5007, 5008},
    {5021, 5021},
    {5023, 5023},
    {5025, 5025},
    {5028, 5028},
    {5052, 5052},
    {5804, 5804},
    // function settings dialog: labels, check box, list entries, frames, VOX
    {5100, 5133},
    {5200, 5200},
    {5300, 5350},
    {5400, 5406},
    {5500, 5502},
    // a value the write refuses: the word for a channel, the count of further ones
    {7200, 7201},
    {7100, 7101},  // the radio refused a block, or damaged its answers
    {7400, 7430},
    {7440, 7447},  // write to several radios, compare with the radio
    {7500, 7507},  // user guide, printing, accessible names
    {7550, 7553},  // saving files: no pipe or device, a backup copy left, a file too large, the size limit
    {7600, 7645},  // repeaters near a place
    {7800, 7845},  // channel plans and the licence
    {7900, 7901},  // practice radio
    {7910, 7933},  // connection check: causes, fixes, what was tried
    {7940, 7948},  // connection check window
};

// Section "MSG".
const std::vector<std::string> kMsgKeys = {"9001", "900C"};

// Section "OPTION": captions and list entries of the signalling dialogs.
constexpr KeyRange kOptionKeys[] = {
    {60024, 60025}, {60043, 60059}, {60061, 60064}, {60069, 60082},
    {60084, 60088}, {60093, 60093}, {60095, 60099}, {60300, 60314},
};

// Buffers of the text readers: LangText reads 255 characters, the direct
// reads of "MSG" and "OPTION" 512.
constexpr std::size_t kLangTextBuffer = 255;
constexpr std::size_t kDirectBuffer = 512;

template <std::size_t N>
std::vector<std::string> Expand(const KeyRange (&ranges)[N]) {
    std::vector<std::string> keys;
    for (const auto& r : ranges)
        for (int k = r.first; k <= r.last; ++k) keys.push_back(std::to_string(k));
    return keys;
}

struct Section {
    const char* name;
    std::vector<std::string> keys;
    std::size_t buffer;
};

const std::vector<Section>& RequiredSections() {
    static const std::vector<Section> sections = {
        {"OTHER", Expand(kOtherKeys), kLangTextBuffer},
        {"MSG", kMsgKeys, kDirectBuffer},
        {"OPTION", Expand(kOptionKeys), kDirectBuffer},
    };
    return sections;
}

const char* const kFiles[] = {"english.ini", "chinese.ini"};

std::string LanguageDir() {
    if (const char* root = std::getenv("ZEPHIL_SOURCE_DIR"); root && *root)
        return (fs::path(root) / "resources" / "language").string();
    // Run by hand without the test runner: the repository holding this file.
    return (fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "resources" / "language").string();
}

std::string PathOf(const char* file) {
    return (fs::path(LanguageDir()) / file).string();
}

std::string ReadFile(const char* file) {
    const auto text = ReadWholeFile(PathOf(file));
    EXPECT_TRUE(text.has_value()) << "cannot read " << PathOf(file);
    return text.value_or("");
}

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and
// code points above U+10FFFF included), or npos when the text is valid.
std::size_t FirstInvalidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        unsigned cp = 0;
        unsigned min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            return i;
        }
        if (i + len > s.size()) return i;
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string_view::npos;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace

TEST(LanguageFiles, EveryRequiredKeyHasATextInBothLanguages) {
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        const IniFile ini = IniFile::Load(PathOf(file));
        ASSERT_TRUE(ini.Loaded()) << PathOf(file);
        for (const auto& section : RequiredSections()) {
            std::vector<std::string> missing;
            std::vector<std::string> cut;
            for (const auto& key : section.keys) {
                const auto value = ini.Find(section.name, key);
                if (!value || value->empty()) {
                    missing.push_back(key);
                    continue;
                }
                // A longer text would be cut short by the reader's buffer.
                if (CutToProfileBuffer(*value, section.buffer) != *value) cut.push_back(key);
            }
            EXPECT_TRUE(missing.empty()) << "[" << section.name << "] no text for: " << Join(missing);
            EXPECT_TRUE(cut.empty()) << "[" << section.name << "] too long for the reader: " << Join(cut);
        }
        // The font: a name and a whole point size.
        EXPECT_FALSE(ini.Get("OTHER", "20").empty());
        const std::string size = ini.Get("OTHER", "21");
        EXPECT_TRUE(!size.empty() && size.find_first_not_of("0123456789") == std::string::npos &&
                    std::stoi(size) >= 6 && std::stoi(size) <= 20)
            << "font size \"" << size << "\"";
    }
}

TEST(LanguageFiles, BothFilesHaveTheRequiredKeysAndNoOthers) {
    std::map<std::string, std::set<std::string>> keysOf[2];
    for (int f = 0; f < 2; ++f) {
        const IniFile ini = IniFile::Load(PathOf(kFiles[f]));
        ASSERT_TRUE(ini.Loaded()) << PathOf(kFiles[f]);
        std::set<std::string> sections;
        for (const auto& s : ini.Sections()) sections.insert(Upper(s));
        EXPECT_EQ(sections, (std::set<std::string>{"MSG", "OPTION", "OTHER"})) << kFiles[f];
        for (const auto& section : RequiredSections())
            for (const auto& key : ini.Keys(section.name)) keysOf[f][section.name].insert(Upper(key));
    }
    for (const auto& section : RequiredSections()) {
        SCOPED_TRACE(section.name);
        EXPECT_EQ(keysOf[0][section.name], keysOf[1][section.name]) << "english.ini and chinese.ini differ";
        // A key outside the list is a typo or a text that nothing reads.
        std::set<std::string> required;
        for (const auto& key : section.keys) required.insert(Upper(key));
        for (int f = 0; f < 2; ++f) {
            std::vector<std::string> stray;
            for (const auto& key : keysOf[f][section.name])
                if (!required.count(key)) stray.push_back(key);
            EXPECT_TRUE(stray.empty())
                << kFiles[f] << " [" << section.name << "] unexpected keys: " << Join(stray);
        }
    }
}

TEST(LanguageFiles, FilesAreValidUtf8) {
    for (const char* file : kFiles) {
        const std::string text = ReadFile(file);
        EXPECT_FALSE(text.empty()) << file;
        const auto bad = FirstInvalidUtf8(text);
        EXPECT_EQ(bad, std::string_view::npos) << file << ": invalid UTF-8 at byte " << bad;
        EXPECT_EQ(text.find('\0'), std::string::npos) << file << " holds a NUL byte";
    }
}

// The profile reader takes the first of two equal sections or keys and skips
// lines it cannot read, so a duplicate or a broken line silently hides a text.
TEST(LanguageFiles, EveryLineIsASectionAKeyOrAComment) {
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        const std::string text = ReadFile(file);
        std::set<std::string> sectionsSeen;
        std::set<std::string> keysSeen;
        std::string section;
        int lineNo = 0;
        for (std::string_view raw : Lines(text)) {
            ++lineNo;
            const std::string_view line = Trim(raw);
            if (line.empty() || line.front() == ';') continue;
            if (line.front() == '[') {
                ASSERT_EQ(line.back(), ']') << "line " << lineNo << ": " << line;
                section = Upper(Trim(line.substr(1, line.size() - 2)));
                EXPECT_TRUE(sectionsSeen.insert(section).second) << "line " << lineNo << ": section repeated";
                continue;
            }
            const auto eq = line.find('=');
            ASSERT_NE(eq, std::string_view::npos) << "line " << lineNo << " is not key=value: " << line;
            const std::string key = Upper(Trim(line.substr(0, eq)));
            EXPECT_FALSE(section.empty()) << "line " << lineNo << ": key before any section";
            EXPECT_TRUE(keysSeen.insert(section + "/" + key).second)
                << "line " << lineNo << ": key " << key << " repeated in [" << section << "]";
        }
    }
}
