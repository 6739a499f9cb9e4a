// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "directory/Position.h"

using namespace zephil;

namespace {

// Shared by locators and coordinates: a text and the latitude and longitude expected for it.
struct LocatorCase {
    const char* text;
    double lat, lon;  // centre of the square
};

TEST(Locator, CentresOfSquaresIncludingTheCornersOfTheGrid) {
    // Trace for FN32: F and N pick the 20 by 10 degree field from -80 and 40, and digits 3 and 2
    // add 6 and 2 degrees. That gives the square from -74, 42, whose centre is 1 degree east and
    // half a degree north. Sub-squares are 1/12 by 1/24 degree and 8-character squares 1/120 by
    // 1/240, each centred by half its size.
    const LocatorCase cases[] = {
        {"FN32", 42.5, -73.0},
        {"fn32", 42.5, -73.0},
        {"AA00", -89.5, -179.0},  // south-west corner of the grid
        {"RR99", 89.5, 179.0},    // north-east corner
        {"AA00aa", -90 + 1.0 / 48, -180 + 1.0 / 24},
        {"RR99xx", 90 - 1.0 / 48, 180 - 1.0 / 24},
        {"FN32ll", 42 + 11.0 / 24 + 1.0 / 48, -74 + 11.0 / 12 + 1.0 / 24},
        {"FN32LL45", 42 + 11.0 / 24 + 5.0 / 240 + 1.0 / 480, -74 + 11.0 / 12 + 4.0 / 120 + 1.0 / 240},
        {"JO01", 51.5, 1.0},
    };
    for (const auto& c : cases) {
        const PlaceParse p = ParseLocator(c.text);
        ASSERT_TRUE(p.place) << c.text << ": " << p.error;
        EXPECT_NEAR(p.place->point.lat, c.lat, 1e-9) << c.text;
        EXPECT_NEAR(p.place->point.lon, c.lon, 1e-9) << c.text;
        EXPECT_GT(p.place->roughKm, 0) << c.text;
    }
    // Finer squares are more precise.
    EXPECT_GT(ParseLocator("FN32").place->roughKm, ParseLocator("FN32ll").place->roughKm);
    EXPECT_GT(ParseLocator("FN32ll").place->roughKm, ParseLocator("FN32ll45").place->roughKm);
    EXPECT_EQ(ParseLocator("fn32LL45").place->label, "FN32ll45");
}

TEST(Locator, WrongCharactersAndLengthsAreNamed) {
    // Errors give the 1-based character position and the expected range; lengths other than 4, 6
    // or 8 are refused as a whole.
    const std::pair<const char*, const char*> cases[] = {
        {"SN32", "character 1 is 'S' (A to R expected)"},
        {"FZ32", "character 2 is 'Z' (A to R expected)"},
        {"FNA2", "character 3 is 'A' (0 to 9 expected)"},
        {"FN32yy", "character 5 is 'y' (A to X expected)"},
        {"FN32llA5", "character 7 is 'A' (0 to 9 expected)"},
        {"FN3", "4, 6 or 8 characters"},
        {"FN32ll4", "4, 6 or 8 characters"},
        {"FN32\x01l", "character 5 is a character"},
    };
    for (const auto& [text, error] : cases) {
        const PlaceParse p = ParseLocator(text);
        EXPECT_FALSE(p.place) << text;
        EXPECT_NE(p.error.find(error), std::string::npos) << text << ": " << p.error;
    }
}

TEST(Locator, OfAPointIsTheSquareHoldingIt) {
    // A point maps to the 6-character square holding it; the edge values 90 and 180 stay inside
    // the last square, RR99xx, rather than falling off the grid.
    EXPECT_EQ(LocatorOf({42.36, -71.06}), "FN42li");
    EXPECT_EQ(LocatorOf({-90, -180}), "AA00aa");
    EXPECT_EQ(LocatorOf({90, 180}), "RR99xx");
    // Parsing a square and converting its centre back gives the same square.
    for (const char* loc : {"FN32ll", "AA00aa", "RR99xx", "JO01ab", "PM95vq"})
        EXPECT_EQ(LocatorOf(ParseLocator(loc).place->point), loc);
}

TEST(Coordinates, DecimalAndDegreesMinutesSeconds) {
    // Accepted forms: a comma or space between the values, hemisphere letters after or before,
    // longitude first when its letter says so, degrees with minutes and seconds, degrees with
    // decimal minutes, and signed degrees. Trace: 42 21 36 is 42 + 21/60 + 36/3600 = 42.36. The
    // degree-sign literal is split so its last hex escape does not swallow the digits after it.
    const LocatorCase cases[] = {
        {"42.36, -71.06", 42.36, -71.06},
        {"42.36 -71.06", 42.36, -71.06},
        {"42.36N 71.06W", 42.36, -71.06},
        {"71.06W, 42.36N", 42.36, -71.06},
        {"42\xC2\xB0"
         "21'36\"N 71\xC2\xB0"
         "03'36\"W",
         42.36, -71.06},
        {"42 21 36 N 71 3 36 W", 42.36, -71.06},
        {"N 42 21.6 W 71 3.6", 42.36, -71.06},
        {"42 21 36, -71 3 36", 42.36, -71.06},
        {"-33.8688 151.2093", -33.8688, 151.2093},
        {"33 52 S 151 12 E", -(33 + 52.0 / 60), 151.2},
        {"90 180", 90, 180},
    };
    for (const auto& c : cases) {
        const PlaceParse p = ParsePosition(c.text);
        ASSERT_TRUE(p.place) << c.text << ": " << p.error;
        EXPECT_NEAR(p.place->point.lat, c.lat, 1e-9) << c.text;
        EXPECT_NEAR(p.place->point.lon, c.lon, 1e-9) << c.text;
        // Typed coordinates are exact, so roughKm is 0.
        EXPECT_EQ(p.place->roughKm, 0) << c.text;
    }
}

TEST(Coordinates, ImpossibleValuesAreNamed) {
    // Each of these gives its own error: out-of-range values, minutes or seconds of 60, a single
    // coordinate, a sign together with a hemisphere letter, two latitudes, a stray character, a
    // malformed number and empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"91, 0", "latitude 91.0000 is outside -90..90"},
        {"200 10", "latitude 200.0000 is outside"},
        {"45, 181", "longitude 181.0000 is outside"},
        {"42 61 0 N 71 0 0 W", "minutes must be below 60"},
        {"42 1 60 N 71 0 0 W", "seconds must be below 60"},
        {"42.5", "two coordinates expected"},
        {"-42 S, 71 W", "a sign and a hemisphere letter"},
        {"42N 43S", "same axis"},
        {"42.5x -71", "unexpected 'x'"},
        {"42.5.1 -71", "is not a number"},
        {"", "no place given"},
    };
    for (const auto& [text, error] : cases) {
        const PlaceParse p = ParsePosition(text);
        EXPECT_FALSE(p.place) << text;
        EXPECT_NE(p.error.find(error), std::string::npos) << text << ": " << p.error;
    }
}

TEST(Sphere, DistancesAndBearingsOfKnownPairs) {
    struct Pair {
        GeoPoint a, b;
        double km, bearing;
        const char* compass;
    };
    // Published great-circle distances (mean earth radius) and initial bearings.
    const Pair pairs[] = {
        {{42.3601, -71.0589}, {40.7128, -74.0060}, 306.1, 234.2, "SW"},    // Boston - New York
        {{51.5074, -0.1278}, {48.8566, 2.3522}, 343.6, 148.1, "SSE"},      // London - Paris
        {{-33.8688, 151.2093}, {-37.8136, 144.9631}, 713.4, 230.3, "SW"},  // Sydney - Melbourne
        {{0, 0}, {0, 1}, 111.195, 90, "E"},
        {{0, 0}, {90, 0}, 10007.56, 0, "N"},
        {{10, 20}, {10, 20}, 0, 0, "N"},
    };
    // Each distance must match in both directions; 111.195 km per degree on the equator
    // corresponds to a radius of about 6371 km.
    for (const auto& p : pairs) {
        EXPECT_NEAR(DistanceKm(p.a, p.b), p.km, 0.1) << p.km;
        EXPECT_NEAR(DistanceKm(p.b, p.a), p.km, 0.1) << p.km;
        EXPECT_NEAR(BearingDeg(p.a, p.b), p.bearing, 0.1) << p.km;
        EXPECT_EQ(CompassPoint(BearingDeg(p.a, p.b)), p.compass) << p.km;
    }
    // Half the circumference is the largest possible distance, and it still yields a number.
    EXPECT_NEAR(DistanceKm({0, 0}, {0, 180}), 20015.11, 0.1);  // antipodes: no NaN
}

TEST(Sphere, CompassPoints) {
    // Sixteen points of 22.5 degrees each span 11.25 degrees either side, so 11.2 is still N and
    // 11.3 is NNE, while 348.8 is N and 348.7 is NNW; 360 and -90 wrap around.
    const std::pair<double, const char*> cases[] = {
        {0, "N"},       {11.2, "N"},  {11.3, "NNE"},  {45, "NE"},   {180, "S"}, {202.5, "SSW"},
        {247.5, "WSW"}, {348.8, "N"}, {348.7, "NNW"}, {359.9, "N"}, {360, "N"}, {-90, "W"}};
    for (const auto& [deg, point] : cases) EXPECT_EQ(CompassPoint(deg), point) << deg;
}

TEST(Units, MilesWhereTheLocaleUsesThem) {
    // Among these only en_US and en_GB use miles; C and the other locales use km.
    EXPECT_EQ(DistanceUnitOfLocale("en_US.UTF-8"), DistanceUnit::Miles);
    EXPECT_EQ(DistanceUnitOfLocale("en_GB"), DistanceUnit::Miles);
    EXPECT_EQ(DistanceUnitOfLocale("zh_CN.UTF-8"), DistanceUnit::Km);
    EXPECT_EQ(DistanceUnitOfLocale("de_DE.UTF-8"), DistanceUnit::Km);
    EXPECT_EQ(DistanceUnitOfLocale("C"), DistanceUnit::Km);
    EXPECT_EQ(DistanceUnitOfLocale("C.UTF-8"), DistanceUnit::Km);
    // 16 km is 9.9 mi at 1.609344 km per mile; 16 keeps one decimal and 306.1 keeps none.
    EXPECT_EQ(DistanceText(16, DistanceUnit::Km), "16.0 km");
    EXPECT_EQ(DistanceText(16, DistanceUnit::Miles), "9.9 mi");
    EXPECT_EQ(DistanceText(306.1, DistanceUnit::Km), "306 km");
}

TEST(TimeZone, ARoughPlaceFromTheZoneTable) {
    // Rows are country, coordinates and zone name, separated by tabs, with comment lines skipped;
    // the coordinates are sign, degrees, minutes and optional seconds.
    const std::string table =
        "# comment\n"
        "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
        "AU\t-3352+15113\tAustralia/Sydney\tNew South Wales (most areas)\n";
    const auto ny = TimeZonePlaceOf("America/New_York", table);
    ASSERT_TRUE(ny);
    // +404251 is 40 degrees 42 minutes 51 seconds north and -0740023 is 74 degrees 0 minutes 23
    // seconds west.
    EXPECT_NEAR(ny->point.lat, 40 + 42 / 60.0 + 51 / 3600.0, 1e-9);
    EXPECT_NEAR(ny->point.lon, -(74 + 0 / 60.0 + 23 / 3600.0), 1e-9);
    EXPECT_TRUE(ny->fromTimeZone);
    EXPECT_EQ(ny->roughKm, kTimeZoneRoughKm);
    const auto sydney = TimeZonePlaceOf("Australia/Sydney", table);
    ASSERT_TRUE(sydney);
    EXPECT_NEAR(sydney->point.lat, -(33 + 52 / 60.0), 1e-9);
    EXPECT_NEAR(sydney->point.lon, 151 + 13 / 60.0, 1e-9);
    // A zone missing from the table, an empty name and coordinates too short to parse each give no
    // place.
    EXPECT_FALSE(TimeZonePlaceOf("Etc/UTC", table));
    EXPECT_FALSE(TimeZonePlaceOf("", table));
    EXPECT_FALSE(TimeZonePlaceOf("America/New_York", "US\t+40-07\tAmerica/New_York\n"));
}

}  // namespace

namespace {

TEST(Numbers, DecimalTextWithAPointWhateverTheSign) {
    // Decimals follow a point; 0.04 to one decimal gives 0.0, and -0.5 to none rounds away from
    // zero to -1.
    EXPECT_EQ(DecimalText(-71.06, 4), "-71.0600");
    EXPECT_EQ(DecimalText(0.04, 1), "0.0");
    EXPECT_EQ(DecimalText(306.1, 0), "306");
    EXPECT_EQ(DecimalText(-0.5, 0), "-1");
}

}  // namespace
