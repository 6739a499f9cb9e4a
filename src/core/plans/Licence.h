// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user is licensed to transmit on, and which channels of a data set
// would transmit outside it. A licence is either a built-in amateur profile
// (the 2 m and 70 cm transmit edges of a region or country) or a sheet of the
// user's own: a CSV file as a fleet operator has it from the regulator, one
// licensed frequency (with its tolerance) or range a line, with the widest
// bandwidth and the highest power allowed there.
//
// Licence sheet, one entry a line; "#" starts a comment line, a first line
// starting with "Frequency" is a heading:
//   Frequency,Tolerance,Bandwidth,Power
//   462.5625,2.5,12.5,0.5W        a frequency (MHz) with its tolerance (kHz)
//   450.000-450.500,,25,High      a range (MHz): the whole emission inside it
// Tolerance empty: 0. Bandwidth in kHz (12.5, 20 or 25), empty: any. Power in
// watts ("2", "2W") or High/Middle/Low, empty: any.
//
// A channel counts when the radio would transmit on it: present, transmit not
// forbidden. Its transmit frequency follows its shift, or its receive
// frequency when it is reversed or talks around. In a band or a range the
// whole emission (transmit frequency +- half the bandwidth) must lie inside.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plans/ChannelPlans.h"
#include "radio/RadioData.h"

namespace zephil {

struct LicenceBand {
    std::int64_t low = 0;   // units of 10 Hz
    std::int64_t high = 0;  // inclusive
};

struct LicenceEntry {
    int line = 0;          // of the sheet
    std::int64_t low = 0;  // a frequency with tolerance is the range of allowed centres
    std::int64_t high = 0;
    bool range = false;                // a range: the emission must lie inside
    std::optional<int> bandwidthHz;    // the widest allowed
    std::optional<double> powerWatts;  // the highest allowed
};

struct Licence {
    std::string name;  // "IARU-R1", or the sheet's path
    std::string titleEn;
    std::string titleZh;
    std::vector<LicenceBand> bands;     // a profile: the transmit bands
    std::vector<LicenceEntry> entries;  // a sheet
    bool sheet = false;
    std::string Title(int langIndex) const { return langIndex == 2 ? titleZh : titleEn; }
};

// The built-in profiles: IARU-R1, IARU-R2, IARU-R3, US, CN.
const std::vector<Licence>& LicenceProfiles();
// The profile of that name, upper or lower case alike; nothing when none.
std::optional<Licence> FindLicenceProfile(std::string_view name);

struct LicenceSheetError {
    int line = 0;
    std::string reason;  // "bad frequency \"462,55\""
    std::string Text() const { return "line " + std::to_string(line) + ": " + reason; }
};
// A sheet from its text; an error names the first bad line. name: its path.
std::optional<Licence> ParseLicenceSheet(std::string_view text, const std::string& name,
                                         LicenceSheetError& error);

enum class LicenceReason {
    OutsideBands,  // transmits outside every band or entry of the licence
    Bandwidth,     // wider than the entry allows
    Power,         // more power than the entry allows
    PlanChannel,   // a channel of a plan that keeps the radio from transmitting, set to transmit
};

struct LicenceProblem {
    int channel = 0;
    std::int64_t tx = 0;  // the transmit frequency, units of 10 Hz
    std::vector<LicenceReason> reasons;
    // PlanChannel: the plan and its channel.
    const ChannelPlan* plan = nullptr;
    const PlanChannel* planChannel = nullptr;
    // Bandwidth and Power: what the closest entry allows.
    int allowedBandwidthHz = 0;
    double allowedWatts = 0;
};

// The shortest text that reads back as the value, with ".": 0.5, 2, 12.5
// (watts and kHz of a licence).
std::string ShortNumber(double value);

// The transmit frequency of a channel as the radio uses it; nothing when the
// channel does not transmit (absent, transmit forbidden) or has no frequency.
std::optional<std::int64_t> ChannelTransmitUnits(const FreData& channel);

// Every channel of data that would transmit outside the licence, in channel
// number order.
std::vector<LicenceProblem> CheckLicence(const RadioData& data, const Licence& licence);
// The problem of one channel; nothing when it keeps to the licence.
std::optional<LicenceProblem> CheckChannelLicence(const FreData& channel, const Licence& licence);

// The licence the user chose, kept in the settings file (mysetup.ini, section
// "Licence", key "Licence"): a profile name or the path of a sheet; "" none,
// and then nothing is checked.
std::string ReadLicenceChoice(const std::string& setupFile);
bool WriteLicenceChoice(const std::string& setupFile, const std::string& choice);
// The profile of that name, else the sheet read from that path. Nothing, with
// error set ("fleet.csv line 3: bad frequency ..."), when it cannot be had.
std::optional<Licence> LoadLicence(const std::string& choice, std::string& error);

// "channel 12 transmits on 446.00625 MHz: PMR446 channel PMR1, which allows no
// programmable radio to transmit", in English for the command line.
std::string LicenceProblemText(const LicenceProblem& problem, const Licence& licence);

}  // namespace zephil
