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
#include "exchange/ChannelPlacement.h"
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

// The counts of the left-out rows by reason, in the order of the filters:
// "1 outside the band set, 2 not operational"; "" when none.
std::string LeftOutSummary(const NearbyChoice& choice);

// A chosen row as people read it; the window's list and the command line's
// table and CSV show these.
struct NearbyCells {
    std::string callsign;
    std::string rx;      // "146.940000" MHz
    std::string tx;      // "146.340000" MHz, "off" when it does not transmit
    std::string offset;  // "-0.600", "+5.000", "split", ""
    std::string encode;  // "100.0", "D023N", "" (none), "?" (not known)
    std::string decode;
    std::string tones;     // "100.0 / -", "? (DCS without its code)"
    std::string distance;  // "11.1 km", "" without a position
    std::string km;        // "11.12", "" without a position
    std::string bearing;   // "N 2°"
    std::string position;  // "precise", "near Bolton, about ±16.0 km", "no position"
    std::string town;      // "Bolton, VT"
    std::string note;      // why the tone is not known
};
NearbyCells CellsOf(const Directory& dir, const NearbyRow& row, DistanceUnit unit);
// The rows as CSV: Callsign, Receive MHz, Transmit MHz, Offset MHz, Encode,
// Decode, Distance km, Bearing, Compass, Position, Town, Note.
std::string NearbyCsv(const Directory& dir, const NearbyChoice& choice);

// The directory shipped with the program, under its data folder.
inline constexpr char kShippedDirectoryFile[] = "/directories/ard-repeaterlist.csv";
// The last place asked for, kept per user in language/mysetup.ini of the
// settings folder ([Nearby] Place=).
std::string RememberedPlace(const std::string& settingsFolder);
bool RememberPlace(const std::string& settingsFolder, const std::string& place);

// Names for the chosen rows: the callsign when it fits the channel name
// rules (6 of 0-9, A-Z, "-" and blank), else a shortened form; none twice
// and none the same as a name in taken (channel names already there).
std::vector<std::string> ChannelNamesFor(const std::vector<std::string>& callsigns,
                                         const std::vector<std::string>& taken);
// The names of the memory channels of a list.
std::vector<std::string> ChannelNamesOf(const ChannelList& list);

// The channel a repeater becomes, from base (a new channel): receive on its
// output, transmit on its input (an offset up to 80 MHz, else a transmit
// frequency of its own), its tones (none when not known and withoutTone),
// 25 kHz unless narrow.
FreData RepeaterChannel(const Repeater& r, FreData base, const std::string& name, bool withoutTone);

// The chosen rows as candidates of the one placement, numbered 1.. in the
// order chosen, each going to the next free channel: its name made unique
// against target's channels, its distance, bearing, position and tones as the
// preview's own cells (NearbyColumnCount of them). A row whose tone is not
// known is refused with the reason unless withoutTone.
std::vector<ChannelCandidate> NearbyCandidates(const Directory& dir, const NearbyChoice& choice,
                                               const RadioData& target, bool withoutTone, DistanceUnit unit);
inline constexpr int kNearbyColumnCount = 4;  // distance, bearing, position, tones
// The placement the window's preview starts from and 'nearby --into' uses:
// refused rows skipped, repeaters a channel already holds left out, from the
// first free channel (or from `from` on).
PlacementOptions NearbyPlacementOptions(int from, bool addToScan, bool listenOnly);
// Whether a channel holds the repeater already: same receive and transmit
// frequencies and tones (no tone when its tones are not known).
bool ChannelHolds(const FreData& channel, const Repeater& r);

}  // namespace zephil
