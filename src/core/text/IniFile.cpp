// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/IniFile.h"

#include <unordered_set>

#include "text/FileIo.h"

namespace zephil {

namespace {

// Only space and tab count as blanks here; a trailing '\r' is stripped from each line before any
// trimming.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Lowers ASCII letters only and leaves every other byte as it is, so bytes of UTF-8 characters
// never fold and names match without case only in ASCII.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names are compared trimmed and folded byte by byte, so " Radio" and "RADIO " match but "Radio"
// and "Rädio" do not.
bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// "[name]" gives name; a header without "]" runs to the end of the line.
std::optional<std::string_view> SectionName(std::string_view raw) {
    // Text after the closing "]" is dropped, so "[Main] x" gives "Main"; "[]" gives an empty name
    // and still counts as a header.
    std::string_view t = Trim(raw);
    if (t.empty() || t.front() != '[') return std::nullopt;
    t.remove_prefix(1);
    const auto close = t.find(']');
    if (close != std::string_view::npos) t = t.substr(0, close);
    return Trim(t);
}

// Both views point into the line they were split from and stay valid only while that string is
// unchanged.
struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// Splits at the first '=', so the value may contain more '='; a line without '=' or with a blank
// key ("=x") is no entry.
std::optional<KeyValue> SplitKeyValue(std::string_view raw) {
    const auto eq = raw.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trim(raw.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return KeyValue{key, Trim(raw.substr(eq + 1))};
}

// A name as the comparison sees it, for sets of names.
std::string Folded(std::string_view name) {
    std::string out(Trim(name));
    for (char& c : out) c = Lower(c);
    return out;
}

// Turns CR and LF into spaces so that a key, value or section name written by Set can never start
// a line of its own in the saved file.
std::string OneLine(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

}  // namespace

// A missing or unreadable file gives an empty IniFile with loaded_ left false; a file that could
// be read sets it, even when it is empty.
IniFile IniFile::Load(const std::string& path) {
    const auto text = ReadWholeFile(path);
    if (!text) return IniFile{};
    IniFile ini = Parse(*text);
    ini.loaded_ = true;
    return ini;
}

// A final '\n' leaves the text empty and ends the loop, so "a\nb" and "a\nb\n" both give two
// lines, and Text() writes both back with a closing line break.
IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto firstBreak = text.find('\n');
    // The line break is taken from the first line only; the firstBreak > 0 check keeps a text that
    // starts with '\n' from being read before its first byte.
    if (firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r')
        ini.eol_ = "\r\n";
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ini.lines_.push_back({std::string(line)});
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return ini;
}

// Returns the first header of the name; later headers of the same name are never searched by Find,
// Set or Remove.
std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i].raw);
        if (name && SameName(*name, section)) return i;
    }
    return std::nullopt;
}

// Looks from the line after the header up to the next header, and the first line whose key matches
// wins.
std::optional<std::size_t> IniFile::FindKey(std::size_t sectionLine, std::string_view key) const {
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        if (SectionName(lines_[i].raw)) break;
        const auto kv = SplitKeyValue(lines_[i].raw);
        if (kv && SameName(kv->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const auto s = FindSection(section);
    if (!s) return std::nullopt;
    const auto k = FindKey(*s, key);
    if (!k) return std::nullopt;
    // The value always exists, as FindKey returns only lines that SplitKeyValue accepted.
    return std::string(SplitKeyValue(lines_[*k].raw)->value);
}

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view def) const {
    auto v = Find(section, key);
    return v ? *v : std::string(Trim(def));
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string v = OneLine(value);
    const std::string k = OneLine(Trim(key));
    auto s = FindSection(section);
    if (!s) {
        // A new section goes to the end, with one blank line before it when the last line is not
        // blank.
        if (!lines_.empty() && !Trim(lines_.back().raw).empty()) lines_.push_back({""});
        lines_.push_back({"[" + OneLine(Trim(section)) + "]"});
        lines_.push_back({k + "=" + v});
        return;
    }
    if (const auto line = FindKey(*s, key)) {
        // Keeps the key as the file spells it and replaces only the value; any blanks around '='
        // are not kept.
        const std::string existing(SplitKeyValue(lines_[*line].raw)->key);
        lines_[*line].raw = existing + "=" + v;
        return;
    }
    // After the last non-blank line of the section, so blank separator lines stay below.
    std::size_t insertAt = *s + 1;
    // For a header at 0 followed by "a=1", a blank line and the next header, insertAt ends at 2,
    // before the blank line.
    for (std::size_t i = *s + 1; i < lines_.size() && !SectionName(lines_[i].raw); ++i)
        if (!Trim(lines_[i].raw).empty()) insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{k + "=" + v});
}

bool IniFile::Remove(std::string_view section, std::string_view key) {
    const auto s = FindSection(section);
    if (!s) return false;
    const auto k = FindKey(*s, key);
    if (!k) return false;
    // Only the first matching line goes; a later line with the same key in the section then
    // becomes the one Find returns.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*k));
    return true;
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const auto& l : lines_) {
        const auto name = SectionName(l.raw);
        // Names repeated with other case or blanks are listed once, in the spelling of their first
        // header.
        if (name && seen.insert(Folded(*name)).second) out.emplace_back(*name);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::Entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    const auto s = FindSection(section);
    if (!s) return out;
    std::unordered_set<std::string> seen;
    for (std::size_t i = *s + 1; i < lines_.size() && !SectionName(lines_[i].raw); ++i) {
        const auto kv = SplitKeyValue(lines_[i].raw);
        // A repeated key keeps its first value, the same one Find returns.
        if (kv && seen.insert(Folded(kv->key)).second) out.emplace_back(kv->key, kv->value);
    }
    return out;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> out;
    for (auto& [key, value] : Entries(section)) out.push_back(std::move(key));
    return out;
}

std::string IniFile::Text() const {
    std::string out;
    for (const auto& l : lines_) {
        out += l.raw;
        out += eol_;
    }
    return out;
}

bool IniFile::Save(const std::string& path) const {
    return WriteFileAtomic(path, Text());
}

std::string CutToProfileBuffer(std::string_view value, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    // Keeps at most bufferSize - 1 characters, one place being left for a terminator. For "héllo"
    // and a buffer of 3: 'h' takes byte 0, 'é' bytes 1 to 2, and the result is "hé", 3 bytes.
    const std::size_t maxChars = bufferSize - 1;
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < value.size() && chars < maxChars) {
        // Skip the continuation bytes of a UTF-8 sequence so a character is never split.
        ++i;
        while (i < value.size() && (static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    return std::string(value.substr(0, i));
}

// The view returned points into text, so the caller's string must outlive it.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    // Same rules as IniFile::Find, without building the line list: texts are
    // looked up one by one from files that are read again every time.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    bool inSection = false;
    bool seenSection = false;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // With no newline left, the whole rest is dropped so the loop ends after this line.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const auto name = SectionName(line)) {
            if (seenSection) return std::nullopt;  // only the first section of the name counts
            inSection = SameName(*name, section);
            seenSection = inSection;
            continue;
        }
        if (!inSection) continue;
        const auto kv = SplitKeyValue(line);
        if (kv && SameName(kv->key, key)) return kv->value;
    }
    return std::nullopt;
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view def, std::size_t bufferSize) {
    const auto text = ReadWholeFile(path);
    const auto value = text ? FindProfileValue(*text, section, key) : std::nullopt;
    // A missing file, section or key gives the trimmed default, which is then cut to the buffer
    // like a found value.
    return CutToProfileBuffer(value ? *value : Trim(def), bufferSize);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    // The file is read and parsed again on each call; a missing file becomes a new one holding
    // only this section and key.
    IniFile ini = IniFile::Load(path);
    ini.Set(section, key, value);
    return ini.Save(path);
}

}  // namespace zephil
