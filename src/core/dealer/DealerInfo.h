// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dealer tool's record of the identity and dealer block (radio addresses
// 0x3B00-0x3BFF), its defaults, and the codec between the record and the
// 256 bytes of the block. Offsets are from 0x3B00:
//
//   offset width encoding  field                   dealer tool
//     0      7   text A    model identity          tested, never changed
//     7      4   text A    version text            never changed
//    11      2   version   RfFw                    shown
//    13      2   version   LcdFw                   shown
//    15      1   number    BandCode 0..2           written
//    16      1   bits      0 FactoryFlag           shown
//                          1 FreqSetFlag, 2 StunFlag, 3 KillFlag   written
//                          4..7 unused             never changed
//    17      3   -         unused                  never changed
//    20      4   text A    UserCode                shown
//    24      4   text A    RadioPassword           written
//    28      4   text A    AreaCode                shown
//    32     16   text B    SerialNumber            shown
//    48     16   text B    ProductedDate           shown
//    64      8   text B    ManufactureCode         shown
//    72      8   -         unused                  never changed
//    80     16   text B    MaintainedDate          shown
//    96     16   text B    DealerCode              written
//   112     16   text B    StockDate               written
//   128     16   text B    SellDate                written
//   144     16   text B    Seller                  written
//   160     80   text B    MaintainedDescription   shown
//   240     16   -         (the programming application's view shows it as
//                          the end of the description)        never changed
//
// Text A: one single-byte character per byte, up to the first 00 or FF.
// Text B: GBK bytes up to the first 00 or FF, so Chinese text fits.
// Both are written left-aligned and filled with 00; a text is cut at the last
// whole character that fits, never inside a double-byte one.
// Version: major, minor; shown as "V" + major in hexadecimal without leading
// zero + "." + minor as two hexadecimal digits (01 00 -> "V1.00").
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/Bytes.h"

namespace zephil {

constexpr int kDealerBlockBase = 0x3B00;
constexpr std::size_t kDealerBlockSize = 256;
using DealerBlock = std::array<Byte, kDealerBlockSize>;

constexpr std::size_t kDealerModelOffset = 0;
constexpr std::size_t kDealerModelWidth = 7;
constexpr std::size_t kDealerVersionOffset = 7;  // the version text, never changed
constexpr std::size_t kDealerVersionWidth = 4;
constexpr std::size_t kDealerBandOffset = 15;
constexpr std::size_t kDealerFlagsOffset = 16;
constexpr int kDealerBandCount = 3;

constexpr std::string_view kDefaultVersionText = "V1.00";

struct DealerInfo {
    std::string RadioModel = "ZEPHILP";  // never taken from the block
    std::string RfFw{kDefaultVersionText};
    std::string LcdFw{kDefaultVersionText};
    int BandCode = 0;
    int FactoryFlag = 0;
    int FreqSetFlag = 0;
    int StunFlag = 0;
    int KillFlag = 0;
    std::string UserCode = "PTVK";
    std::string RadioPassword;
    std::string AreaCode;
    std::string SerialNumber;
    std::string ProductedDate;
    std::string ManufactureCode;
    std::string MaintainedDate;
    std::string DealerCode;
    std::string StockDate;
    std::string SellDate;
    std::string Seller;
    std::string MaintainedDescription;

    bool operator==(const DealerInfo&) const = default;
};

// One field of the block: the layout table above as data. It drives the
// decoder, the encoder and the field names of the command line.
enum class DealerEncoding { Version, Number, Bit, TextA, TextB };

struct DealerField {
    std::string_view name;  // the member's name, e.g. "DealerCode"
    DealerEncoding encoding;
    std::size_t offset;
    std::size_t width;  // bytes; for Bit the bit number in the byte at offset
    bool written;       // the dealer tool writes it into the radio
    std::string DealerInfo::*text = nullptr;
    int DealerInfo::*number = nullptr;
};

// Every field of DealerInfo that the block holds, in block order.
std::span<const DealerField> DealerFields();
// nullptr when no field has that name.
const DealerField* FindDealerField(std::string_view name);

// The value of a field as text ("1", "V1.05", "PTVK").
std::string DealerFieldText(const DealerInfo& info, const DealerField& field);
// Sets a written field from text. Answers "" or why the value does not fit:
// BandCode 0..2, flags 0 or 1, the password at most 4 printable single-byte
// characters, the other texts at most their width in GBK bytes. A field the
// dealer tool does not write is refused.
std::string SetDealerFieldText(DealerInfo& info, const DealerField& field, std::string_view value);

struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};
CalendarDate LocalToday();

// The record as the tool starts: the defaults of the table in DealerInfo, and
// SerialNumber "YYYYMMDD00000001", ProductedDate = shortDate (the date as the
// system writes it; "" gives "YYYY-MM-DD"), ManufactureCode "MM-1-E-1".
DealerInfo InitDealerInfo(const CalendarDate& today, std::string_view shortDate = {});

// Decodes every field except RadioModel.
void SetDealerInfoByBlock(DealerInfo& info, const DealerBlock& block);
// Encodes the written fields; no other byte changes. A BandCode outside 0..2
// (a radio with an erased band byte, say) leaves byte 15 as it is.
void SetBlockByDealerInfo(DealerBlock& block, const DealerInfo& info);

// The model identity of bytes 0..6 ("ZEPHILP").
std::string DealerModelOf(const DealerBlock& block);

std::string MakeVersionText(Byte major, Byte minor);
// "V1.5", "v1.5" and "1.5" give "V1.05"; major and minor are one or two
// hexadecimal digits, so every text MakeVersionText makes reads back as
// itself ("V2.0A"). Anything else gives fallback.
std::string ParseVersionText(std::string_view text, std::string_view fallback = kDefaultVersionText);

// The serial number after a written radio: the part after the first 8
// characters, or else the whole text, counted up by one with at least 8
// digits when it is a number; otherwise unchanged. At most 16 characters.
std::string NextSerialNumber(std::string_view serialNumber);

// Text A and text B of a field (see above), as UTF-8.
std::string DecodeTextA(std::span<const Byte> field);
std::string DecodeTextB(std::span<const Byte> field);
// Writes text (UTF-8; trailing blanks and what follows a NUL dropped) into
// field: GBK, cut at the last whole character that fits, filled with 00.
void EncodeDealerText(std::span<Byte> field, std::string_view text);

}  // namespace zephil
