#include "signalling/CommuBook.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "text/FileIo.h"

namespace zephil {

namespace fs = std::filesystem;

namespace {

constexpr double kNoNumberKey = 100000;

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
    const auto v = ParseNumber(CutAtNul(entry.Number.str()));
    return v ? *v : kNoNumberKey;
}

void SortCommuBook(CommuBook& book) {
    std::array<double, kCommuBookEntries> key{};
    for (std::size_t i = 0; i < kCommuBookEntries; ++i) key[i] = BookSortKey(book[i]);
    for (std::size_t i = 0; i + 1 < kCommuBookEntries; ++i)
        for (std::size_t j = i + 1; j < kCommuBookEntries; ++j)
            if (key[j] < key[i]) {
                std::swap(book[i], book[j]);
                std::swap(key[i], key[j]);
            }
}

bool SetCommDataByDTMFCommuBook(CommuBook& book, CommImage& image) {
    SortCommuBook(book);
    auto& d = image.CommData;
    for (std::size_t i = 0; i < kCommuBookEntries; ++i) {
        std::string number = CutAtNul(book[i].Number.str());
        if (number.empty() || !IsNumeric(number)) number.clear();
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

Bytes CommuBookToBytes(const CommuBook& book) { return StoredBytes(book); }

bool LoadCommuBookFile(const std::string& path, CommuBook& book) {
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in) return false;
    Bytes buf(kCommuBookStoredSize);
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
    if (static_cast<std::size_t>(in.gcount()) != buf.size()) return false;
    return CommuBookFromBytes(buf, book);
}

bool SaveCommuBookFile(const std::string& path, const CommuBook& book) {
    const Bytes record = CommuBookToBytes(book);
    std::string content(record.begin(), record.end());
    // An existing file keeps what lies behind the book record; one that exists
    // but cannot be read is not replaced.
    std::error_code ec;
    if (fs::exists(fs::path(path), ec)) {
        const auto old = ReadWholeFile(path);
        if (!old) return false;
        if (old->size() > content.size()) content += old->substr(content.size());
    } else if (ec) {
        return false;
    }
    return WriteFileAtomic(path, content);
}

}  // namespace zephil
