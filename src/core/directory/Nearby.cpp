// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/Nearby.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/TextUtil.h"
#include "exchange/ChannelCsvValues.h"
#include "exchange/ChannelValues.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "text/IniFile.h"
#include "text/Startup.h"

namespace zephil {

namespace {

// Converts the channel record's 10 Hz units to MHz for comparison with the band table, so 14694000
// units become 146.94.
double MHz(std::int64_t units) {
    return static_cast<double>(units) / static_cast<double>(kUnitsPerMHz);
}

// The band receiving rx, or -1.
int ReceiveBand(const BandLimitTable& bands, std::int64_t rx) {
    // Only the first two rows of the band table are looked at, and the first that receives rx
    // wins, so a frequency both bands receive counts as band 0.
    for (int b = 0; b < 2; ++b)
        if (InRange(bands[b][kRxLow], bands[b][kRxHigh], MHz(rx))) return b;
    return -1;
}

// A repeater fits when some band receives its output and that same band can transmit on its input;
// the transmit limits of the other band are never tried. A row marked txOff needs only the receive
// check.
bool InBands(const BandLimitTable& bands, const Repeater& r) {
    const int b = ReceiveBand(bands, r.rxUnits);
    if (b < 0) return false;
    return r.txOff || InRange(bands[b][kTxLow], bands[b][kTxHigh], MHz(r.txUnits));
}

// Reads a channel's tone fields back into a ChannelTone. Any type other than CTCSS or DCS becomes
// None, and the number of the unused kind stays 0, so the == comparisons in ChannelHolds see only
// the fields that matter.
ChannelTone ToneOf(int type, int ctcss, int dcs) {
    ChannelTone t;
    if (type == ToneType::CTCSS) {
        t.kind = ChannelTone::Kind::Ctcss;
        t.ctcssIndex = ctcss;
    } else if (type == ToneType::DCS) {
        t.kind = ChannelTone::Kind::Dcs;
        t.dcs = dcs;
    }
    return t;
}

std::int16_t I16(int v) {
    return static_cast<std::int16_t>(v);
}

// Writes the type and only the number of that kind; for None, and for the kind not chosen, the
// existing ctcss or dcs value of the record is left as it was.
void SetTone(const ChannelTone& t, std::int16_t& type, std::int16_t& ctcss, std::int16_t& dcs) {
    switch (t.kind) {
        case ChannelTone::Kind::None:
            type = ToneType::None;
            break;
        case ChannelTone::Kind::Ctcss:
            type = ToneType::CTCSS;
            ctcss = I16(t.ctcssIndex);
            break;
        case ChannelTone::Kind::Dcs:
            type = ToneType::DCS;
            dcs = I16(t.dcs);
            break;
    }
}

// The blank is accepted here, but NameOfCallsign drops it, so a channel name never gets one from a
// callsign.
bool NameCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-' || c == ' ';
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The callsign as a channel name: up to a "/" or blank ("K5CPT/R",
// "WA8LLM ?"), upper case, only the name's characters, at most 6.
std::string NameOfCallsign(const std::string& callsign) {
    // Trace: " k5cpt/r " becomes "K5CPT/R" and is cut at the "/" to "K5CPT". A leading "/" or
    // blank (cut 0) cuts nothing; the "/" is then dropped as a non-name character. A callsign with
    // no usable character gives "RPT".
    std::string base = Upper(TrimBlanks(callsign));
    if (const auto cut = base.find_first_of("/ "); cut != std::string::npos && cut > 0) base.resize(cut);
    std::string name;
    for (const char c : base)
        if (NameCharacter(c) && c != ' ') name += c;
    if (name.size() > 6) name.resize(6);
    return name.empty() ? std::string("RPT") : name;
}

}  // namespace

// Rows cut by the limit are never put into leftOut; they are counted only in beyondLimit, so that
// reason is answered from the counter.
int NearbyChoice::Count(LeftOutReason reason) const {
    if (reason == LeftOutReason::Limit) return beyondLimit;
    return static_cast<int>(
        std::count_if(leftOut.begin(), leftOut.end(), [&](const LeftOut& o) { return o.reason == reason; }));
}

// Each repeater meets the checks in a fixed order (band, operational, open, radius, already held)
// and only the first it fails is recorded, with its directory index. Survivors become rows, which
// are then sorted and cut to the limit.
NearbyChoice ChooseNearby(const Directory& dir, const NearbyQuery& q) {
    NearbyChoice choice;
    // The channels already there, once.
    struct Held {
        int channel;
        FreData record;
    };
    std::vector<Held> held;
    // Only present memory channels count. Sorting by channel number makes the find_if below report
    // the lowest channel that already holds a repeater.
    if (q.existing)
        for (int i = 0; i < q.existing->UFreDataCount; ++i) {
            const FreData& c = q.existing->UFreData[static_cast<std::size_t>(i)];
            if (c.Present == 1 && IsMemoryChannel(c.ChannelNo)) held.push_back({c.ChannelNo, c});
        }
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.channel < b.channel; });
    choice.rows.reserve(dir.repeaters.size());
    for (std::size_t i = 0; i < dir.repeaters.size(); ++i) {
        const Repeater& r = dir.repeaters[i];
        const int index = static_cast<int>(i);
        auto leave = [&](LeftOutReason why, int channel = 0) {
            choice.leftOut.push_back({index, why, channel});
        };
        if (!InBands(q.bands, r)) {
            leave(LeftOutReason::Band);
            continue;
        }
        if (q.operationalOnly && !r.operational) {
            leave(LeftOutReason::NotOperational);
            continue;
        }
        if (q.openOnly && !r.open) {
            leave(LeftOutReason::NotOpen);
            continue;
        }
        NearbyRow row;
        row.index = index;
        // A distance needs both a place and a repeater position. Without a radius, a repeater with
        // no position is still kept and sorts after every row that has a distance.
        if (q.at && r.hasPosition) {
            row.hasDistance = true;
            row.km = DistanceKm(q.at->point, r.position);
            row.bearing = BearingDeg(q.at->point, r.position);
        }
        // Once a radius is asked for, a repeater without position cannot be placed inside it and
        // is left out.
        if (q.radiusKm) {
            if (!row.hasDistance) {
                leave(LeftOutReason::NoPosition);
                continue;
            }
            if (row.km > *q.radiusKm) {
                leave(LeftOutReason::Radius);
                continue;
            }
        }
        const auto at =
            std::find_if(held.begin(), held.end(), [&](const Held& h) { return ChannelHolds(h.record, r); });
        if (at != held.end()) {
            leave(LeftOutReason::AlreadyThere, at->channel);
            continue;
        }
        choice.rows.push_back(row);
    }
    const auto& reps = dir.repeaters;
    // Rows with a distance come first, nearer first; the rest fall back to callsign, then receive
    // frequency, then directory index, which makes the order total so equal rows always come out
    // the same way.
    auto before = [&](const NearbyRow& a, const NearbyRow& b) {
        if (a.hasDistance != b.hasDistance) return a.hasDistance;
        if (a.hasDistance && a.km != b.km) return a.km < b.km;
        const Repeater& ra = reps[static_cast<std::size_t>(a.index)];
        const Repeater& rb = reps[static_cast<std::size_t>(b.index)];
        if (ra.callsign != rb.callsign) return ra.callsign < rb.callsign;
        if (ra.rxUnits != rb.rxUnits) return ra.rxUnits < rb.rxUnits;
        return a.index < b.index;
    };
    // A limit of 0 or less means no limit. Otherwise only the kept part is sorted: 30 rows with
    // limit 10 keep the 10 first in order and set beyondLimit to 20.
    if (q.limit > 0 && static_cast<std::size_t>(q.limit) < choice.rows.size()) {
        const auto keep = static_cast<std::ptrdiff_t>(q.limit);
        std::partial_sort(choice.rows.begin(), choice.rows.begin() + keep, choice.rows.end(), before);
        choice.beyondLimit = static_cast<int>(choice.rows.size()) - q.limit;
        choice.rows.resize(static_cast<std::size_t>(q.limit));
    } else {
        std::sort(choice.rows.begin(), choice.rows.end(), before);
    }
    return choice;
}

std::string LeftOutReasonText(LeftOutReason reason) {
    switch (reason) {
        case LeftOutReason::Band:
            return "outside the band set";
        case LeftOutReason::NotOperational:
            return "not operational";
        case LeftOutReason::NotOpen:
            return "not open";
        case LeftOutReason::AlreadyThere:
            return "already in the channels";
        case LeftOutReason::NoPosition:
            return "no position";
        case LeftOutReason::Radius:
            return "beyond the radius";
        case LeftOutReason::Limit:
            return "beyond the number asked for";
    }
    return "";
}

// Band problems show the frequencies that failed, leaving out transmit for a row that does not
// transmit; a held repeater names its channel.
std::string LeftOutText(const Directory& dir, const LeftOut& out) {
    const Repeater& r = dir.repeaters[static_cast<std::size_t>(out.index)];
    switch (out.reason) {
        case LeftOutReason::Band:
            return "outside the band set (receives " + FreqUnitsText(r.rxUnits, 6) + " MHz" +
                   (r.txOff ? std::string() : ", transmits " + FreqUnitsText(r.txUnits, 6) + " MHz") + ")";
        case LeftOutReason::AlreadyThere:
            return "already in channel " + std::to_string(out.channel);
        default:
            return LeftOutReasonText(out.reason);
    }
}

// An imprecise position reads "about ±" and kImprecisePositionKm in the chosen unit, prefixed with
// "near " and the city when the city is known.
std::string PrecisionText(const Repeater& r, DistanceUnit unit) {
    if (!r.hasPosition) return "no position";
    if (r.precise) return "precise";
    const std::string about = "about \xC2\xB1" + DistanceText(kImprecisePositionKm, unit);
    return r.city.empty() ? about : "near " + r.city + ", " + about;
}

// Names are unique against the taken ones (compared trimmed and upper-cased) and among themselves.
// A clash appends 2, 3, ... while cutting the base to keep 6 characters: "WA8LLM" taken gives
// "WA8LL2", "K1AB" gives "K1AB2", and suffix 10 gives "WA8L10". Repeated "RPT" bases give RPT,
// RPT2, RPT3.
std::vector<std::string> ChannelNamesFor(const std::vector<std::string>& callsigns,
                                         const std::vector<std::string>& taken) {
    std::set<std::string> used;
    for (const std::string& t : taken) used.insert(Upper(TrimBlanks(t)));
    std::vector<std::string> names;
    names.reserve(callsigns.size());
    for (const std::string& call : callsigns) {
        const std::string base = NameOfCallsign(call);
        std::string name = base;
        for (int k = 2; used.contains(name); ++k) {
            const std::string suffix = std::to_string(k);
            name = base.substr(0, std::min(base.size(), 6 - suffix.size())) + suffix;
        }
        used.insert(name);
        names.push_back(name);
    }
    return names;
}

// Same filter as the held channels of ChooseNearby: present memory channels only.
std::vector<std::string> ChannelNamesOf(const ChannelList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.UFreDataCount; ++i) {
        const FreData& c = list.UFreData[static_cast<std::size_t>(i)];
        if (c.Present == 1 && IsMemoryChannel(c.ChannelNo)) names.push_back(csv::NameText(c));
    }
    return names;
}

FreData RepeaterChannel(const Repeater& r, FreData base, const std::string& name, bool withoutTone) {
    FreData c = std::move(base);
    c.Present = 1;
    c.RxFreq = FreqDigitsOf(r.rxUnits);
    const std::int64_t shift = r.txUnits - r.rxUnits;
    if (r.txOff || shift == 0) {
        c.ShiftDir = ShiftDir::None;
        c.TxFreq = "000000000";
        c.TxInhibit = r.txOff ? 1 : 0;
    } else if (std::llabs(shift) <= 80 * kUnitsPerMHz) {
        c.ShiftDir = shift > 0 ? ShiftDir::Plus : ShiftDir::Minus;
        c.TxFreq = FreqDigitsOf(std::llabs(shift));
    } else {
        c.ShiftDir = ShiftDir::Split;
        c.TxFreq = FreqDigitsOf(r.txUnits);
    }
    c.Bandwidth = r.narrow ? Bandwidth::Narrow : Bandwidth::Wide;
    // With withoutTone and an unknown tone, the tone fields stay as base has them. Otherwise both
    // directions are written from r.tones even when unknown, and NearbyCandidates then refuses
    // such a candidate.
    if (r.tones.known || !withoutTone) {
        SetTone(r.tones.encode, c.TxToneType, c.TxCTCSS, c.TxDCS);
        SetTone(r.tones.decode, c.RxToneType, c.RxCTCSS, c.RxDCS);
    }
    c.Name = name;
    return c;
}

// The transmit frequency is rebuilt from the shift direction. Plus and Minus use the stored
// offset, or 0 when unreadable. Split uses the stored frequency, or -1 when unreadable, which no
// repeater matches. Any other direction means transmit equals receive. For a txOff repeater the
// transmit side is not compared.
bool ChannelHolds(const FreData& c, const Repeater& r) {
    const auto rx = FreqUnitsOf(c.RxFreq.str());
    if (!rx || *rx != r.rxUnits) return false;
    const auto stored = FreqUnitsOf(c.TxFreq.str());
    std::int64_t tx = *rx;
    switch (c.ShiftDir) {
        case ShiftDir::Plus:
            tx = *rx + stored.value_or(0);
            break;
        case ShiftDir::Minus:
            tx = *rx - stored.value_or(0);
            break;
        case ShiftDir::Split:
            tx = stored.value_or(-1);
            break;
        default:
            break;
    }
    if (!r.txOff && tx != r.txUnits) return false;
    const ChannelTone enc = ToneOf(c.TxToneType, c.TxCTCSS, c.TxDCS);
    const ChannelTone dec = ToneOf(c.RxToneType, c.RxCTCSS, c.RxDCS);
    // A repeater whose tones are not known matches only a channel with no tone in either
    // direction.
    if (!r.tones.known) return enc == ChannelTone{} && dec == ChannelTone{};
    return enc == r.tones.encode && dec == r.tones.decode;
}

// Counts go in a fixed order and zero counts are skipped, giving text such as "3 outside the band
// set, 2 beyond the radius".
std::string LeftOutSummary(const NearbyChoice& choice) {
    std::string s;
    for (const LeftOutReason r : {LeftOutReason::Band, LeftOutReason::NotOperational, LeftOutReason::NotOpen,
                                  LeftOutReason::NoPosition, LeftOutReason::Radius,
                                  LeftOutReason::AlreadyThere, LeftOutReason::Limit}) {
        const int n = choice.Count(r);
        if (n > 0) s += (s.empty() ? "" : ", ") + std::to_string(n) + " " + LeftOutReasonText(r);
    }
    return s;
}

NearbyCells CellsOf(const Directory& dir, const NearbyRow& row, DistanceUnit unit) {
    const Repeater& r = dir.repeaters[static_cast<std::size_t>(row.index)];
    NearbyCells c;
    c.callsign = r.callsign;
    c.rx = FreqUnitsText(r.rxUnits, 6);
    c.tx = r.txOff ? "off" : FreqUnitsText(r.txUnits, 6);
    const std::int64_t shift = r.txUnits - r.rxUnits;
    // The offset cell stays empty for simplex and txOff rows; the 80 MHz threshold is the same one
    // RepeaterChannel uses for Split, so the table and the written channel agree.
    if (!r.txOff && shift != 0)
        c.offset = std::llabs(shift) > 80 * kUnitsPerMHz
                       ? "split"
                       : (shift > 0 ? "+" : "-") + FreqUnitsText(std::llabs(shift), 6);
    if (r.tones.known) {
        c.encode = ChannelToneText(r.tones.encode);
        c.decode = ChannelToneText(r.tones.decode);
    } else {
        c.encode = c.decode = "?";
        c.note = r.tones.reason;
    }
    c.tones = RepeaterTonesText(r.tones);
    if (row.hasDistance) {
        c.distance = DistanceText(row.km, unit);
        c.km = DecimalText(row.km, 2);
        c.bearing = CompassPoint(row.bearing) + " " + DecimalText(row.bearing, 0) + "\xC2\xB0";
    }
    c.position = PrecisionText(r, unit);
    if (!r.city.empty()) c.town = r.state.empty() ? r.city : r.city + ", " + r.state;
    return c;
}

namespace {

// Quotes a CSV field only when it holds a comma, quote, CR or LF, doubling inner quotes: a"b,c
// becomes "a""b,c".
std::string Cell(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (const char ch : s) {
        if (ch == '"') q += '"';
        q += ch;
    }
    return q + "\"";
}

}  // namespace

// Distances here are always in km. Bearing and compass go into separate columns instead of the
// combined cell, and the last column holds the reason for an unknown tone, so each row has the
// header's 12 fields.
std::string NearbyCsv(const Directory& dir, const NearbyChoice& choice) {
    std::string out =
        "Callsign,Receive MHz,Transmit MHz,Offset MHz,Encode,Decode,Distance "
        "km,Bearing,Compass,Position,Town,Note\r\n";
    for (const NearbyRow& row : choice.rows) {
        const NearbyCells c = CellsOf(dir, row, DistanceUnit::Km);
        const std::string bearing = row.hasDistance ? DecimalText(row.bearing, 0) : "";
        const std::string compass = row.hasDistance ? CompassPoint(row.bearing) : "";
        const Repeater& r = dir.repeaters[static_cast<std::size_t>(row.index)];
        for (const std::string* v : {&c.callsign, &c.rx, &c.tx, &c.offset, &c.encode, &c.decode, &c.km,
                                     &bearing, &compass, &c.position, &c.town})
            out += Cell(*v) + ",";
        out += Cell(r.tones.known ? std::string() : r.tones.reason) + "\r\n";
    }
    return out;
}

namespace {
constexpr std::string_view kNearbySection = "Nearby";
constexpr std::string_view kPlaceKey = "Place";
}  // namespace

// The place is kept under key Place in section Nearby of the setup file in the settings folder;
// RememberPlace writes the same key.
std::string RememberedPlace(const std::string& settingsFolder) {
    return IniFile::Load(settingsFolder + kMySetupFile).Get(kNearbySection, kPlaceKey);
}

bool RememberPlace(const std::string& settingsFolder, const std::string& place) {
    return WriteProfileString(settingsFolder + kMySetupFile, kNearbySection, kPlaceKey, place);
}

std::vector<ChannelCandidate> NearbyCandidates(const Directory& dir, const NearbyChoice& choice,
                                               const RadioData& target, bool withoutTone, DistanceUnit unit) {
    std::vector<std::string> calls;
    for (const NearbyRow& row : choice.rows)
        calls.push_back(dir.repeaters[static_cast<std::size_t>(row.index)].callsign);
    // All names are made in one call so that they are unique against the target's channels and
    // among the chosen rows; names[i] lines up with rows[i].
    const std::vector<std::string> names = ChannelNamesFor(calls, ChannelNamesOf(target.channels));
    std::vector<ChannelCandidate> out;
    out.reserve(choice.rows.size());
    for (std::size_t i = 0; i < choice.rows.size(); ++i) {
        const NearbyRow& row = choice.rows[i];
        const Repeater& r = dir.repeaters[static_cast<std::size_t>(row.index)];
        const NearbyCells cells = CellsOf(dir, row, unit);
        ChannelCandidate c;
        // Line numbers are 1-based positions in the chosen rows, not directory record numbers.
        c.line = static_cast<int>(i) + 1;
        c.location = 0;
        c.name = r.callsign;
        c.frequency = cells.rx;
        c.channel = RepeaterChannel(r, FreshChannel(0, target.identity.BandIndex), names[i], withoutTone);
        // Without withoutTone, an unknown tone refuses the candidate with the tone reason; with
        // it, the channel is offered with no tone written.
        if (!r.tones.known && !withoutTone) {
            c.refusal = CandidateRefusal::Tone;
            c.reason = "tone not known: " + r.tones.reason;
        }
        c.columns = {cells.distance, cells.bearing, cells.position, cells.tones};
        out.push_back(std::move(c));
    }
    return out;
}

// A positive from renumbers the placed channels starting there; otherwise placement starts at 1
// without renumbering.
PlacementOptions NearbyPlacementOptions(int from, bool addToScan, bool listenOnly) {
    PlacementOptions o;
    o.skipInvalid = true;
    o.leaveOutPresent = true;
    o.renumber = from > 0;
    o.start = from > 0 ? from : 1;
    o.addToScan = addToScan;
    o.listenOnly = listenOnly;
    return o;
}

}  // namespace zephil
