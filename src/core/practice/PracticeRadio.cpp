// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/PracticeRadio.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/Prompter.h"
#include "base/Texts.h"
#include "datafile/DefaultData.h"
#include "image/CommData.h"
#include "image/Identity.h"
#include "radio/ImageCodec.h"
#include "text/FileIo.h"

namespace zephil::practice {

namespace {

// The table fixes the order of PracticeFaultList's text and of PracticeFaultOf's search; names are
// compared exactly, so "Noise" does not match "noise".
constexpr std::array<PracticeFaultName, 5> kFaults{{
    {PracticeFault::SwitchedOff, "switched-off", "the cable echoes, the radio says nothing"},
    {PracticeFault::NoAnswer, "no-answer", "nothing comes back at all, as without a cable"},
    {PracticeFault::RefusedBlock, "refused-block", "the radio refuses a block of every write"},
    {PracticeFault::Noise, "noise", "bytes come back, none of them a valid answer"},
    {PracticeFault::OtherModel, "another-model", "the radio answers as another model"},
}};

// The encoders ask nothing of default data; should one speak, nobody listens.
class QuietTexts : public Texts {
public:
    int LangIndex() const override { return 1; }
    std::string LangText(int) const override { return {}; }
    std::string MsgText(std::string_view) const override { return {}; }
    std::string OptionText(int) const override { return {}; }
};

// Writes exactly width bytes: the text, cut at width, then zero bytes to fill the rest.
void PutText(RadioMemory& memory, int address, std::string_view text, int width) {
    for (int i = 0; i < width; ++i)
        memory[std::size_t(address + i)] = i < int(text.size()) ? RByte(text[std::size_t(i)]) : RByte(0);
}

}  // namespace

std::span<const PracticeFaultName> PracticeFaults() {
    return kFaults;
}

std::optional<PracticeFault> PracticeFaultOf(std::string_view name) {
    for (const PracticeFaultName& f : kFaults)
        if (name == f.name) return f.fault;
    return std::nullopt;
}

std::string PracticeFaultList() {
    std::string list;
    // A separator goes before every name but the first, giving "switched-off, no-answer, ...".
    for (const PracticeFaultName& f : kFaults) list += (list.empty() ? "" : ", ") + std::string(f.name);
    return list;
}

void ApplyPracticeFault(RadioModel& radio, PracticeFault fault) {
    switch (fault) {
        case PracticeFault::SwitchedOff:
            radio.faults.silent = true;
            break;
        case PracticeFault::NoAnswer:
            radio.faults.noEcho = true;
            break;
        case PracticeFault::RefusedBlock:
            // A count of 2^30 refusals for that block address; each write of the block uses one,
            // so a session keeps being refused.
            radio.faults.refuseWrite[kRefusedPracticeBlock] = 1 << 30;
            break;
        case PracticeFault::Noise:
            radio.faults.noise = true;
            break;
        case PracticeFault::OtherModel:
            // Only the model name in the identify answer changes; memory and band stay as they
            // were.
            radio.model = kOtherPracticeModel;
            break;
    }
}

// Encodes the band set's default settings and channels into an image, copies it to the start of
// memory, then writes radio 1's identity block over 0x3B00-0x3BFF and replaces parts of it. The
// order matters: FillDealerBlock would otherwise leave band 1 % 3 = 1, the dealer text, its serial
// number and its own name.
RadioMemory FreshPracticeMemory(int band) {
    RadioMemory memory{};
    RadioData data;
    SelectBandSet(data.identity, band);
    SetDefaultRecords(data);
    AddDefaultChannels(data);
    CommImage image;
    InitCommData(image);
    SilentPrompter prompter;
    const QuietTexts texts;
    SetCommDataByAllData(data, image, UserIo{prompter, texts});
    std::copy(image.CommData.begin(), image.CommData.end(), memory.begin());
    FillDealerBlock(memory, 1);
    // Overrides the band byte that FillDealerBlock set to 1, so BandOfMemory reads back band.
    memory[0x3B0F] = RByte(band);
    PutText(memory, 0x3B20, "PRACTICE00000001", 16);
    PutText(memory, 0x3B60, "", 16);
    PutText(memory, 0x3BA0, "Practice radio", 80);
    // 0xFF in all four password bytes means no password, the same as RadioModel::SetPassword("").
    for (int i = 0; i < 4; ++i) memory[std::size_t(0x3B18 + i)] = 0xFF;
    return memory;
}

std::string PracticeMemoryFile(const std::string& userDataFolder) {
    return userDataFolder + "/practice-radio.img";
}

int BandOfMemory(const RadioMemory& memory) {
    const int band = memory[0x3B0F];
    // Any stored value above 2 counts as no valid band set and gives 0.
    return band <= 2 ? band : 0;
}

std::optional<RadioMemory> LoadPracticeMemory(const std::string& path, int band, std::string& error) {
    const std::optional<std::string> data = ReadWholeFile(path);
    if (!data) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    RadioMemory memory{};
    // A file of exactly the memory's size is taken byte for byte; any other size except the image
    // size is refused.
    if (data->size() == memory.size()) {
        std::memcpy(memory.data(), data->data(), memory.size());
        return memory;
    }
    // An image holds only the first kCommDataSize bytes, so the rest, including the identity
    // block, comes from a fresh radio of band.
    if (data->size() == kCommDataSize) {
        memory = FreshPracticeMemory(band);
        std::memcpy(memory.data(), data->data(), kCommDataSize);
        return memory;
    }
    error = path + ": " + std::to_string(data->size()) + " bytes; a radio's memory has " +
            std::to_string(memory.size()) + " (or " + std::to_string(kCommDataSize) + " as an image)";
    return std::nullopt;
}

std::string SavePracticeMemory(const std::string& path, const RadioMemory& memory) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, and then no folder is made.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return folder.string() + ": " + ec.message();
    // The reason comes from errno as the failed write left it.
    if (!WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(memory.data()), memory.size())))
        return path + ": " + std::strerror(errno);
    return {};
}

}  // namespace zephil::practice
