// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The identity and dealer information block (radio addresses 0x3B00-0x3BFF)
// as the programming application shows it, read-only, in its embedded
// information view. Offsets are from 0x3B00:
//
//   11, 12   RF firmware version (major, minor)      "V1.05"
//   13, 14   LCD firmware version                    "V1.05"
//   15       band index 0..2 (anything else: band 0)
//   20..23   user code         short text
//   28..31   area code         short text
//   32..47   serial number     long text
//   48..63   production date   long text
//   64..71   manufacture code  long text
//   80..95   maintenance date  long text
//   96..111  dealer code       long text
//   112..127 stock date        long text
//   128..143 sell date         long text
//   144..159 seller            long text
//   160..255 maintenance description, long text
//
// Short text: single-byte characters up to the first 00 or FF, at most 4.
// Long text: GBK bytes up to the first 00 (an FF does not end it), at most
// the field's width. Both then lose their trailing blanks.
#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "base/Bytes.h"

namespace zephil {

namespace EmbeddedOffset {
constexpr std::size_t RfFw = 11;
constexpr std::size_t LcdFw = 13;
constexpr std::size_t Band = 15;
constexpr std::size_t UserCode = 20;
constexpr std::size_t AreaCode = 28;
constexpr std::size_t SerialNumber = 32;
constexpr std::size_t ProductedDate = 48;
constexpr std::size_t ManufactureCode = 64;
constexpr std::size_t MaintainedDate = 80;
constexpr std::size_t DealerCode = 96;
constexpr std::size_t StockDate = 112;
constexpr std::size_t SellDate = 128;
constexpr std::size_t Seller = 144;
constexpr std::size_t MaintainedDescription = 160;
}  // namespace EmbeddedOffset

constexpr std::size_t kEmbeddedBlockSize = 256;
constexpr std::size_t kShortTextWidth = 4;

// The display texts of the view, UTF-8.
struct EmbeddedInfo {
    std::string AreaCode;               // Text1(0)
    std::string SerialNumber;           // Text1(1)
    std::string ProductedDate;          // Text1(2)
    std::string MaintainedDate;         // Text1(3)
    std::string MaintainedDescription;  // Text1(4)
    std::string RfFw;                   // Text1(5)
    std::string ManufactureCode;        // Text1(6)
    std::string UserCode;               // Text1(7)
    std::string DealerCode;             // Text1(8)
    std::string StockDate;              // Text1(9)
    std::string SellDate;               // Text1(10)
    std::string Seller;                 // Text1(11)
    std::string LcdFw;                  // Text1(12)
    // The band byte, then the band set shown: 0..2, any other byte gives 0.
    int BandByte = 0;
    int BandIndex = 0;
    std::string BandLabel;        // "Band 1".."Band 3"
    std::string BandDescription;  // UHF range CR LF VHF range
    std::string RadioType;        // "ANV_ZEPHIL"

    bool operator==(const EmbeddedInfo&) const = default;
};

// The text of box Text1(index), index 0..12; "" for any other index.
const std::string& EmbeddedText1(const EmbeddedInfo& info, int index);
constexpr int kEmbeddedText1Count = 13;

// "V" + major in capital hexadecimal without leading zero + "." + minor as two
// capital hexadecimal digits: 01 05 -> "V1.05", 1A 00 -> "V1A.00".
std::string FirmwareVersionText(Byte major, Byte minor);

// Short and long texts of a field (see the table above).
std::string EmbeddedShortText(std::span<const Byte> field);
std::string EmbeddedLongText(std::span<const Byte> field);

// Decodes the 256 bytes of the block. A shorter buffer decodes as if the
// missing bytes were 00.
EmbeddedInfo DecodeEmbeddedInfo(std::span<const Byte> block);

}  // namespace zephil
