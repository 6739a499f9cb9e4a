// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio identity the program expects and edits against: model name and
// version, and the band set with its frequency limits.
//
// The image holds no identity: the model, band byte and version travel in the
// identification reply of the link and in the header of the data file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Texts.h"

namespace zephil {

// Per band: receive low, receive high, transmit low, transmit high (MHz).
using BandLimitTable = std::array<std::array<double, 4>, 2>;

constexpr int kBandUHF = 0;
constexpr int kBandVHF = 1;
constexpr int kRxLow = 0;
constexpr int kRxHigh = 1;
constexpr int kTxLow = 2;
constexpr int kTxHigh = 3;

constexpr int kBandSetCount = 3;

// The FM broadcast receiver range (MHz).
constexpr double FMRadioLow = 76.0;
constexpr double FMRadioHigh = 108.0;

inline constexpr std::string_view kExpectedModelName = "ZEPHILP";
inline constexpr std::string_view kExpectedModelVersion = "V100";

// Band-limits text of band set 0..2, e.g.
// "UHF{Rx(430 - 440 MHz) Tx(430 - 440 MHz)} VHF{Rx(144 - 148 MHz) Tx(144 - 148 MHz)}";
// any other index gives "".
std::string BandTextOf(int index);
// The same two parts on two lines joined by CR LF (the band dialog's text).
std::string BandDescriptionOf(int index);
// "Band 1".."Band 3"; any other index gives "".
std::string BandLabelOf(int index);

// The limits written in a band-limits text. A part that is missing or
// unreadable gives 0 limits.
BandLimitTable ParseBandLimits(std::string_view bandText);

// "ANV_ZEPHIL" for the model "ZEPHILP" (surrounding blanks ignored), else the
// model name itself.
std::string ModelDisplayNameOf(std::string_view modelName);

struct RadioIdentity {
    std::string ModelName{kExpectedModelName};
    std::string ModelVersion{kExpectedModelVersion};
    std::string ModelDisplayName = ModelDisplayNameOf(kExpectedModelName);
    std::int16_t BandIndex = 0;
    std::string BandText = BandTextOf(0);
    BandLimitTable BandLimits = ParseBandLimits(BandTextOf(0));
    // Band byte of the last identification reply and its band-limits text.
    std::int16_t RadioBandIndex = 0;
    std::string RadioBandText;

    bool operator==(const RadioIdentity&) const = default;
};

// Fills BandLimits from BandText.
void ParseBandText(RadioIdentity& identity);
// Makes band set index the one being edited: BandIndex, BandText, BandLimits.
void SelectBandSet(RadioIdentity& identity, int index);
// After a successful read: the radio's band set becomes the one being edited.
void AdoptRadioBand(RadioIdentity& identity);

// What the radio is met for; the band rule depends on it.
enum class RadioUse { Read, Write, EmbeddedRead };

// The identity rules run after the identification reply (ModelName,
// ModelVersion and RadioBandIndex just taken from it). Shows its messages and
// answers whether the exchange may go on. A write needs the radio's band set
// to be the one being edited; a read takes on any of the three band sets; the
// embedded-information read takes on no band and accepts any band byte (an
// erased or damaged radio is exactly the one worth inspecting).
bool CheckRadioIdentity(const RadioIdentity& identity, RadioUse use, const UserIo& io);

// Why the identity rules refuse a radio: a wrong model or else a wrong
// version, and independently a band set other than the data's (a write) or
// none of the three (a read).
enum class IdentityRefusal { WrongModel, WrongVersion, BandMismatch, UnknownBand };
// The reasons in the order of their messages; empty when the exchange may go on.
std::vector<IdentityRefusal> IdentityRefusals(const RadioIdentity& identity, RadioUse use);

}  // namespace zephil
