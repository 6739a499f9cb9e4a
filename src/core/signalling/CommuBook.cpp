// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/CommuBook.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "base/TextUtil.h"
#include "text/FileIo.h"

namespace zephil {

namespace fs = std::filesystem;

namespace {

constexpr double kNoNumberKey = 100000;

// A call number is one to five ASCII digits; anything else ("1.5", "-1",
// "1e2", an erased radio's 0xFF bytes) counts as no number.
bool IsCallNumber(std::string_view s) {
    return !s.empty() && s.size() <= 5 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text followed by a NUL when it is shorter than n (and a single NUL when empty).
std::string NulEnded(std::string s, std::size_t n) {
    if (s.size() < n) s += '\0';
    return s;
}

}  // namespace

std::array<BookEntry, kCommuBookEntries> DefaultBookEntries() {
    std::array<BookEntry, kCommuBookEntries> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].Index = static_cast<std::int16_t>(i);
    return entries;
}

void SetDefaultCommuBook(CommuBook& book) {
    book.Entries = DefaultBookEntries();
}

double BookSortKey(const BookEntry& entry) {
    const std::string number = CutAtNul(entry.Number.str());
    if (!IsCallNumber(number)) return kNoNumberKey;
    double value = 0;
    for (char c : number) value = value * 10 + (c - '0');
    return value;
}

void SortCommuBook(CommuBook& book) {
    // Stable: entries with equal keys (all those without a number, say) keep
    // their order from one write to the next.
    std::stable_sort(book.Entries.begin(), book.Entries.end(),
                     [](const BookEntry& a, const BookEntry& b) { return BookSortKey(a) < BookSortKey(b); });
}

bool SetCommDataByDTMFCommuBook(CommuBook& book, CommImage& image) {
    SortCommuBook(book);
    auto& d = image.CommData;
    for (std::size_t i = 0; i < kCommuBookEntries; ++i) {
        std::string number = CutAtNul(book[i].Number.str());
        if (!IsCallNumber(number)) number.clear();
        number.resize(5, '\0');
        std::string name = CutAtNul(book[i].BookName.str());
        name.resize(7, '\0');
        for (std::size_t k = 0; k < 5; ++k) d[kBookNumberAddr + 8 * i + k] = static_cast<Byte>(number[k]);
        for (std::size_t k = 0; k < 7; ++k) d[kBookNameAddr + 8 * i + k] = static_cast<Byte>(name[k]);
    }
    MarkExportRange(image, ExportGroup::Book, kBookNumberAddr, kBookBlockSize);
    return true;
}

void SetCommuBookByCommData(const CommImage& image, CommuBook& book) {
    const auto& d = image.CommData;
    for (std::size_t i = 0; i < kCommuBookEntries; ++i) {
        BookEntry& e = book[i];
        e.Index = static_cast<std::int16_t>(i);
        std::string number(5, '\0');
        for (std::size_t k = 0; k < 5; ++k) number[k] = static_cast<char>(d[kBookNumberAddr + 8 * i + k]);
        e.Number = number;
        std::string name;
        for (std::size_t k = 0; k < 8; ++k) {
            const Byte b = d[kBookNameAddr + 8 * i + k];
            if (b == 0xFF) break;
            name += static_cast<char>(b);
        }
        name = CutAtNul(name);
        if (name.size() > 7) name.resize(7);
        e.BookName = NulEnded(name, 7);
    }
}

void StoreBookNumber(BookEntry& entry, std::string_view text) {
    std::string s = CutAtNul(text);
    if (s.size() > 5) s.resize(5);
    entry.Number = NulEnded(s, 5);
}

void StoreBookName(BookEntry& entry, std::string_view text) {
    std::string s(text);
    if (s.size() > 7) s.resize(7);
    entry.BookName = NulEnded(s, 7);
}

bool CommuBookFromBytes(std::span<const Byte> data, CommuBook& book) {
    if (data.size() < kCommuBookStoredSize) return false;
    CommuBook read;
    ByteReader in(data);
    ReadCommuBook(in, read);
    if (!in.ok()) return false;
    book = read;
    return true;
}

Bytes CommuBookToBytes(const CommuBook& book) {
    return StoredBytes(book);
}

bool LoadCommuBookFile(const std::string& path, CommuBook& book) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(path), ec)) return false;
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in) return false;
    // One byte more than a book tells a longer file (another kind of file).
    Bytes buf(kCommuBookStoredSize + 1);
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
    if (static_cast<std::size_t>(in.gcount()) != kCommuBookStoredSize) return false;
    buf.pop_back();
    return CommuBookFromBytes(buf, book);
}

bool SaveCommuBookFile(const std::string& path, const CommuBook& book) {
    // The file becomes exactly one book: whatever a replaced file held behind
    // the first 1792 bytes would leave a file that is no book.
    const Bytes record = CommuBookToBytes(book);
    return WriteFileAtomic(path, std::string(record.begin(), record.end()));
}

}  // namespace zephil
