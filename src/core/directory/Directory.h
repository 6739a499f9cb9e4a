// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Repeater directories read from files: the compact directory shipped with
// the program, the Amateur Repeater Directory's own JSON files (one array of
// records per state), and channel CSV lists that carry Latitude and
// Longitude columns. Each reader keeps every record it can use and names the
// file and record of every one it cannot; a broken record never stops the
// records after it.
//
// Tones of a directory record (toneMode, ctcssTx, ctcssRx, isCrossTone) to
// the channel's encode (transmit) and decode (receive) tones:
//
//   toneMode  ctcssTx ctcssRx cross  encode   decode   note
//   (none)    -       -       no     none     none     "no tone listed"
//   (none)    -       -       yes    unknown           cross tone without its tones
//   (none)    T       -       any    T        none
//   (none)    T       R       any    T        R
//   (none)    -       R       any    unknown           receive tone without the access tone
//   Tone      T       any     any    T        none
//   Tone      -       any     any    unknown           tone mode Tone without its tone
//   TSQL      T       -       no     T        T
//   TSQL      -       R       no     R        R
//   TSQL      T       R       any    T        R
//   TSQL      one of them     yes    unknown           cross tone with one tone only
//   TSQL      -       -       any    unknown           TSQL without its tone
//   DTCS      any     any     any    unknown           DCS without its code
//   Cross     T       R       any    T        R
//   Cross     other           any    unknown           cross mode without its tones
//   other     any     any     any    unknown           unknown tone mode
// A tone that is not one of the radio's 51 CTCSS tones makes the row
// unknown too ("ctcssTx 85.0 Hz is not a CTCSS tone of the radio"): a
// directory value such as 85.0 may mean 85.4, and the program does not guess.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/Position.h"

namespace zephil {

// One direction's tone as the channel holds it.
struct ChannelTone {
    enum class Kind { None, Ctcss, Dcs };
    Kind kind = Kind::None;
    int ctcssIndex = 0;  // 0..50 of the radio's table
    int dcs = 0;         // code 0..511, +512 inverted
    bool operator==(const ChannelTone&) const = default;
};

struct RepeaterTones {
    ChannelTone encode;  // what the radio transmits
    ChannelTone decode;  // what opens its squelch
    bool known = true;
    std::string reason;  // when not known
    bool listed = true;  // false: the source names no tone at all
    bool operator==(const RepeaterTones&) const = default;
};

// The table above, case by case. ctcss values in Hz.
RepeaterTones DirectoryTones(std::string_view toneMode, std::optional<double> ctcssTx,
                             std::optional<double> ctcssRx, bool crossTone);
// "88.5", "D023N", "" for none.
std::string ChannelToneText(const ChannelTone& tone);
// "88.5 / 88.5", "88.5 / -", "- / -", "? (DCS without its code)".
std::string RepeaterTonesText(const RepeaterTones& tones);

// Directory positions the source marks as not precise are placed near the
// nearest city on purpose; they are taken to be this far off.
inline constexpr double kImprecisePositionKm = 16;
// Frequencies in units of 10 Hz, as the channel record keeps them.
inline constexpr std::int64_t kUnitsPerMHz = 100000;

struct Repeater {
    std::string callsign;      // as the source writes it
    std::string name;          // a channel list's own Name; "" for a directory record
    std::int64_t rxUnits = 0;  // the repeater's output: what the radio receives
    std::int64_t txUnits = 0;  // the repeater's input: what the radio transmits on
    bool txOff = false;        // a list's row that does not transmit
    bool hasPosition = false;
    GeoPoint position;
    bool precise = true;
    std::string city;   // nearestCity
    std::string state;  // two letters where the state is known: "VT"
    std::string county;
    bool operational = true;
    bool open = true;
    bool narrow = false;  // 12.5 kHz
    RepeaterTones tones;
    // The raw tone fields, as the compact file keeps them.
    std::string toneMode;
    std::optional<double> ctcssTx, ctcssRx;
    bool crossTone = false;
    int source = 0;  // index of DirectoryFile
    int record = 0;  // record number (1 = first) or CSV line
};

struct DirectoryProblem {
    std::string file;
    int record = 0;    // 0: the file as a whole
    std::string what;  // "record" or "line"
    std::string reason;
    // "NY.json, record 17: latitude 200 is outside -90..90"
    std::string Text() const;
};

struct DirectoryFile {
    std::string name;     // the file name as given
    std::string origin;   // compact file: where the data come from
    std::string date;     // compact file: the source's date
    std::string licence;  // compact file: the source's licence
    int records = 0;      // records read from it
    bool hasPositions = false;
};

struct Directory {
    std::vector<Repeater> repeaters;
    std::vector<DirectoryFile> files;
    std::vector<DirectoryProblem> problems;
};

enum class DirectoryFormat { Compact, DirectoryJson, ChannelCsv, Unknown };
// By content, not by name.
DirectoryFormat DetectDirectoryFormat(std::string_view text);

// Larger files are refused whole.
inline constexpr std::size_t kDirectoryFileLimit = 64u << 20;
// Longest text field taken (callsign, city, county, state).
inline constexpr std::size_t kDirectoryFieldLimit = 64;

// Adds the records of one file's text to dir (name for messages). False when
// nothing of it could be read (a problem says why).
bool ReadDirectoryText(Directory& dir, std::string_view text, const std::string& name);
// The same from a file; a missing, unreadable or too large file is a problem.
bool ReadDirectoryFile(Directory& dir, const std::string& path);

// The compact form: "#" lines naming the origin, date and licence, then one
// CSV row per record.
inline constexpr std::string_view kCompactMagic = "# ANV_ZEPHIL repeater directory";
std::string CompactDirectoryText(const Directory& dir, const std::string& origin, const std::string& date,
                                 const std::string& licence);

// Two-letter code of a US state or territory name ("Vermont" -> "VT"); the
// text itself when it is a code already; "" when unknown.
std::string StateCode(std::string_view state);

// Towns of the directory: nearestCity with its state.
struct Town {
    std::string city;
    std::string state;
    GeoPoint point;  // mean position of its repeaters
    std::string Label() const { return city + ", " + state; }
};
struct PlaceChoice {
    std::optional<Place> place;
    std::vector<std::string> choices;  // a town name several towns answer to: "Springfield, MA" ...
    std::string error;
};
// A locator, coordinates, or a town ("Bellows Falls, VT", "Bellows Falls,
// Vermont", "bellows falls" when only one state has it).
PlaceChoice ResolvePlace(std::string_view text, const Directory& dir);

}  // namespace zephil
