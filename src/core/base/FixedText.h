// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed-width single-byte text field: always exactly N bytes in the ANSI
// code page (GBK), padded on the right with blanks, as the radio's records and
// the data file keep it. Assigning a shorter text pads, a longer one is cut.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zephil {

template <std::size_t N>
class FixedText {
public:
    constexpr FixedText() { bytes_.fill(' '); }
    constexpr FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit like a string field

    constexpr FixedText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    constexpr void assign(std::string_view s) {
        for (std::size_t i = 0; i < N; ++i) bytes_[i] = i < s.size() ? s[i] : ' ';
    }

    static constexpr std::size_t size() { return N; }
    // All N bytes, NULs and blanks included.
    std::string str() const { return std::string(bytes_.data(), N); }
    const char* data() const { return bytes_.data(); }
    char& operator[](std::size_t i) { return bytes_[i]; }
    char operator[](std::size_t i) const { return bytes_[i]; }

    bool operator==(const FixedText&) const = default;

private:
    std::array<char, N> bytes_{};
};

}  // namespace zephil
