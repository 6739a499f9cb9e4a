// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing repeaters of a directory around a place: the filters (radius, the
// N nearest, the band set, operational and open only, already in the
// channels), the order by distance, the names the channels get, and the
// channel records the rows become. The window's list and 'zephil nearby'
// both show what ChooseNearby gives.
#include <optional>
#include <string>
#include <vector>

#include "directory/Directory.h"
#include "image/Channel.h"
#include "image/Identity.h"

namespace zephil {

struct NearbyQuery {
    std::optional<Place> at;  // none: no distances, the band filters only
    std::optional<double> radiusKm;
    int limit = 0;  // 0: all
    BandLimitTable bands{};
    bool operationalOnly = true;
    bool openOnly = true;
    const ChannelList* existing = nullptr;  // leave out repeaters already in these channels
};

// Why a repeater is not among the chosen ones.
enum class LeftOutReason { Band, NotOperational, NotOpen, AlreadyThere, NoPosition, Radius, Limit };

struct NearbyRow {
    int index = 0;  // into Directory::repeaters
    bool hasDistance = false;
    double km = 0;
    double bearing = 0;
};

struct LeftOut {
    int index = 0;
    LeftOutReason reason = LeftOutReason::Band;
    int channel = 0;  // AlreadyThere: the channel that holds it
};

struct NearbyChoice {
    std::vector<NearbyRow> rows;   // sorted by distance (rows without a position last)
    std::vector<LeftOut> leftOut;  // in directory order; Limit ones are only counted
    int beyondLimit = 0;
    int Count(LeftOutReason reason) const;
};

NearbyChoice ChooseNearby(const Directory& dir, const NearbyQuery& query);

// "outside the band set (224.140000 MHz)", "not operational", ...
std::string LeftOutText(const Directory& dir, const LeftOut& out);
// "not operational" as a short word for a count line.
std::string LeftOutReasonText(LeftOutReason reason);

// "precise", "near Bolton, about ±16 km", "no position".
std::string PrecisionText(const Repeater& r, DistanceUnit unit);

// Names for the chosen rows: the callsign when it fits the channel name
// rules (6 of 0-9, A-Z, "-" and blank), else a shortened form; none twice
// and none the same as a name in taken (channel names already there).
std::vector<std::string> ChannelNamesFor(const std::vector<std::string>& callsigns,
                                         const std::vector<std::string>& taken);
// The names of the memory channels of a list.
std::vector<std::string> ChannelNamesOf(const ChannelList& list);

// The channel a repeater becomes at number n: receive on its output, transmit
// on its input (an offset up to 80 MHz, else a transmit frequency of its own),
// its tones (none when not known and withoutTone), 25 kHz unless narrow.
FreData RepeaterChannel(const Repeater& r, int n, const std::string& name, bool withoutTone);
// Whether a channel holds the repeater already: same receive and transmit
// frequencies and tones (no tone when its tones are not known).
bool ChannelHolds(const FreData& channel, const Repeater& r);

}  // namespace zephil
