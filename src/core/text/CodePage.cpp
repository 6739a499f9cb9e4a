// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/CodePage.h"

#include <iconv.h>

#include <cerrno>

namespace zephil {

namespace {

// Converts with iconv; on a sequence the target cannot take (or the source
// does not form) it writes "?" and skips one source character.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        // iconv_open reports failure as (iconv_t)-1, so only a real descriptor is closed.
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    template <typename SkipFn>
    std::string Run(std::string_view in, SkipFn skipLength) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            // Without a converter, every input byte becomes "?", so the output has the same length
            // as the input.
            out.assign(in.size(), '?');
            return out;
        }
        // Resets the conversion state so that nothing left over from an earlier call carries into
        // this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        // Output is produced a buffer at a time; E2BIG only means the buffer filled up, and the
        // loop continues after appending it.
        char buffer[256];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            // Whatever was converted before an error is kept.
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (a sequence cut at the end): one "?" for one source character.
            std::size_t n = errno == EINVAL ? srcLeft : skipLength(std::string_view(src, srcLeft));
            // A length of 0, or one longer than what remains, falls back to skipping a single
            // byte.
            if (n == 0 || n > srcLeft) n = srcLeft > 0 ? 1 : 0;
            out += '?';
            src += n;
            srcLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t Utf8Length(std::string_view s) {
    const auto b = static_cast<unsigned char>(s[0]);
    // Lead bytes: below 0x80 are one byte, 110xxxxx two, 1110xxxx three and 11110xxx four; a stray
    // continuation byte or an invalid lead counts as one.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence that is cut short, or has a byte that is not a continuation byte, counts as one
    // byte, so only that byte becomes "?".
    if (n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
    return n;
}

std::size_t GbkLength(std::string_view s) {
    const auto b = static_cast<unsigned char>(s[0]);
    // A two-byte GBK character has a lead byte of 0x81..0xFE and a trail byte of 0x40..0xFE other
    // than 0x7F; anything else is one byte.
    if (b >= 0x81 && b <= 0xFE && s.size() >= 2) {
        const auto t = static_cast<unsigned char>(s[1]);
        if (t >= 0x40 && t <= 0xFE && t != 0x7F) return 2;
    }
    return 1;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    Converter c("UTF-8", "GBK");
    return c.Run(gbk, GbkLength);
}

std::string Utf8ToGbk(std::string_view utf8) {
    Converter c("GBK", "UTF-8");
    return c.Run(utf8, Utf8Length);
}

std::string Utf8ToGbkFitting(std::string_view utf8, std::size_t width) {
    const std::string gbk = Utf8ToGbk(utf8);
    std::size_t i = 0;
    while (i < gbk.size()) {
        const std::size_t n = GbkLength(std::string_view(gbk).substr(i));
        // Stops before a character that would pass width. Example: width 7, six one-byte
        // characters, then a two-byte one: i = 6 and n = 2, and 8 > 7, so 6 bytes are kept.
        if (i + n > width) break;
        i += n;
    }
    return gbk.substr(0, i);
}

}  // namespace zephil
