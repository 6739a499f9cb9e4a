// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the ".cb" book-file loader and, as an image, to the
// book and 5-Tone decoders. Whatever comes in: no out-of-bounds access, no
// undefined behaviour, and a book that loads writes back to the same record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "signalling/CommuBook.h"
#include "signalling/FiveTone.h"

using namespace zephil;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const Byte> bytes(data, size);

    CommuBook book;
    const CommuBook before = book;
    if (CommuBookFromBytes(bytes, book)) {
        const Bytes again = CommuBookToBytes(book);
        if (!std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    } else if (!(book == before) || size >= kCommuBookStoredSize) {
        std::abort();  // a refused file must leave the book as it was
    }

    // The same bytes as a radio image: decode, then encode what was decoded.
    CommImage image;
    std::copy_n(data, std::min(size, kCommDataSize), image.CommData.begin());
    Tone5Data tone5;
    Set5ToneByCommData(image, tone5);
    SetCommuBookByCommData(image, book);
    CommImage out;
    (void)SetCommDataBy5Tone(tone5, out);
    (void)SetCommDataByDTMFCommuBook(book, out);

    // And as the data file's stored 5-Tone record.
    ByteReader in(bytes);
    ReadTone5Data(in, tone5);
    Bytes stored;
    ByteWriter w(stored);
    WriteTone5Data(w, tone5);
    if (stored.size() != kTone5DataStoredSize) std::abort();
    return 0;
}
