// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/Position.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <vector>

#include "base/Number.h"
#include "text/FileIo.h"

namespace zephil {

namespace {

// Factor from degrees to radians, used by both DistanceKm and BearingDeg.
constexpr double kRad = std::numbers::pi / 180.0;

// Uppercases ASCII letters only, whatever the locale; every other byte passes unchanged, so the
// bytes of multibyte UTF-8 characters are left alone.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Control and non-ASCII bytes become "a character", so an error message never quotes a single byte
// of a multibyte sequence.
std::string Quoted(char c) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return "a character";
    return std::string("'") + c + "'";
}

// One coordinate as read: up to three numbers and a hemisphere letter.
struct Group {
    // Kept as typed, sign included; GroupValue does all the checking.
    std::vector<std::string> numbers;
    char hemisphere = 0;  // 'N', 'S', 'E', 'W'
};

// Sums degrees, minutes/60 and seconds/3600, then applies the sign or hemisphere. For example,
// "42" "21" "36" N gives 42 + 0.35 + 0.01 = 42.36. On failure it sets error and returns nothing.
std::optional<double> GroupValue(const Group& g, std::string& error) {
    if (g.numbers.empty() || g.numbers.size() > 3) {
        error = "a coordinate is one to three numbers (degrees, minutes, seconds)";
        return std::nullopt;
    }
    double value = 0;
    bool negative = false;
    for (std::size_t i = 0; i < g.numbers.size(); ++i) {
        std::string text = g.numbers[i];
        // The sign is taken off before parsing and applied to the whole sum, so "-42 30" is -42.5,
        // not -41.5.
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
            if (i > 0) {
                error = "only the degrees may carry a sign";
                return std::nullopt;
            }
            negative = text[0] == '-';
            text.erase(0, 1);
        }
        // A lone sign leaves empty text, and text must begin with a digit or '.', so anything
        // ParseNumber would read in another form is refused.
        const auto v = ParseNumber(text);
        if (!v || *v < 0 || text.empty() ||
            !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) {
            error = "\"" + g.numbers[i] + "\" is not a number";
            return std::nullopt;
        }
        // Only minutes and seconds are bounded here; the degree range is checked by the caller,
        // after the hemisphere has been applied.
        if (i > 0 && *v >= 60) {
            error = (i == 1 ? "minutes" : "seconds") + std::string(" must be below 60");
            return std::nullopt;
        }
        // "42.5 30" is refused because a fractional degree followed by minutes would count part of
        // the value twice.
        if (i + 1 < g.numbers.size() && std::floor(*v) != *v) {
            error = "only the last number of a coordinate may have decimals";
            return std::nullopt;
        }
        value += *v / (i == 0 ? 1.0 : i == 1 ? 60.0 : 3600.0);
    }
    // A sign and S/W together are refused, not treated as a double negation; N and E leave the
    // value as it is.
    if (g.hemisphere == 'S' || g.hemisphere == 'W') {
        if (negative) {
            error = "a coordinate has a sign and a hemisphere letter";
            return std::nullopt;
        }
        negative = true;
    }
    return negative ? -value : value;
}

}  // namespace

// Starts at the corner -180, -90 and adds each character's cell. Cell sizes are 20°×10° for the
// field, then /10, /24 and /10. For "FN32": F=5 gives lon -80, N=13 gives lat 40, 3 gives lon -74
// and 2 gives lat 42; the centre is 42.5, -73.
PlaceParse ParseLocator(std::string_view text) {
    PlaceParse r;
    // Checking the length first means the pair loop only ever sees whole pairs.
    if (text.size() != 4 && text.size() != 6 && text.size() != 8) {
        r.error = "a locator has 4, 6 or 8 characters (FN32, FN32ll, FN32ll45)";
        return r;
    }
    double lon = -180, lat = -90;
    double lonCell = 20, latCell = 10;
    for (std::size_t pair = 0; pair * 2 < text.size(); ++pair) {
        for (int axis = 0; axis < 2; ++axis) {
            const std::size_t at = pair * 2 + static_cast<std::size_t>(axis);
            const char c = Upper(text[at]);
            int v = -1;
            std::string expected;
            // Pair 0 is letters A–R, pair 2 is letters A–X, and pairs 1 and 3 are digits.
            if (pair == 0) {
                if (c >= 'A' && c <= 'R') v = c - 'A';
                expected = "A to R";
            } else if (pair == 2) {
                if (c >= 'A' && c <= 'X') v = c - 'A';
                expected = "A to X";
            } else {
                if (c >= '0' && c <= '9') v = c - '0';
                expected = "0 to 9";
            }
            if (v < 0) {
                r.error = "locator character " + std::to_string(at + 1) + " is " + Quoted(text[at]) + " (" +
                          expected + " expected)";
                return r;
            }
            // Each pair after the first divides the previous pair's cell (10, 24, 10). lonCell and
            // latCell keep the last size so the centre can be found.
            const double cell = axis == 0 ? (pair == 0 ? 20.0 : lonCell / (pair == 2 ? 24.0 : 10.0))
                                          : (pair == 0 ? 10.0 : latCell / (pair == 2 ? 24.0 : 10.0));
            (axis == 0 ? lon : lat) += v * cell;
            (axis == 0 ? lonCell : latCell) = cell;
        }
    }
    Place p;
    // The centre is the corner plus half a cell, and roughKm is the distance from the centre back
    // to the corner, which is half the diagonal.
    p.point = {lat + latCell / 2, lon + lonCell / 2};
    p.roughKm = DistanceKm(p.point, {lat, lon});
    p.label.assign(text);
    // Normalises the label: characters 5–6 become lowercase and all others uppercase, so "fn32LL"
    // becomes "FN32ll".
    for (std::size_t i = 0; i < p.label.size(); ++i)
        p.label[i] = i >= 4 && i < 6 ? static_cast<char>(std::tolower(static_cast<unsigned char>(p.label[i])))
                                     : Upper(p.label[i]);
    r.place = p;
    return r;
}

// The inverse of ParseLocator. The values are shifted to 0..360 and 0..180 so that truncation acts
// as floor. The clamp just below 180/90 keeps the first letter within A–R; lon 180 itself would
// give index 18. An odd characters count is rounded up to the next pair.
std::string LocatorOf(const GeoPoint& point, int characters) {
    double lon = std::clamp(point.lon, -180.0, 179.9999999) + 180;
    double lat = std::clamp(point.lat, -90.0, 89.9999999) + 90;
    std::string s;
    double lonCell = 20, latCell = 10;
    for (int pair = 0; pair * 2 < characters; ++pair) {
        const int lo = static_cast<int>(lon / lonCell);
        const int la = static_cast<int>(lat / latCell);
        const char base = pair == 0 ? 'A' : pair == 2 ? 'a' : '0';
        s += static_cast<char>(base + lo);
        s += static_cast<char>(base + la);
        lon -= lo * lonCell;
        lat -= la * latCell;
        // Uses the same divisors as ParseLocator: after the field the cell shrinks by 10, then by
        // 24, then by 10.
        const double div = pair == 0 ? 10.0 : pair == 1 ? 24.0 : 10.0;
        lonCell /= div;
        latCell /= div;
    }
    return s;
}

// Reads the text into groups of numbers with an optional hemisphere letter. Separators and letters
// close a group. Afterwards it splits an unlabelled run, orders latitude first, and checks the
// values and their ranges.
PlaceParse ParseCoordinates(std::string_view text) {
    PlaceParse r;
    // There is always an open group at the back; close() only opens a new one when the back has
    // numbers, so "42,,71" reads as two groups.
    std::vector<Group> groups(1);
    auto close = [&] {
        if (!groups.back().numbers.empty()) groups.emplace_back();
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A sign starts a number only if a character follows it; a sign at the very end falls
        // through to the "unexpected" error.
        if (std::isdigit(c) || c == '.' || ((c == '-' || c == '+') && i + 1 < text.size())) {
            std::size_t j = i + 1;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.'))
                ++j;
            groups.back().numbers.emplace_back(text.substr(i, j - i));
            i = j;
        } else if (c == ',' || c == ';' || c == '/') {
            // A separator is refused only before the first number; later separators that follow an
            // empty group just collapse.
            if (groups.back().numbers.empty() && groups.size() == 1) {
                r.error = "a separator without a coordinate before it";
                return r;
            }
            close();
            ++i;
        } else if (std::string_view("NSEWnsew").find(static_cast<char>(c)) != std::string_view::npos) {
            const char h = Upper(static_cast<char>(c));
            Group& g = groups.back();
            // The letter is tied to the numbers before it unless that group already has a letter;
            // then it opens the next group.
            if (!g.numbers.empty() && g.hemisphere == 0) {
                g.hemisphere = h;  // after its numbers: "42 21 N"
                close();
            } else if (!g.numbers.empty()) {
                close();  // "N 42 21 W 71 3": the letter starts the next one
                groups.back().hemisphere = h;
            } else if (g.hemisphere != 0) {
                r.error = "two hemisphere letters in a row";
                return r;
            } else {
                g.hemisphere = h;  // before its numbers: "N 42 21"
            }
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\'' || c == '"' || c == ':') {
            ++i;
        } else if (text.substr(i, 2) == "\xc2\xb0" || text.substr(i, 2) == "\xc2\xba") {  // ° º
            i += 2;
        } else if (text.substr(i, 3) == "\xe2\x80\xb2" || text.substr(i, 3) == "\xe2\x80\xb3" ||
                   text.substr(i, 3) == "\xe2\x80\x99" || text.substr(i, 3) == "\xe2\x80\x9d") {  // ′ ″ ’ ”
            i += 3;
        } else {
            r.error = "unexpected " + Quoted(static_cast<char>(c)) + " in the coordinates";
            return r;
        }
    }
    // A trailing empty group is dropped, but not one holding a letter unless it is the only group;
    // then the count check below refuses it.
    if (groups.back().numbers.empty()) {
        if (groups.back().hemisphere != 0 && groups.size() > 1) {
            r.error = "a hemisphere letter without its numbers";
            return r;
        }
        groups.pop_back();
    }
    // "42 21 36 71 3 36" and "42.5 -71.6": split evenly.
    if (groups.size() == 1 && groups[0].hemisphere == 0 && groups[0].numbers.size() % 2 == 0 &&
        groups[0].numbers.size() <= 6) {
        Group second;
        const auto half = groups[0].numbers.size() / 2;
        second.numbers.assign(groups[0].numbers.begin() + static_cast<std::ptrdiff_t>(half),
                              groups[0].numbers.end());
        groups[0].numbers.resize(half);
        groups.push_back(second);
    }
    if (groups.size() != 2) {
        r.error = "two coordinates expected (latitude and longitude)";
        return r;
    }
    // "71 W 42 N" is swapped so latitude comes first. When both letters are present, N…N or E…W
    // means both name the same axis.
    const bool firstIsLon = groups[0].hemisphere == 'E' || groups[0].hemisphere == 'W';
    const bool secondIsLat = groups[1].hemisphere == 'N' || groups[1].hemisphere == 'S';
    if (firstIsLon != secondIsLat && groups[0].hemisphere != 0 && groups[1].hemisphere != 0) {
        r.error = "both coordinates name the same axis";
        return r;
    }
    if (firstIsLon || secondIsLat) std::swap(groups[0], groups[1]);
    std::string error;
    const auto lat = GroupValue(groups[0], error);
    // Longitude is read only when latitude succeeded, so error holds the first failure.
    const auto lon = lat ? GroupValue(groups[1], error) : std::nullopt;
    if (!lat || !lon) {
        r.error = error;
        return r;
    }
    if (*lat < -90 || *lat > 90) {
        r.error = "latitude " + DecimalText(*lat, 4) + " is outside -90..90";
        return r;
    }
    if (*lon < -180 || *lon > 180) {
        r.error = "longitude " + DecimalText(*lon, 4) + " is outside -180..180";
        return r;
    }
    Place p;
    p.point = {*lat, *lon};
    // The label is rebuilt in the canonical form; roughKm stays 0 because typed coordinates count
    // as precise.
    p.label = PointText(p.point);
    r.place = p;
    return r;
}

// After trimming blanks and tabs, text of 4, 6 or 8 characters that begins with two letters is
// read as a locator. Anything else, such as "N42 W71", is read as coordinates.
PlaceParse ParsePosition(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return {std::nullopt, "no place given"};
    const char c0 = Upper(text[0]);
    if ((text.size() == 4 || text.size() == 6 || text.size() == 8) && c0 >= 'A' && c0 <= 'Z' &&
        text.size() > 1 && std::isalpha(static_cast<unsigned char>(text[1])))
        return ParseLocator(text);
    return ParseCoordinates(text);
}

// Non-finite values print as "?"; for decimals 4 the pattern is "#0.0000".
std::string DecimalText(double value, int decimals) {
    if (!std::isfinite(value)) return "?";
    return FormatNumber(value,
                        decimals > 0 ? "#0." + std::string(static_cast<std::size_t>(decimals), '0') : "#0");
}

// Prints absolute values with a hemisphere letter instead of a sign.
std::string PointText(const GeoPoint& point) {
    return DecimalText(std::fabs(point.lat), 4) + (point.lat < 0 ? " S, " : " N, ") +
           DecimalText(std::fabs(point.lon), 4) + (point.lon < 0 ? " W" : " E");
}

// The min(1, …) keeps rounding near antipodal points from pushing asin's argument above 1. One
// degree of latitude comes out at about 111.2 km.
double DistanceKm(const GeoPoint& a, const GeoPoint& b) {
    // Haversine: well conditioned for the short distances that matter here.
    const double dLat = (b.lat - a.lat) * kRad;
    const double dLon = (b.lon - a.lon) * kRad;
    const double s = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.lat * kRad) *
                                                                   std::cos(b.lat * kRad) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(s)));
}

// atan2 gives -180..180, which is shifted into 0..360.
double BearingDeg(const GeoPoint& a, const GeoPoint& b) {
    const double phi1 = a.lat * kRad, phi2 = b.lat * kRad;
    const double dLon = (b.lon - a.lon) * kRad;
    const double y = std::sin(dLon) * std::cos(phi2);
    const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLon);
    const double deg = std::atan2(y, x) / kRad;
    return deg < 0 ? deg + 360 : deg;
}

// Each point spans 22.5° centred on its direction. For example, 350° gives 350/22.5 ≈ 15.6, which
// rounds to 16 and wraps to N; 11.25° rounds away from zero to NNE. fmod also folds in negative
// bearings and bearings past 360.
std::string CompassPoint(double bearingDeg) {
    static constexpr std::array<const char*, 16> kPoints{"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                         "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    double b = std::fmod(bearingDeg, 360.0);
    if (b < 0) b += 360;
    return kPoints[static_cast<std::size_t>(std::lround(b / 22.5)) % 16];
}

// Takes the two characters after the first underscore: "en_US.UTF-8" gives "US", which means
// miles. "C", "POSIX" and "de_DE" give kilometres.
DistanceUnit DistanceUnitOfLocale(std::string_view locale) {
    const auto us = locale.find('_');
    if (us == std::string_view::npos) return DistanceUnit::Km;
    const std::string_view territory = locale.substr(us + 1, 2);
    for (const std::string_view t : {"US", "GB", "LR", "MM"})
        if (territory == t) return DistanceUnit::Miles;
    return DistanceUnit::Km;
}

DistanceUnit DistanceUnitOfEnvironment() {
    // The first non-empty variable decides on its own, so LC_ALL=C gives kilometres without LANG
    // being looked at.
    for (const char* name : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return DistanceUnitOfLocale(v);
    }
    return DistanceUnit::Km;
}

std::string DistanceText(double km, DistanceUnit unit) {
    // The 99.95 threshold makes a value that would round to "100.0" print as "100" instead; for
    // example, 99.96 km gives "100 km".
    const double v = unit == DistanceUnit::Miles ? km / kKmPerMile : km;
    return DecimalText(v, v < 99.95 ? 1 : 0) + (unit == DistanceUnit::Miles ? " mi" : " km");
}

namespace {

// "+404251" / "-0740023": sign, degrees (2 or 3 digits), minutes, seconds.
std::optional<double> ZoneCoordinate(std::string_view s, int degreeDigits) {
    // The accepted lengths are sign, degrees and MM, or sign, degrees, MM and SS. "+404251" has
    // seven characters and gives 40 + 42/60 + 51/3600.
    if (s.size() != static_cast<std::size_t>(1 + degreeDigits + 2) &&
        s.size() != static_cast<std::size_t>(1 + degreeDigits + 4))
        return std::nullopt;
    if (s[0] != '+' && s[0] != '-') return std::nullopt;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    // Only digits reach stoi, because of the loop above.
    auto num = [&](std::size_t at, std::size_t n) { return std::stoi(std::string(s.substr(at, n))); };
    const auto d = static_cast<std::size_t>(degreeDigits);
    double v = num(1, d) + num(1 + d, 2) / 60.0;
    if (s.size() > 1 + d + 2) v += num(3 + d, 2) / 3600.0;
    return s[0] == '-' ? -v : v;
}

}  // namespace

// Skips blank and '#' lines and splits at most four tab columns. Column 2 is matched against the
// zone, and column 1 holds latitude and longitude written together.
std::optional<GeoPoint> TimeZonePosition(std::string_view table, std::string_view zone) {
    if (zone.empty()) return std::nullopt;
    std::size_t at = 0;
    while (at < table.size()) {
        auto end = table.find('\n', at);
        if (end == std::string_view::npos) end = table.size();
        std::string_view line = table.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string_view> cols;
        std::size_t c = 0;
        // The <= lets a line ending in a tab yield a final empty column.
        while (c <= line.size() && cols.size() < 4) {
            auto t = line.find('\t', c);
            if (t == std::string_view::npos) t = line.size();
            cols.push_back(line.substr(c, t - c));
            c = t + 1;
        }
        if (cols.size() < 3 || cols[2] != zone) continue;
        const std::string_view coords = cols[1];
        // The search starts at 1 so the latitude's own sign is not taken as the split.
        const auto split = coords.find_first_of("+-", 1);
        if (split == std::string_view::npos) return std::nullopt;
        const auto lat = ZoneCoordinate(coords.substr(0, split), 2);
        const auto lon = ZoneCoordinate(coords.substr(split), 3);
        if (!lat || !lon) return std::nullopt;
        return GeoPoint{*lat, *lon};
    }
    return std::nullopt;
}

// A TZ with a leading colon is stripped of it, and an absolute path keeps only what follows
// "zoneinfo/". A path without that part returns "" at once. A TZ with no '/', such as "UTC", falls
// through to the files.
std::string SystemTimeZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string_view z(tz);
        if (z.front() == ':') z.remove_prefix(1);
        if (z.starts_with("/")) {
            const auto at = z.find("zoneinfo/");
            if (at == std::string_view::npos) return {};
            z.remove_prefix(at + 9);
        }
        if (z.find('/') != std::string_view::npos) return std::string(z);
    }
    // Reads at most 256 bytes and trims trailing newlines, carriage returns and blanks.
    if (const auto text = ReadFileStart("/etc/timezone", 256)) {
        std::string z = *text;
        while (!z.empty() && (z.back() == '\n' || z.back() == ' ' || z.back() == '\r')) z.pop_back();
        if (!z.empty()) return z;
    }
    std::error_code ec;
    // If /etc/localtime is not a link or cannot be read, ec is set and the name stays unknown.
    const auto target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec) {
        const std::string t = target.string();
        const auto at = t.find("zoneinfo/");
        if (at != std::string::npos) return t.substr(at + 9);
    }
    return {};
}

std::optional<Place> TimeZonePlaceOf(std::string_view zone, std::string_view table) {
    const auto point = TimeZonePosition(table, zone);
    if (!point) return std::nullopt;
    Place p;
    p.point = *point;
    p.label = "time zone " + std::string(zone);
    // Marked as rough and as coming from a time zone, so callers can tell it from a place the user
    // typed.
    p.roughKm = kTimeZoneRoughKm;
    p.fromTimeZone = true;
    return p;
}

std::optional<Place> TimeZonePlace() {
    const std::string zone = SystemTimeZoneName();
    if (zone.empty()) return std::nullopt;
    // zone1970.tab is tried first and zone.tab second, each read up to 1 MiB; a zone missing from
    // the first table is still looked up in the second.
    for (const char* table : {"/usr/share/zoneinfo/zone1970.tab", "/usr/share/zoneinfo/zone.tab"}) {
        const auto text = ReadFileStart(table, 1u << 20);
        if (!text) continue;
        if (auto p = TimeZonePlaceOf(zone, *text)) return p;
    }
    return std::nullopt;
}

}  // namespace zephil
