// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Option.h"

#include <initializer_list>

#include "base/TextUtil.h"
#include "image/Formats.h"

namespace zephil {

namespace {

constexpr std::size_t kPowerOnTextUsed = 7;
constexpr std::size_t kPasswordLen = 6;

bool IsDigit(Byte b) {
    return b >= '0' && b <= '9';
}
bool IsPowerOnChar(Byte b) {
    return IsDigit(b) || (b >= 'A' && b <= 'Z') || b == '-';
}

// The image table: each field at its address, in address order, which is the
// order the encoder writes them. An array field takes one byte per element;
// the flags are bit 0 upwards of one byte. O is OptionRecord, const when
// encoding.
template <class V, FieldsOf<OptionRecord> O, class SendTime>
void ImageLayout(V& v, O& o, SendTime& sendTime) {
    v.Text(0x1980, o.PowerOnText);
    v(0x3200, o.KeyBeep);
    v(0x3201, o.FreqStep);
    v(0x3202, o.DisplayModeA);
    v(0x3204, o.SquelchA);
    v(0x3205, o.SquelchB);
    v(0x3206, o.SpeakerVolume);
    v(0x3207, o.PowerOnPasswordOn);
    v(0x3208, o.ScanMode);
    v(0x3209, o.ScanResume);
    v(0x320A, o.AutoPowerOn);
    v(0x320B, o.MainSubDirection);
    v(0x320C, o.ChannelPath);
    v(0x320D, o.Backlight);
    v(0x320E, o.TOT);
    v(0x320F, o.AutoPowerOff);
    v(0x3210, o.ToneBurst);
    v(0x3211, o.DisplayDirection);
    v(0x3212, o.MicKeyBrightness);
    v(0x3213, o.SpeakerSwitch);
    v(0x3214, o.QuickKey);
    v(0x3218, o.TailElimMode);
    v(0x3219, o.TailElimFreq);
    v(0x321A, sendTime);  // DTMF send time, carried with this block
    v.Flags(0x321B,
            {&o.KnobMode, &o.TrfEnable, &o.PowerOnReset, &o.ChannelStore, &o.ChannelLock, &o.SqlKeyFunction});
    v(0x321C, o.VoxOn);
    v(0x321D, o.VoxLevel);
    v(0x321E, o.VoxDelay);
    v.Password(0x3240, o.PowerOnPassword);
    v(0x3250, o.KeyAssign);
    v(0x3260, o.MemChannelA);
    v(0x3261, o.WorkModeA);
    v(0x3267, o.MemChannelB);
    v(0x3268, o.WorkModeB);
}

// Writes the table; the first value that does not fit in a byte stops it.
struct Encoder {
    CommImage& image;
    bool ok = true;

    void operator()(std::size_t addr, int value) { ok = ok && PutByte(image, addr, value); }
    template <std::size_t N>
    void operator()(std::size_t addr, const std::array<std::int16_t, N>& values) {
        for (std::size_t i = 0; i < N; ++i) (*this)(addr + i, values[i]);
    }
    void Flags(std::size_t addr, std::initializer_list<const std::int16_t*> bits) {
        int sum = 0;  // each value used as it stands, as the radio's program does
        int weight = 1;
        for (const std::int16_t* bit : bits) {
            sum += weight * *bit;
            weight *= 2;
        }
        (*this)(addr, sum);
    }
    void Text(std::size_t addr, const FixedText<8>& text) {
        if (!ok) return;
        const std::string t = CutAtNul(text.str());
        for (std::size_t i = 0; i < kPowerOnTextUsed; ++i)
            image.CommData[addr + i] = i < t.size() ? static_cast<Byte>(t[i]) : Byte{0x20};
    }
    void Password(std::size_t addr, const FixedText<6>& text) {
        if (!ok) return;
        const std::string t = CutAtNul(text.str());
        for (std::size_t i = 0; i < kPasswordLen; ++i)
            image.CommData[addr + i] = i < t.size() ? static_cast<Byte>(t[i]) : Byte{0};
    }
};

struct Decoder {
    const CommImage& image;

    void operator()(std::size_t addr, std::int16_t& value) { value = image.CommData[addr]; }
    template <std::size_t N>
    void operator()(std::size_t addr, std::array<std::int16_t, N>& values) {
        for (std::size_t i = 0; i < N; ++i) (*this)(addr + i, values[i]);
    }
    void Flags(std::size_t addr, std::initializer_list<std::int16_t*> bits) {
        int bit = 0;
        for (std::int16_t* field : bits) *field = (image.CommData[addr] >> bit++) & 1;
    }
    // Only digits, capital letters and "-" come back; anything else is a blank.
    void Text(std::size_t addr, FixedText<8>& text) {
        std::string t;
        for (std::size_t i = 0; i < kPowerOnTextUsed; ++i) {
            const Byte b = image.CommData[addr + i];
            t += IsPowerOnChar(b) ? static_cast<char>(b) : ' ';
        }
        text = CutAtNul(t);
    }
    // The digits up to the first byte that is not one.
    void Password(std::size_t addr, FixedText<6>& text) {
        std::string t;
        for (std::size_t i = 0; i < kPasswordLen && IsDigit(image.CommData[addr + i]); ++i)
            t += static_cast<char>(image.CommData[addr + i]);
        text = t;
    }
};

}  // namespace

const std::vector<std::string>& FreqStepNames() {
    return StepNames();  // the same steps as a channel's
}

bool SetCommDataByOption(const OptionRecord& option, std::int16_t sendTime, CommImage& image) {
    Encoder encode{image};
    ImageLayout(encode, option, sendTime);
    if (!encode.ok) {
        image.CommDataOK = false;
        return false;
    }
    // A running production export records the blocks of this group.
    MarkExportRange(image, ExportGroup::Functions, 0x1980, 16);
    MarkExportRange(image, ExportGroup::Functions, 0x3200, 112);
    return true;
}

void GetCommDataByOption(const CommImage& image, OptionRecord& option, std::int16_t& sendTime) {
    Decoder decode{image};
    ImageLayout(decode, option, sendTime);
}

void SetDefaultOptions(OptionRecord& option) {
    OptionRecord defaults;
    defaults.VoxOn = option.VoxOn;
    defaults.VoxLevel = option.VoxLevel;
    defaults.VoxDelay = option.VoxDelay;
    defaults.ReservedRest = option.ReservedRest;
    option = defaults;
}

}  // namespace zephil
