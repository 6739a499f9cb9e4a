#include "image/Channel.h"

#include <algorithm>

#include "base/TextUtil.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"

namespace zephil {

namespace {

bool IsMemoryChannel(int n) {
    return n >= 1 && n <= kMemoryChannelCount;
}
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

    if (!Fits(r.ShiftDir, 3) || !Fits(r.TxPower, 3) || !Fits(r.Scrambler, 1) || !Fits(r.TalkAround, 1) ||
        !Fits(r.TxInhibit, 1) || !Fits(r.Reverse, 1) || !Fits(r.Bandwidth, 3) || !Fits(r.TxToneType, 3) ||
        !Fits(r.RxToneType, 3) || !Fits(r.DTMFCode, 15) || !Fits(r.RxCTCSS, 255) || !Fits(r.TxCTCSS, 255) ||
        !Fits(r.BusyLock, 255) || !Fits(r.DTMFPTTID, 15) || !Fits(r.FiveTonePTTID, 15) ||
        !Fits(r.SquelchMode, 255) || !Fits(r.OptSignal, 255) || !Fits(r.TwoToneCode, 255) ||
        !Fits(r.FiveToneID, 255))
        return false;

    slot[8] = 0;
    slot[9] = static_cast<Byte>(r.ShiftDir | r.TxPower << 2 | r.Scrambler << 4 | r.TalkAround << 7);
    slot[10] = static_cast<Byte>(r.TxInhibit | r.Reverse << 1 | r.Bandwidth << 2);
    slot[11] = static_cast<Byte>(r.TxToneType | r.RxToneType << 2 | r.DTMFCode << 4);
    slot[12] = static_cast<Byte>(r.RxCTCSS);
    slot[13] = static_cast<Byte>(r.TxCTCSS);
    // 16-bit fields keep their bit pattern, so whatever was read is written back.
    const auto put16 = [slot](int at, std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        slot[at] = static_cast<Byte>(u & 0xFF);
        slot[at + 1] = static_cast<Byte>(u >> 8);
    };
    put16(14, r.RxDCS);
    put16(16, r.TxDCS);
    slot[18] = static_cast<Byte>(r.BusyLock);
    slot[19] = static_cast<Byte>(r.DTMFPTTID | r.FiveTonePTTID << 4);
    slot[20] = static_cast<Byte>(r.SquelchMode);
    slot[21] = static_cast<Byte>(r.OptSignal);
    slot[22] = static_cast<Byte>(r.TwoToneCode);
    slot[23] = static_cast<Byte>(r.FiveToneID);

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
    put16(30, r.UserCTCSS);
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

    // The radio keeps no direction of its own in the TRF slot: a transmit
    // frequency present means a separate one. An offset direction that this
    // program wrote (1 or 2) is kept, so the default TRF channel's +1 MHz offset
    // does not come back as a transmit frequency of 1 MHz. A channel without
    // shift is written with a zero transmit field and direction 0: no
    // frequency, so it reads back without shift rather than split on 0 MHz.
    if (r.ChannelNo == kChannelTRF) {
        const int bits = slot[9] & 3;
        const bool noTransmit = tx.empty() || (bits == 0 && tx == "00000000");
        r.ShiftDir = noTransmit                                            ? ShiftDir::None
                     : (bits == ShiftDir::Plus || bits == ShiftDir::Minus) ? bits
                                                                           : ShiftDir::Split;
    } else {
        r.ShiftDir = slot[9] & 3;
    }
    r.TxPower = slot[9] >> 2 & 3;
    r.Scrambler = slot[9] >> 4 & 1;
    r.TalkAround = slot[9] >> 7 & 1;
    r.TxInhibit = slot[10] & 1;
    r.Reverse = slot[10] >> 1 & 1;
    r.Bandwidth = slot[10] >> 2 & 3;
    r.TxToneType = slot[11] & 3;
    r.RxToneType = slot[11] >> 2 & 3;
    r.DTMFCode = slot[11] >> 4;
    r.RxCTCSS = slot[12];
    r.TxCTCSS = slot[13];
    const auto get16 = [slot](int at) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(slot[at] | slot[at + 1] << 8));
    };
    r.RxDCS = get16(14);
    r.TxDCS = get16(16);
    r.BusyLock = slot[18];
    r.DTMFPTTID = slot[19] & 0x0F;
    r.FiveTonePTTID = slot[19] >> 4;
    r.SquelchMode = slot[20];
    r.OptSignal = slot[21];
    r.TwoToneCode = slot[22];
    r.FiveToneID = slot[23];

    std::string name;
    for (int k = 0; k < 6; ++k) name += NameChar(slot[24 + k]);
    name = TrimRight(name);
    if (name.size() <= 5) name += '\0';
    r.Name = name;

    r.UserCTCSS = get16(30);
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
