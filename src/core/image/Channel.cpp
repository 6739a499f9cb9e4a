// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Channel.h"

#include <algorithm>

#include "base/TextUtil.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"

namespace zephil {

namespace {

bool IsChannelNumber(int n) {
    return n >= 1 && n <= kChannelTRF;
}

// The 8 digits of a frequency field in the image: the text without trailing
// blanks and NUL tail, "" taken as none (F...), completed with "0" on the right
// to 9 characters, of which the last 8 count.
std::string SlotDigits(const FixedText<9>& field) {
    std::string s = CutAtNul(field.str());
    if (s.empty()) s = "FFFFFFFF";
    while (s.size() < 9) s += '0';
    return s.substr(s.size() - 8);
}

bool PutBcd(const std::string& digits, Byte* out) {
    for (std::size_t k = 0; k < 4; ++k) {
        const int hi = HexValue(digits[2 * k]);
        const int lo = HexValue(digits[2 * k + 1]);
        if (hi < 0 || lo < 0) return false;
        out[k] = static_cast<Byte>(hi * 16 + lo);
    }
    return true;
}

// Four bytes as 8 hexadecimal digits, or "" when they are not all decimal.
std::string BcdDigits(const Byte* in) {
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (std::size_t k = 0; k < 4; ++k) {
        s += hex[in[k] >> 4];
        s += hex[in[k] & 0x0F];
    }
    for (char c : s)
        if (c < '0' || c > '9') return {};
    return s;
}

// The list length, kept within the array even when a damaged count came in.
int Count(const ChannelList& list) {
    return std::clamp(list.UFreDataCount, 0, kChannelListSize);
}

bool Fits(int value, int maxValue) {
    return value >= 0 && value <= maxValue;
}

// A field of width bits holds 0..2^width-1; a 16-bit field any bit pattern.
bool FitsWidth(int value, int width) {
    return width == 16 || Fits(value, (1 << width) - 1);
}

// 16-bit fields keep their bit pattern, so whatever was read is written back.
void PutWord(Byte* at, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    at[0] = static_cast<Byte>(u & 0xFF);
    at[1] = static_cast<Byte>(u >> 8);
}
std::int16_t GetWord(const Byte* at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | at[1] << 8));
}

// The packed fields of a slot, each once: byte, first bit, width in bits,
// field. A 16-bit field is two bytes, little-endian. The frequencies and the
// name have forms of their own (below); the TRF channel's direction has a
// rule of its own on reading.
template <class V, class R>
void PackedFields(V& v, R& r) {
    v(9, 0, 2, r.ShiftDir);
    v(9, 2, 2, r.TxPower);
    v(9, 4, 1, r.Scrambler);
    v(9, 7, 1, r.TalkAround);
    v(10, 0, 1, r.TxInhibit);
    v(10, 1, 1, r.Reverse);
    v(10, 2, 2, r.Bandwidth);
    v(11, 0, 2, r.TxToneType);
    v(11, 2, 2, r.RxToneType);
    v(11, 4, 4, r.DTMFCode);
    v(12, 0, 8, r.RxCTCSS);
    v(13, 0, 8, r.TxCTCSS);
    v(14, 0, 16, r.RxDCS);
    v(16, 0, 16, r.TxDCS);
    v(18, 0, 8, r.BusyLock);
    v(19, 0, 4, r.DTMFPTTID);
    v(19, 4, 4, r.FiveTonePTTID);
    v(20, 0, 8, r.SquelchMode);
    v(21, 0, 8, r.OptSignal);
    v(22, 0, 8, r.TwoToneCode);
    v(23, 0, 8, r.FiveToneID);
    v(30, 0, 16, r.UserCTCSS);
}

char NameChar(Byte b) {
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || b == '-') return static_cast<char>(b);
    return ' ';
}

}  // namespace

int FindChannelIndex(const ChannelList& list, int n) {
    for (int i = 0; i < Count(list); ++i)
        if (list.UFreData[static_cast<std::size_t>(i)].ChannelNo == n) return i;
    return -1;
}

bool ChannelExists(const ChannelList& list, int n) {
    return FindChannelIndex(list, n) >= 0;
}

void DeleteChannel(ChannelList& list, int n) {
    const int at = FindChannelIndex(list, n);
    if (at < 0) return;
    auto first = list.UFreData.begin() + at;
    std::move(first + 1, list.UFreData.begin() + Count(list), first);
    list.UFreDataCount = Count(list) - 1;
}

FreData DefaultChannelRecord(int n) {
    FreData r;
    r.ChannelNo = static_cast<std::int16_t>(n);
    return r;
}

FreData NewChannelRecord(int n, std::string_view rxText) {
    FreData r = DefaultChannelRecord(n);
    r.Present = 1;
    r.RxFreq = FreqTextToDigits(rxText);
    r.TxFreq = "000000000";
    r.ShiftDir = ShiftDir::None;
    return r;
}

bool AddChannel(ChannelList& list, const FreData& record) {
    const int count = Count(list);
    if (count >= kChannelListSize || ChannelExists(list, record.ChannelNo)) return false;
    list.UFreData[static_cast<std::size_t>(count)] = record;
    list.UFreDataCount = count + 1;
    return true;
}

void CopyChannel(ChannelList& list, int n) {
    const int at = FindChannelIndex(list, n);
    if (at >= 0 && list.UFreData[static_cast<std::size_t>(at)].Present == 1)
        list.ChannelClipboard = list.UFreData[static_cast<std::size_t>(at)];
    else
        list.ChannelClipboard.Present = 0;
}

void CutChannel(ChannelList& list, int n) {
    CopyChannel(list, n);
    if (list.ChannelClipboard.Present == 1) DeleteChannel(list, n);
}

void PasteChannel(ChannelList& list, int n) {
    if (list.ChannelClipboard.Present != 1) {
        DeleteChannel(list, n);
        return;
    }
    if (!IsChannelNumber(n)) return;
    FreData record = list.ChannelClipboard;
    record.ChannelNo = static_cast<std::int16_t>(n);
    const int at = FindChannelIndex(list, n);
    if (at >= 0)
        list.UFreData[static_cast<std::size_t>(at)] = record;
    else
        AddChannel(list, record);
}

std::string ChannelLabel(int n) {
    switch (n) {
        case kChannelVFO1:
            return "VFO1";
        case kChannelVFO2:
            return "VFO2";
        case kChannelTRF:
            return "RT";
        default:
            return std::to_string(n);
    }
}

std::vector<std::string> MemoryChannelList(const ChannelList& list) {
    std::vector<int> numbers;
    for (int i = 0; i < Count(list); ++i) {
        const int n = list.UFreData[static_cast<std::size_t>(i)].ChannelNo;
        if (IsMemoryChannel(n)) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(std::to_string(n));
    if (out.empty()) out.push_back("1");
    return out;
}

int NearestMemChannel(const ChannelList& list, int index) {
    if (IsMemoryChannel(index + 1) && ChannelExists(list, index + 1)) return index;
    int result = 0;
    for (int i = 0; i < Count(list); ++i) {
        const int n = list.UFreData[static_cast<std::size_t>(i)].ChannelNo;
        if (IsMemoryChannel(n)) result = n - 1;
    }
    return result;
}

int ChannelSlotAddress(int n) {
    if (IsMemoryChannel(n)) return (n - 1) * kSlotSize;
    if (n == kChannelVFO1) return 6400;
    if (n == kChannelVFO2) return 6432;
    if (n == kChannelTRF) return 12928;
    return -1;
}

bool ChannelMapBit(const CommImage& image, int mapAddress, int n) {
    if (!IsMemoryChannel(n)) return false;
    const auto at = static_cast<std::size_t>(mapAddress + (n - 1) / 8);
    return at < image.CommData.size() && (image.CommData[at] >> ((n - 1) % 8) & 1) != 0;
}

void SetChannelMapBit(CommImage& image, int mapAddress, int n, bool on) {
    if (!IsMemoryChannel(n)) return;
    const auto at = static_cast<std::size_t>(mapAddress + (n - 1) / 8);
    if (at >= image.CommData.size()) return;
    const auto mask = static_cast<Byte>(1u << ((n - 1) % 8));
    if (on)
        image.CommData[at] |= mask;
    else
        image.CommData[at] &= static_cast<Byte>(~mask);
}

bool EncodeChannel(const FreData& r, CommImage& image, int address) {
    if (address < 0 || static_cast<std::size_t>(address) + kSlotSize > image.CommData.size()) return false;
    Byte* slot = image.CommData.data() + address;

    if (!PutBcd(SlotDigits(r.RxFreq), slot)) return false;
    if (!PutBcd(SlotDigits(r.TxFreq), slot + 4)) return false;

    bool fits = true;
    auto check = [&fits](int, int, int width, std::int16_t value) { fits = fits && FitsWidth(value, width); };
    PackedFields(check, r);
    if (!fits) return false;

    // Bits no field owns (byte 8, bits 5-6 of byte 9) are written as zeros.
    std::fill(slot + 8, slot + 24, Byte{0});
    auto put = [slot](int at, int firstBit, int width, std::int16_t value) {
        if (width == 16)
            PutWord(slot + at, value);
        else
            slot[at] = static_cast<Byte>(slot[at] | value << firstBit);
    };
    PackedFields(put, r);

    // The radio shows single-byte characters only; a double-byte character
    // (bytes above 127) cannot be written.
    const std::string name = CutAtNul(r.Name.str());
    for (std::size_t k = 0; k < 6; ++k) {
        if (k < name.size()) {
            const auto c = static_cast<unsigned char>(name[k]);
            if (c > 127) return false;
            slot[24 + k] = c;
        } else {
            slot[24 + k] = 0x20;
        }
    }
    return true;
}

void DecodeChannel(FreData& r, const CommImage& image, int address) {
    if (address < 0 || static_cast<std::size_t>(address) + kSlotSize > image.CommData.size()) {
        r.Present = 0;
        return;
    }
    const Byte* slot = image.CommData.data() + address;

    const std::string rx = BcdDigits(slot);
    if (rx.empty()) {
        r.Present = 0;
        return;
    }
    r.RxFreq = "0" + rx;
    const std::string tx = BcdDigits(slot + 4);
    r.TxFreq = tx.empty() ? std::string("000000000") : "0" + tx;

    auto get = [slot](int at, int firstBit, int width, std::int16_t& value) {
        if (width == 16)
            value = GetWord(slot + at);
        else
            value = static_cast<std::int16_t>(slot[at] >> firstBit & ((1 << width) - 1));
    };
    PackedFields(get, r);

    // The radio keeps no direction of its own in the TRF slot: a transmit
    // frequency present means a separate one. An offset direction that this
    // program wrote (1 or 2) is kept, so the default TRF channel's +1 MHz offset
    // does not come back as a transmit frequency of 1 MHz. A channel without
    // shift is written with a zero transmit field and direction 0: no
    // frequency, so it reads back without shift rather than split on 0 MHz.
    if (r.ChannelNo == kChannelTRF) {
        const int bits = r.ShiftDir;
        const bool noTransmit = tx.empty() || (bits == 0 && tx == "00000000");
        r.ShiftDir = noTransmit                                            ? ShiftDir::None
                     : (bits == ShiftDir::Plus || bits == ShiftDir::Minus) ? bits
                                                                           : ShiftDir::Split;
    }

    std::string name;
    for (int k = 0; k < 6; ++k) name += NameChar(slot[24 + k]);
    name = TrimRight(name);
    if (name.size() <= 5) name += '\0';
    r.Name = name;
}

bool SetCommDataByFrequency(const ChannelList& list, CommImage& image) {
    MarkExportRange(image, ExportGroup::Channels, kValidMapAddress, 64);
    for (int i = 0; i < Count(list); ++i) {
        const FreData& r = list.UFreData[static_cast<std::size_t>(i)];
        const int address = ChannelSlotAddress(r.ChannelNo);
        if (address < 0) return false;
        if (IsMemoryChannel(r.ChannelNo)) {
            if (!Fits(r.Present, 1) || !Fits(r.ScanAdd, 1)) return false;
            if (r.Present) SetChannelMapBit(image, kValidMapAddress, r.ChannelNo, true);
            if (r.ScanAdd) SetChannelMapBit(image, kScanMapAddress, r.ChannelNo, true);
        }
        if (!EncodeChannel(r, image, address)) return false;
        if (IsMemoryChannel(r.ChannelNo) && image.exportSink) {
            MarkExportRange(image, ExportGroup::Channels, address, kSlotSize);
            image.exportSink->AddExportChannel(r);
        }
    }
    return true;
}

void SetFrequencyByCommData(ChannelList& list, const CommImage& image) {
    list.UFreDataCount = 0;
    for (int i = 0; i < kChannelListSize; ++i) {
        // Start from the record at the next list position: StepIndex and the
        // reserved fields are not in the image and keep what that position held.
        FreData r = list.UFreData[static_cast<std::size_t>(list.UFreDataCount)];
        const int n = i + 1;
        r.ChannelNo = static_cast<std::int16_t>(n);
        if (IsMemoryChannel(n)) {
            r.Present = ChannelMapBit(image, kValidMapAddress, n) ? 1 : 0;
            r.ScanAdd = ChannelMapBit(image, kScanMapAddress, n) ? 1 : 0;
        } else {
            r.Present = 1;
            r.ScanAdd = 0;
        }
        if (r.Present != 1) continue;
        DecodeChannel(r, image, ChannelSlotAddress(n));
        if (r.Present == 1) list.UFreData[static_cast<std::size_t>(list.UFreDataCount++)] = r;
    }
}

}  // namespace zephil
