// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// INI files read and written with the rules of the classic Windows profile
// functions, which the program's settings and language files follow:
//  - section and key names are compared without regard to case (ASCII);
//  - a value is the raw text after the first "=", blanks and tabs removed at
//    both ends; quotes, commas and semicolons inside it are ordinary text;
//  - the first matching section and the first matching key in it win;
//  - lines that are neither "[section]" nor "key=value" are kept but ignored.
// Writing changes only the line of the key (or adds the key at the end of its
// section, or the section at the end of the file); every other line, comment
// and the file's line ending stay as they were.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zephil {

class IniFile {
public:
    IniFile() = default;

    // A missing or unreadable file gives an empty IniFile (Loaded() false).
    static IniFile Load(const std::string& path);
    static IniFile Parse(std::string_view text);

    bool Loaded() const { return loaded_; }

    // The trimmed value, or nothing when the section or key is absent.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    bool Has(std::string_view section, std::string_view key) const { return Find(section, key).has_value(); }
    std::string Get(std::string_view section, std::string_view key, std::string_view def = {}) const;

    // Sets key to value (line breaks in it become blanks), adding the key or
    // the section when absent.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the first matching key line; false when there was none.
    bool Remove(std::string_view section, std::string_view key);

    // Names as written in the file, in file order, without duplicates.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;
    // The keys of the first matching section with their values, in file order;
    // of keys that repeat, the first. In one pass, however long the section.
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

    // The file text as it would be saved.
    std::string Text() const;
    // Atomic: temporary file beside path, then rename. False on failure.
    bool Save(const std::string& path) const;

private:
    struct Line {
        std::string raw;  // without line ending
    };
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::size_t sectionLine, std::string_view key) const;

    std::vector<Line> lines_;
    std::string eol_ = "\n";
    bool loaded_ = false;
};

// The value of key in section of an INI text, by the rules above.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);
// value cut to bufferSize - 1 characters (whole UTF-8 characters, never half
// of one), as a caller buffer of bufferSize characters receives it.
std::string CutToProfileBuffer(std::string_view value, std::size_t bufferSize);
// The value as the profile reader hands it to a caller buffer of bufferSize
// characters: absent (or the file missing) gives def; then cut as above.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view def, std::size_t bufferSize);
// Loads, sets and saves atomically; false when the file could not be written.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace zephil
