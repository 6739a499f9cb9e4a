// SPDX-License-Identifier: GPL-3.0-or-later
#include "dealer/EmbeddedInfo.h"

#include <algorithm>

#include "base/TextUtil.h"
#include "dealer/DealerInfo.h"
#include "image/Identity.h"
#include "text/CodePage.h"

namespace zephil {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Erased memory reads back as FF, which no GBK character uses; a long text
// shows it as the character of that code rather than as a question mark.
constexpr char kCharFF[] = "\xC3\xBF";  // U+00FF in UTF-8

// Clamps the field to the buffer. An offset at or past the end gives an empty span, and a field
// running past the end is shortened. Example: a 170-byte block, offset 160, width 96 gives 10
// bytes.
std::span<const Byte> Field(std::span<const Byte> block, std::size_t offset, std::size_t width) {
    if (offset >= block.size()) return {};
    return block.subspan(offset, std::min(width, block.size() - offset));
}

// Bytes beyond the buffer read as 0, so a short block decodes as if its missing bytes were 00.
Byte At(std::span<const Byte> block, std::size_t offset) {
    return offset < block.size() ? block[offset] : 0;
}

// No leading zero: 0x05 gives "5", 0x1A gives "1A", 0x00 gives "0".
std::string Hex(Byte b) {
    std::string s;
    if (b >= 16) s += kHexDigits[b >> 4];
    s += kHexDigits[b & 0x0F];
    return s;
}

}  // namespace

std::string FirmwareVersionText(Byte major, Byte minor) {
    std::string s = "V" + Hex(major) + ".";
    // The minor part always has two digits, unlike the major: 0x05 gives "05".
    s += kHexDigits[minor >> 4];
    s += kHexDigits[minor & 0x0F];
    return s;
}

std::string EmbeddedShortText(std::span<const Byte> field) {
    // At most the first kShortTextWidth bytes are passed to DecodeTextA; a shorter field is passed
    // whole.
    return DecodeTextA(field.first(std::min(field.size(), kShortTextWidth)));
}

std::string EmbeddedLongText(std::span<const Byte> field) {
    // The scan ends at the first 00 or at the field's end; bytes after a 00 are never looked at.
    const auto end = std::find(field.begin(), field.end(), Byte{0x00});
    std::string text;
    std::string run;  // GBK bytes up to the next FF
    // Each run of bytes between FF bytes is converted from GBK on its own, and each FF becomes
    // U+00FF. Example: bytes 41 FF 42 give "A", U+00FF, "B".
    const auto flush = [&] {
        if (!run.empty()) text += GbkToUtf8(run);
        run.clear();
    };
    for (auto it = field.begin(); it != end; ++it) {
        if (*it == 0xFF) {
            flush();
            text += kCharFF;
        } else {
            run += static_cast<char>(*it);
        }
    }
    // Converts the run left after the last FF, or the whole text when there was no FF.
    flush();
    return CutAtNul(text);
}

const std::string& EmbeddedText1(const EmbeddedInfo& info, int index) {
    // Static, so the reference returned for an out-of-range index stays valid after the call.
    static const std::string none;
    // Indexes follow the Text1 numbering given in the struct's field comments, not the order of
    // the fields in the block.
    switch (index) {
        case 0:
            return info.AreaCode;
        case 1:
            return info.SerialNumber;
        case 2:
            return info.ProductedDate;
        case 3:
            return info.MaintainedDate;
        case 4:
            return info.MaintainedDescription;
        case 5:
            return info.RfFw;
        case 6:
            return info.ManufactureCode;
        case 7:
            return info.UserCode;
        case 8:
            return info.DealerCode;
        case 9:
            return info.StockDate;
        case 10:
            return info.SellDate;
        case 11:
            return info.Seller;
        case 12:
            return info.LcdFw;
        default:
            return none;
    }
}

EmbeddedInfo DecodeEmbeddedInfo(std::span<const Byte> block) {
    namespace O = EmbeddedOffset;
    const auto shortText = [&](std::size_t offset) {
        return EmbeddedShortText(Field(block, offset, kShortTextWidth));
    };
    const auto longText = [&](std::size_t offset, std::size_t width) {
        return EmbeddedLongText(Field(block, offset, width));
    };

    EmbeddedInfo info;
    // Each version reads two bytes. Bytes missing from a short buffer read as 0, giving "V0.00".
    info.RfFw = FirmwareVersionText(At(block, O::RfFw), At(block, O::RfFw + 1));
    info.LcdFw = FirmwareVersionText(At(block, O::LcdFw), At(block, O::LcdFw + 1));
    info.BandByte = At(block, O::Band);
    // BandByte keeps the raw byte while BandIndex falls back to 0 for any byte of kBandSetCount or
    // more. Example: byte 7 gives BandByte 7 and BandIndex 0.
    info.BandIndex = info.BandByte < kBandSetCount ? info.BandByte : 0;
    info.BandLabel = BandLabelOf(info.BandIndex);
    info.BandDescription = BandDescriptionOf(info.BandIndex);
    // Set from a fixed model name, whatever the block holds.
    info.RadioType = ModelDisplayNameOf(kExpectedModelName);

    info.UserCode = shortText(O::UserCode);
    info.AreaCode = shortText(O::AreaCode);
    info.SerialNumber = longText(O::SerialNumber, 16);
    info.ProductedDate = longText(O::ProductedDate, 16);
    info.ManufactureCode = longText(O::ManufactureCode, 8);
    info.MaintainedDate = longText(O::MaintainedDate, 16);
    info.DealerCode = longText(O::DealerCode, 16);
    info.StockDate = longText(O::StockDate, 16);
    info.SellDate = longText(O::SellDate, 16);
    info.Seller = longText(O::Seller, 16);
    // The description runs to the block's end: 256 - 160 = 96 bytes.
    info.MaintainedDescription =
        longText(O::MaintainedDescription, kEmbeddedBlockSize - O::MaintainedDescription);
    return info;
}

}  // namespace zephil
