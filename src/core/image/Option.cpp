#include "image/Option.h"

#include <type_traits>

#include "base/TextUtil.h"

namespace zephil {

namespace {

constexpr std::size_t kPowerOnTextAddr = 0x1980;
constexpr std::size_t kPowerOnTextUsed = 7;
constexpr std::size_t kSendTimeAddr = 0x321A;
constexpr std::size_t kFlagsAddr = 0x321B;
constexpr std::size_t kPasswordAddr = 0x3240;
constexpr std::size_t kPasswordLen = 6;
constexpr std::size_t kKeyAssignAddr = 0x3250;

bool IsDigit(Byte b) { return b >= '0' && b <= '9'; }
bool IsPowerOnChar(Byte b) { return IsDigit(b) || (b >= 'A' && b <= 'Z') || b == '-'; }

bool Encode(const OptionRecord& o, std::int16_t sendTime, CommImage& image) {
    auto& d = image.CommData;

    const std::string text = CutAtNul(o.PowerOnText.str());
    for (std::size_t i = 0; i < kPowerOnTextUsed; ++i)
        d[kPowerOnTextAddr + i] = i < text.size() ? static_cast<Byte>(text[i]) : Byte{0x20};

    // 0x3200..0x3219 in address order; 0x3203 has no field.
    const std::int16_t* const bytes3200[] = {
        &o.KeyBeep,          &o.FreqStep,      &o.DisplayModeA,   nullptr,
        &o.SquelchA,         &o.SquelchB,      &o.SpeakerVolume,  &o.PowerOnPasswordOn,
        &o.ScanMode,         &o.ScanResume,    &o.AutoPowerOn,    &o.MainSubDirection,
        &o.ChannelPath,      &o.Backlight,     &o.TOT,            &o.AutoPowerOff,
        &o.ToneBurst,        &o.DisplayDirection, &o.MicKeyBrightness, &o.SpeakerSwitch,
        &o.QuickKey[0],      &o.QuickKey[1],   &o.QuickKey[2],    &o.QuickKey[3],
        &o.TailElimMode,     &o.TailElimFreq,
    };
    std::size_t addr = 0x3200;
    for (const std::int16_t* field : bytes3200) {
        if (field && !PutByte(image, addr, *field)) return false;
        ++addr;
    }

    if (!PutByte(image, kSendTimeAddr, sendTime)) return false;

    const int flags = o.KnobMode + 2 * o.TrfEnable + 4 * o.PowerOnReset + 8 * o.ChannelStore +
                      16 * o.ChannelLock + 32 * o.SqlKeyFunction;
    if (!PutByte(image, kFlagsAddr, flags)) return false;

    if (!PutByte(image, 0x321C, o.VoxOn) || !PutByte(image, 0x321D, o.VoxLevel) ||
        !PutByte(image, 0x321E, o.VoxDelay))
        return false;

    const std::string password = CutAtNul(o.PowerOnPassword.str());
    for (std::size_t i = 0; i < kPasswordLen; ++i)
        d[kPasswordAddr + i] = i < password.size() ? static_cast<Byte>(password[i]) : Byte{0};

    for (std::size_t i = 0; i < o.KeyAssign.size(); ++i)
        if (!PutByte(image, kKeyAssignAddr + i, o.KeyAssign[i])) return false;

    return PutByte(image, 0x3260, o.MemChannelA) && PutByte(image, 0x3261, o.WorkModeA) &&
           PutByte(image, 0x3267, o.MemChannelB) && PutByte(image, 0x3268, o.WorkModeB);
}

}  // namespace

const std::vector<std::string>& FreqStepNames() {
    static const std::vector<std::string> names{"2.5K", "5K",  "6.25K", "10K", "12.5K",
                                                "20K",  "25K", "30K",   "50K"};
    return names;
}

bool SetCommDataByOption(const OptionRecord& option, std::int16_t sendTime, CommImage& image) {
    if (!Encode(option, sendTime, image)) {
        image.CommDataOK = false;
        return false;
    }
    // A running production export records the blocks of this group.
    MarkExportRange(image, ExportGroup::Functions, static_cast<int>(kPowerOnTextAddr), 16);
    MarkExportRange(image, ExportGroup::Functions, 0x3200, 112);
    return true;
}

void GetCommDataByOption(const CommImage& image, OptionRecord& option, std::int16_t& sendTime) {
    const auto& d = image.CommData;
    OptionRecord o = option;

    std::string text;
    for (std::size_t i = 0; i < kPowerOnTextUsed; ++i) {
        const Byte b = d[kPowerOnTextAddr + i];
        text += IsPowerOnChar(b) ? static_cast<char>(b) : ' ';
    }
    o.PowerOnText = CutAtNul(text);

    std::int16_t* const bytes3200[] = {
        &o.KeyBeep,          &o.FreqStep,      &o.DisplayModeA,   nullptr,
        &o.SquelchA,         &o.SquelchB,      &o.SpeakerVolume,  &o.PowerOnPasswordOn,
        &o.ScanMode,         &o.ScanResume,    &o.AutoPowerOn,    &o.MainSubDirection,
        &o.ChannelPath,      &o.Backlight,     &o.TOT,            &o.AutoPowerOff,
        &o.ToneBurst,        &o.DisplayDirection, &o.MicKeyBrightness, &o.SpeakerSwitch,
        &o.QuickKey[0],      &o.QuickKey[1],   &o.QuickKey[2],    &o.QuickKey[3],
        &o.TailElimMode,     &o.TailElimFreq,
    };
    std::size_t addr = 0x3200;
    for (std::int16_t* field : bytes3200) {
        if (field) *field = d[addr];
        ++addr;
    }

    const Byte flags = d[kFlagsAddr];
    o.KnobMode = flags & 1;
    o.TrfEnable = (flags >> 1) & 1;
    o.PowerOnReset = (flags >> 2) & 1;
    o.ChannelStore = (flags >> 3) & 1;
    o.ChannelLock = (flags >> 4) & 1;
    o.SqlKeyFunction = (flags >> 5) & 1;

    std::string password;
    for (std::size_t i = 0; i < kPasswordLen && IsDigit(d[kPasswordAddr + i]); ++i)
        password += static_cast<char>(d[kPasswordAddr + i]);
    o.PowerOnPassword = password;

    for (std::size_t i = 0; i < o.KeyAssign.size(); ++i) o.KeyAssign[i] = d[kKeyAssignAddr + i];
    o.MemChannelA = d[0x3260];
    o.WorkModeA = d[0x3261];
    o.MemChannelB = d[0x3267];
    o.WorkModeB = d[0x3268];
    o.VoxOn = d[0x321C];
    o.VoxLevel = d[0x321D];
    o.VoxDelay = d[0x321E];

    option = o;
    sendTime = d[kSendTimeAddr];
}

void SetDefaultOptions(OptionRecord& option) {
    OptionRecord defaults;
    defaults.VoxOn = option.VoxOn;
    defaults.VoxLevel = option.VoxLevel;
    defaults.VoxDelay = option.VoxDelay;
    defaults.ReservedRest = option.ReservedRest;
    option = defaults;
}

namespace {

// The stored fields in declared order; f is called with each field.
template <class Rec, class F>
void VisitStored(Rec& o, F&& f) {
    for (auto* v : {&o.KeyBeep, &o.FreqStep, &o.DisplayModeA, &o.Reserved1, &o.SquelchA, &o.SquelchB,
                    &o.SpeakerVolume, &o.PowerOnPasswordOn})
        f(*v);
    f(o.PowerOnPassword);
    for (auto* v : {&o.ScanMode, &o.ScanResume, &o.AutoPowerOn, &o.MainSubDirection, &o.ChannelPath,
                    &o.Backlight, &o.TOT, &o.AutoPowerOff, &o.ToneBurst, &o.DisplayDirection,
                    &o.MicKeyBrightness, &o.SpeakerSwitch})
        f(*v);
    for (auto& v : o.QuickKey) f(v);
    for (auto* v : {&o.TailElimMode, &o.TailElimFreq, &o.KnobMode, &o.TrfEnable, &o.PowerOnReset,
                    &o.ChannelStore, &o.ChannelLock, &o.SqlKeyFunction})
        f(*v);
    for (auto& v : o.KeyAssign) f(v);
    for (auto* v : {&o.MemChannelA, &o.WorkModeA, &o.MemChannelB, &o.WorkModeB}) f(*v);
    f(o.PowerOnText);
    for (auto* v : {&o.VoxOn, &o.VoxLevel, &o.VoxDelay}) f(*v);
    for (auto& v : o.ReservedRest) f(v);
}

}  // namespace

void WriteOptionRecord(ByteWriter& out, const OptionRecord& option) {
    VisitStored(option, [&out](const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::int16_t>) out.i16(field);
        else if constexpr (std::is_same_v<T, Byte>) out.u8(field);
        else out.text(field.str(), field.size());
    });
}

void ReadOptionRecord(ByteReader& in, OptionRecord& option) {
    VisitStored(option, [&in](auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::int16_t>) field = in.i16();
        else if constexpr (std::is_same_v<T, Byte>) field = in.u8();
        else field = in.text(field.size());
    });
}

}  // namespace zephil
