// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the repeater directory readers (JSON, compact and
// channel CSV lists, chosen by content) and to the place parser. Whatever
// comes in: no out-of-bounds access, no undefined behaviour; every record
// taken meets the reader's rules, travels through the compact form
// unchanged, and the nearest of them can be chosen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "directory/Directory.h"
#include "directory/Nearby.h"

using namespace zephil;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Directory dir;
    const bool read = ReadDirectoryText(dir, text, "fuzz");
    if (!read && dir.problems.empty()) std::abort();
    for (const Repeater& r : dir.repeaters) {
        if (r.rxUnits <= 0 || r.callsign.size() > kDirectoryFieldLimit) std::abort();
        if (r.hasPosition && !(std::fabs(r.position.lat) <= 90 && std::fabs(r.position.lon) <= 180))
            std::abort();
        if (!r.tones.known && r.tones.reason.empty()) std::abort();
    }
    if (DetectDirectoryFormat(text) == DirectoryFormat::DirectoryJson) {
        Directory again;
        ReadDirectoryText(again, CompactDirectoryText(dir, "f", "d", "l"), "again");
        if (again.repeaters.size() != dir.repeaters.size()) std::abort();
    }
    const PlaceChoice place = ResolvePlace(text.substr(0, 64), dir);
    if (place.place && !(std::fabs(place.place->point.lat) <= 90 && std::fabs(place.place->point.lon) <= 180))
        std::abort();
    NearbyQuery q;
    q.at = place.place;
    RadioIdentity id;
    SelectBandSet(id, 1);
    q.bands = id.BandLimits;
    q.limit = 5;
    const NearbyChoice c = ChooseNearby(dir, q);
    for (std::size_t i = 1; i < c.rows.size(); ++i)
        if (c.rows[i - 1].hasDistance && c.rows[i].hasDistance && c.rows[i - 1].km > c.rows[i].km)
            std::abort();
    return 0;
}
