// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The communication book: 128 contacts, each a call number of up to five
// digits and a short name.
//
// Image block (CommData indexes are radio addresses):
//   0x28E0 + 8*i  number of entry i, i = 0..127: 5 character codes, 0x00 after
//                 the last digit (bytes 5..7 not written)
//   0x2CE0 + 8*i  name of entry i: 7 character codes, 0x00 after the last
//                 character (byte 7 not written)
//
// Stored form (the ".cb" book file and the book in the data file): 1792 bytes,
// the 128 entries in position order, 14 bytes each:
//   0  Index, 16-bit little-endian
//   2  Number, 5 bytes as held in memory (a shorter number: NUL, then blanks)
//   7  BookName, 7 bytes, same rule
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/Bytes.h"
#include "base/FixedText.h"
#include "base/RecordFields.h"
#include "image/CommData.h"

namespace zephil {

constexpr std::size_t kCommuBookEntries = 128;
constexpr std::size_t kBookEntryStoredSize = 14;
constexpr std::size_t kCommuBookStoredSize = kCommuBookEntries * kBookEntryStoredSize;  // 1792
constexpr int kBookNumberAddr = 0x28E0;
constexpr int kBookNameAddr = 0x2CE0;
constexpr int kBookBlockSize = 2048;
// Name of the book file before the user chose one.
inline constexpr const char* kDefaultBookFileName = "new.cb";

struct BookEntry {
    std::int16_t Index = 0;                            // position number, moves with the entry when sorted
    FixedText<5> Number{std::string_view("\0", 1)};    // decimal digits, NUL when shorter
    FixedText<7> BookName{std::string_view("\0", 1)};  // A-Z, 0-9, blank; NUL when shorter

    bool operator==(const BookEntry&) const = default;
};

template <class V, FieldsOf<BookEntry> R>
void Fields(V& v, R& r) {
    v("Index", r.Index);
    v("Number", r.Number);
    v("BookName", r.BookName);
}

std::array<BookEntry, kCommuBookEntries> DefaultBookEntries();

struct CommuBook {
    std::array<BookEntry, kCommuBookEntries> Entries = DefaultBookEntries();

    BookEntry& operator[](std::size_t i) { return Entries[i]; }
    const BookEntry& operator[](std::size_t i) const { return Entries[i]; }
    bool operator==(const CommuBook&) const = default;
};

template <class V, FieldsOf<CommuBook> R>
void Fields(V& v, R& r) {
    v("Entries", r.Entries);
}

// Entry i: Index i, both texts a single NUL.
void SetDefaultCommuBook(CommuBook& book);

// The number cut at NUL read as a number when it is a call number (one to
// five ASCII digits), else 100000.
double BookSortKey(const BookEntry& entry);
// Stable sort on BookSortKey (whole entries, Index included).
void SortCommuBook(CommuBook& book);

// Sorts the live book, then writes the book block. A number that is not a
// call number is written as five zero bytes. Cannot fail with a valid record;
// false (and CommDataOK cleared) is kept for the encode-all driver's sake.
bool SetCommDataByDTMFCommuBook(CommuBook& book, CommImage& image);

// Fills the book from the image; cannot fail. An erased number (0xFF bytes) is
// kept as it stands; a name ends at the first 0xFF.
void SetCommuBookByCommData(const CommImage& image, CommuBook& book);

// What the book dialog stores for the text typed into a number or name cell.
void StoreBookNumber(BookEntry& entry, std::string_view text);
void StoreBookName(BookEntry& entry, std::string_view text);

// The stored form at the writer's or reader's position (1792 bytes).
inline void WriteCommuBook(ByteWriter& out, const CommuBook& book) {
    WriteStored(out, book);
}
inline void ReadCommuBook(ByteReader& in, CommuBook& book) {
    ReadStored(in, book);
}

// The book file from memory: false, and the book untouched, when fewer than
// 1792 bytes are given; bytes after the first 1792 are ignored.
bool CommuBookFromBytes(std::span<const Byte> data, CommuBook& book);
Bytes CommuBookToBytes(const CommuBook& book);

// Reads a book file into book. A file that cannot be opened or read, or is not
// exactly 1792 bytes long, gives false and leaves book untouched; the caller
// shows "file error.". Never creates a file.
bool LoadCommuBookFile(const std::string& path, CommuBook& book);
// Writes the book as a file of exactly 1792 bytes, atomically (a temporary
// file in the same folder, then renamed over it). False on any failure; the
// old file then stays.
bool SaveCommuBookFile(const std::string& path, const CommuBook& book);

}  // namespace zephil
