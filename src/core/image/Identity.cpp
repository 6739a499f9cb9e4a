// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Identity.h"

#include "base/Number.h"
#include "base/TextUtil.h"

namespace zephil {

namespace {

// The UHF and VHF parts of one band set's band-limits text, each a "Rx(low - high MHz) Tx(low -
// high MHz)" group in braces that ParseBandLimits finds again by its "UHF{" or "VHF{" marker.
struct BandSet {
    const char* uhf;
    const char* vhf;
};

// Indexed by band set 0..2, the value kept in BandIndex and RadioBandIndex.
constexpr std::array<BandSet, kBandSetCount> kBandSets{{
    {"UHF{Rx(430 - 440 MHz) Tx(430 - 440 MHz)}", "VHF{Rx(144 - 148 MHz) Tx(144 - 148 MHz)}"},
    {"UHF{Rx(400 - 490 MHz) Tx(400 - 490 MHz)}", "VHF{Rx(136 - 174 MHz) Tx(136 - 174 MHz)}"},
    {"UHF{Rx(430 - 440 MHz) Tx(430 - 440 MHz)}", "VHF{Rx(144 - 146 MHz) Tx(144 - 146 MHz)}"},
}};

// Every lookup in kBandSets passes here first, so a negative index or one of 3 or more gives ""
// instead of reading past the array.
bool ValidBandSet(int index) {
    return index >= 0 && index < kBandSetCount;
}

// The text between open and the next close, or "" when either is missing.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close) {
    // The close is searched only after the end of open, so a close that stands earlier in the text
    // is skipped.
    const auto start = text.find(open);
    if (start == std::string_view::npos) return {};
    const auto from = start + open.size();
    const auto end = text.find(close, from);
    if (end == std::string_view::npos) return {};
    return text.substr(from, end - from);
}

// "430 - 440 MHz": the low limit stands before the first blank, the high one
// between the second and the third blank.
void ParseRange(std::string_view range, double& low, double& high) {
    // Each later blank is searched only when the one before was found; a missing blank carries
    // npos on.
    const auto b1 = range.find(' ');
    const auto b2 = b1 == std::string_view::npos ? b1 : range.find(' ', b1 + 1);
    const auto b3 = b2 == std::string_view::npos ? b2 : range.find(' ', b2 + 1);
    // With "430 - 440 MHz": b1 = 3 gives low "430"; b2 = 5 and b3 = 9 give high from offset 6,
    // length 3, "440". A text that does not read as a number gives 0.
    low = ParseNumber(range.substr(0, b1)).value_or(0.0);
    // Without a second blank there is no high limit, so it stays 0.
    high = b2 == std::string_view::npos
               ? 0.0
               : ParseNumber(range.substr(
                                 b2 + 1, b3 == std::string_view::npos ? std::string_view::npos : b3 - b2 - 1))
                     .value_or(0.0);
}

// Fills the four slots of one band in the kRxLow, kRxHigh, kTxLow, kTxHigh order.
void ParsePart(std::string_view part, std::array<double, 4>& limits) {
    ParseRange(Between(part, "Rx(", ")"), limits[kRxLow], limits[kRxHigh]);
    ParseRange(Between(part, "Tx(", ")"), limits[kTxLow], limits[kTxHigh]);
}

// Shows the text of id with a single Ok button; the answer is not used.
void Tell(const UserIo& io, BiTextId id) {
    io.prompter.ask(io.texts.BiText(id), Buttons::Ok, Icon::None);
}

}  // namespace

std::string BandTextOf(int index) {
    if (!ValidBandSet(index)) return {};
    const auto& set = kBandSets[static_cast<std::size_t>(index)];
    // Joined by a blank, the form that BandText holds and ParseBandLimits reads.
    return std::string(set.uhf) + " " + set.vhf;
}

std::string BandDescriptionOf(int index) {
    if (!ValidBandSet(index)) return {};
    const auto& set = kBandSets[static_cast<std::size_t>(index)];
    return std::string(set.uhf) + "\r\n" + set.vhf;
}

std::string BandLabelOf(int index) {
    if (!ValidBandSet(index)) return {};
    // Index 0 gives "Band 1".
    return "Band " + std::to_string(index + 1);
}

BandLimitTable ParseBandLimits(std::string_view bandText) {
    // Zero-initialised, so a band whose part is not found keeps 0 limits.
    BandLimitTable limits{};
    ParsePart(Between(bandText, "UHF{", "}"), limits[kBandUHF]);
    ParsePart(Between(bandText, "VHF{", "}"), limits[kBandVHF]);
    return limits;
}

std::string ModelDisplayNameOf(std::string_view modelName) {
    // Only the comparison uses the trimmed name; any other name comes back as given, blanks
    // included.
    if (TrimBlanks(modelName) == kExpectedModelName) return "ANV_ZEPHIL";
    return std::string(modelName);
}

void ParseBandText(RadioIdentity& identity) {
    identity.BandLimits = ParseBandLimits(identity.BandText);
}

void SelectBandSet(RadioIdentity& identity, int index) {
    // The index is not checked: outside 0..2 it is still stored while BandText becomes "".
    identity.BandIndex = static_cast<std::int16_t>(index);
    identity.BandText = BandTextOf(index);
    ParseBandText(identity);
}

void AdoptRadioBand(RadioIdentity& identity) {
    // RadioBandText must already hold the reply's band text.
    identity.BandText = identity.RadioBandText;
    identity.BandIndex = identity.RadioBandIndex;
    ParseBandText(identity);
}

std::vector<IdentityRefusal> IdentityRefusals(const RadioIdentity& identity, RadioUse use) {
    std::vector<IdentityRefusal> out;
    // The version is checked only when the model matches, so at most one of the two is reported.
    if (identity.ModelName != kExpectedModelName)
        out.push_back(IdentityRefusal::WrongModel);
    else if (identity.ModelVersion != kExpectedModelVersion)
        out.push_back(IdentityRefusal::WrongVersion);
    // The band rule is checked even after a wrong model or version, so its
    // message may follow theirs.
    // A band byte outside the three band sets is refused for a read too: the
    // data would take a band without limits that no data file can hold.
    const bool knownBand = identity.RadioBandIndex >= 0 && identity.RadioBandIndex < kBandSetCount;
    // A write compares band bytes only; a read needs one of the three sets; EmbeddedRead adds no
    // band refusal. Example: a write to model "X" with another band gives WrongModel, then
    // BandMismatch.
    if (use == RadioUse::Write && identity.RadioBandIndex != identity.BandIndex)
        out.push_back(IdentityRefusal::BandMismatch);
    else if (use == RadioUse::Read && !knownBand)
        out.push_back(IdentityRefusal::UnknownBand);
    return out;
}

bool CheckRadioIdentity(const RadioIdentity& identity, RadioUse use, const UserIo& io) {
    const std::vector<IdentityRefusal> refusals = IdentityRefusals(identity, use);
    for (IdentityRefusal why : refusals) {
        // Messages follow the list order; both band reasons show the same message.
        switch (why) {
            case IdentityRefusal::WrongModel:
                Tell(io, BiTextId::WrongModel);
                break;
            case IdentityRefusal::WrongVersion:
                Tell(io, BiTextId::WrongVersion);
                break;
            case IdentityRefusal::BandMismatch:
            case IdentityRefusal::UnknownBand:
                Tell(io, BiTextId::BandError);
                break;
        }
    }
    // True only when no rule refused the radio.
    return refusals.empty();
}

}  // namespace zephil
