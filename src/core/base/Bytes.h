// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bounds-checked little helpers for fixed byte layouts. Every record is read
// and written field by field at explicit offsets; nothing overlays a struct.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zephil {

using Byte = std::uint8_t;
using Bytes = std::vector<Byte>;

// Reads from a byte span. A read past the end yields zeros and sets ok() false,
// so a loader given short or damaged input never reads out of bounds.
class ByteReader {
public:
    explicit ByteReader(std::span<const Byte> data, std::size_t pos = 0) : data_(data), pos_(pos) {}

    std::size_t pos() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }
    bool ok() const { return ok_; }
    std::size_t size() const { return data_.size(); }

    Byte u8() {
        if (pos_ >= data_.size()) {
            ok_ = false;
            ++pos_;
            return 0;
        }
        return data_[pos_++];
    }
    std::int16_t i16() {
        const Byte lo = u8();
        const Byte hi = u8();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    std::uint16_t u16be() {
        const Byte hi = u8();
        const Byte lo = u8();
        return static_cast<std::uint16_t>((hi << 8) | lo);
    }
    // Exactly n bytes as they stand (fixed-width single-byte text).
    std::string text(std::size_t n) {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(u8());
        return s;
    }

private:
    std::span<const Byte> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Writes into a byte vector, growing it as needed.
class ByteWriter {
public:
    explicit ByteWriter(Bytes& out, std::size_t pos = 0) : out_(out), pos_(pos) {}

    std::size_t pos() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }

    void u8(Byte b) {
        if (pos_ >= out_.size()) out_.resize(pos_ + 1, 0);
        out_[pos_++] = b;
    }
    void i16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        u8(static_cast<Byte>(u & 0xFF));
        u8(static_cast<Byte>(u >> 8));
    }
    void u16be(std::uint16_t v) {
        u8(static_cast<Byte>(v >> 8));
        u8(static_cast<Byte>(v & 0xFF));
    }
    // Exactly n bytes: the text cut to n, padded on the right with blanks.
    void text(std::string_view s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) u8(i < s.size() ? static_cast<Byte>(s[i]) : Byte{0x20});
    }

private:
    Bytes& out_;
    std::size_t pos_ = 0;
};

}  // namespace zephil
