// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places on the earth: a Maidenhead locator, decimal degrees or degrees,
// minutes and seconds; the distance and bearing between two places on a
// sphere; kilometres or miles by locale; and a rough place from the
// computer's time zone, for a start when the user has named none.
#include <optional>
#include <string>
#include <string_view>

namespace zephil {

struct GeoPoint {
    double lat = 0;  // degrees, north positive
    double lon = 0;  // degrees, east positive
    bool operator==(const GeoPoint&) const = default;
};

// A place as the user gave it.
struct Place {
    GeoPoint point;
    std::string label;   // "FN32ll", "42.5000 N 72.6000 W", "Bellows Falls, VT"
    double roughKm = 0;  // how far off the point may be; 0 for a position as precise as typed
    bool fromTimeZone = false;
};

struct PlaceParse {
    std::optional<Place> place;
    std::string error;  // why the text is none of the forms
};

// "FN32", "FN32ll", "FN32ll45" (letters in either case): the centre of the
// square, roughKm half its diagonal. Anything else: the character and why.
PlaceParse ParseLocator(std::string_view text);
// The 6-character locator of a point ("FN32ll").
std::string LocatorOf(const GeoPoint& point, int characters = 6);
// Decimal degrees ("42.36, -71.06", "42.36N 71.06W") or degrees, minutes
// and seconds ("42°21'36\"N 71°03'36\"W", "42 21 36 N 71 3 36 W"). Latitude
// first unless the hemisphere letters say otherwise.
PlaceParse ParseCoordinates(std::string_view text);
// A locator or coordinates, whichever the text is.
PlaceParse ParsePosition(std::string_view text);
// A number with the given decimals, "." whatever the locale.
std::string DecimalText(double value, int decimals);
// "42.3600 N, 71.0600 W".
std::string PointText(const GeoPoint& point);

// Mean earth radius (IUGG), km.
inline constexpr double kEarthRadiusKm = 6371.0088;
// Great-circle distance, km.
double DistanceKm(const GeoPoint& from, const GeoPoint& to);
// Initial bearing from one point towards the other, degrees 0..360 (0 north).
double BearingDeg(const GeoPoint& from, const GeoPoint& to);
// "N", "NNE", ... "NNW": the nearest of the 16 points.
std::string CompassPoint(double bearingDeg);

enum class DistanceUnit { Km, Miles };
inline constexpr double kKmPerMile = 1.609344;
// Miles where the locale's territory uses them on its roads (US, GB, LR, MM),
// kilometres elsewhere. locale is "en_US.UTF-8", "zh_CN" ...
DistanceUnit DistanceUnitOfLocale(std::string_view locale);
// The unit from LC_ALL, LC_MEASUREMENT, LANG (the first one set).
DistanceUnit DistanceUnitOfEnvironment();
// "12.3 km", "7.6 mi" (one decimal below 100, none above).
std::string DistanceText(double km, DistanceUnit unit);

// The position of a time zone ("America/New_York") in a time-zone table
// (zone1970.tab or zone.tab text: country, "+404251-0740023", zone, ...).
std::optional<GeoPoint> TimeZonePosition(std::string_view table, std::string_view zone);
// The zone the computer is set to: TZ (":Area/City" or "Area/City"),
// /etc/timezone, or the name /etc/localtime links to. "" when none is known.
std::string SystemTimeZoneName();
// A place from the computer's time zone, said to be rough (a zone spans
// hundreds of kilometres); nothing for UTC and zones the table has no
// position for.
std::optional<Place> TimeZonePlace();
// The same from the given zone and table texts (tests).
std::optional<Place> TimeZonePlaceOf(std::string_view zone, std::string_view table);
// A time zone is taken to be within this of the user.
inline constexpr double kTimeZoneRoughKm = 500;

}  // namespace zephil
