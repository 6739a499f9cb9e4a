// SPDX-License-Identifier: GPL-3.0-or-later
// zephil nearby: the repeaters of a directory around a place, nearest first,
// as the window's "Add Repeaters Near..." list shows them.
#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "datafile/DataFile.h"
#include "directory/Nearby.h"
#include "exchange/ChannelCsv.h"
#include "programs/zephil/Command.h"
#include "text/AppFolders.h"

namespace zephil::cli {

namespace {

// Resolved by ResolvePlace against the loaded directory; when absent, Run uses the remembered
// place, then the time zone's place, then no place at all.
const OptionDef kAtOption{"--at", 'a', "PLACE",
                          "a locator (FN32ll), coordinates (42.36 -71.06) or a town of the directory "
                          "(\"Bellows Falls, VT\"); default: the last place, else the time zone's"};
const OptionDef kRadiusOption{"--radius", 'r', "KM", "only repeaters within this distance"};
const OptionDef kLimitOption{"--limit", 'n', "N", "only the N nearest"};
// Run reads this with args.All, so each --directory given adds one more file to the same
// Directory; with none, the shipped file in the app folder is read.
const OptionDef kDirectoryOption{"--directory", 'd', "FILE",
                                 "a directory file (the directory's JSON, the compact form, or a channel CSV "
                                 "list with Latitude and Longitude) instead of the shipped one",
                                 true};
const OptionDef kAllOption{"--all", 0, nullptr, "also repeaters marked not operational or not open"};
const OptionDef kCsvOption{"--csv", 0, nullptr, "write CSV instead of a table"};
// Run refuses --output, --from, --listen-only, --no-scan and --without-tone unless this option is
// given, since only placing uses them.
const OptionDef kIntoOption{"--into", 'i', "FILE.dat",
                            "place the chosen repeaters into this data file's channels"};
const OptionDef kOutputOption{"--output", 'o', "OUT.dat", "write the result here instead of FILE.dat"};
const OptionDef kFromOption{"--from", 0, "N", "place from channel N on (default: the first free channels)"};
const OptionDef kListenOnlyOption{"--listen-only", 0, nullptr, "the placed channels do not transmit"};
const OptionDef kNoScanOption{"--no-scan", 0, nullptr, "leave the placed channels out of the scan list"};
const OptionDef kWithoutToneOption{"--without-tone", 0, nullptr,
                                   "place the repeaters whose tone is not known, without tone"};
// Refused together with --into, because then the band set comes from the data file's identity.
const OptionDef kBandNearbyOption{"--band", 'b', "N",
                                  "the band set whose bands the radio has: 0, 1 or 2 (see 'zephil bands'; "
                                  "default 0, that of new data)"};

// The whole text must parse as a number above 0 and at most 40000: "12.5" gives 12.5, while "12km"
// stops at 'k' and gives nullopt, as do "", "0" and "-3". The !(v > 0) test also rejects NaN.
std::optional<double> PositiveNumber(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(v > 0) || v > 40000) return std::nullopt;
    return v;
}

// Pads to a width in characters by counting only bytes that start a UTF-8 sequence: "±5" is three
// bytes but two characters, so padding it to 4 adds two spaces. Text already at or past the width,
// and any width of 0, comes back unchanged.
std::string Padded(const std::string& s, std::size_t width) {
    // Width by characters, not bytes: "±" and "°" are two bytes each.
    std::size_t chars = 0;
    // A byte of the form 10xxxxxx continues a multi-byte character and is not counted.
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    return chars >= width ? s : s + std::string(width - chars, ' ');
}

// Builds a fixed-column table: column widths start at the heading lengths and grow to each row's
// longest field, then every line is padded to them.
std::string Table(const Directory& dir, const NearbyChoice& choice, DistanceUnit unit) {
    std::vector<NearbyCells> cells;
    for (const NearbyRow& row : choice.rows) cells.push_back(CellsOf(dir, row, unit));
    const std::vector<std::string> heads = {"Callsign", "Receive", "Transmit", "Tones",
                                            "Distance", "Bearing", "Position", "Town"};
    std::vector<std::size_t> width(heads.size());
    // Directory texts (callsign, position, town) go through Escaped, so both the widths and the
    // printed lines use the escaped form.
    auto fields = [](const NearbyCells& c) {
        return std::vector<std::string>{
            Escaped(c.callsign), c.rx,           c.tx, c.tones, c.distance, c.bearing,
            Escaped(c.position), Escaped(c.town)};
    };
    for (std::size_t i = 0; i < heads.size(); ++i) width[i] = heads[i].size();
    for (const auto& c : cells) {
        const auto f = fields(c);
        for (std::size_t i = 0; i < f.size(); ++i) width[i] = std::max(width[i], Padded(f[i], 0).size());
    }
    std::string out;
    // Joins fields with two spaces and leaves the last column unpadded, so a short Town adds no
    // padding.
    auto line = [&](const std::vector<std::string>& f) {
        std::string l;
        for (std::size_t i = 0; i < f.size(); ++i)
            l += (i ? "  " : "") + Padded(f[i], i + 1 < f.size() ? width[i] : 0);
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out += l + "\n";
    };
    line(heads);
    for (const auto& c : cells) line(fields(c));
    return out;
}

// The location is the channel number the placement chose or found; a refused row gives the
// problem's reason instead.
std::string FateText(const CandidateFate& f) {
    switch (f.fate) {
        case PlacementFate::Added:
            return "added at channel " + std::to_string(f.location);
        case PlacementFate::Replaces:
            return "replaces channel " + std::to_string(f.location);
        case PlacementFate::Unchanged:
            return "unchanged at channel " + std::to_string(f.location);
        case PlacementFate::AlreadyThere:
            return "already in channel " + std::to_string(f.location);
        case PlacementFate::Refused:
            return "refused: " + f.problem.reason;
    }
    // Reached only for a fate outside the listed enumerators.
    return "";
}

// Places the chosen rows as the window's preview does, prints each row's fate
// and writes the data file.
int Place(const Args& args, CliContext& ctx, const Directory& dir, const NearbyChoice& choice,
          RadioData& data, const DataFileRecords& records, const std::string& output, int from) {
    // Candidates are built in km; the loop below pairs placed.rows[i] with candidates[i], so the
    // two rely on the same order.
    const std::vector<ChannelCandidate> candidates =
        NearbyCandidates(dir, choice, data, args.Has(kWithoutToneOption), DistanceUnit::Km);
    // A from of 0 means the first free channels; scan membership and listen-only come from
    // --no-scan and --listen-only.
    const Placement placed =
        PlaceChannels(data, candidates,
                      NearbyPlacementOptions(from, !args.Has(kNoScanOption), args.Has(kListenOnlyOption)));
    std::string text;
    for (std::size_t i = 0; i < placed.rows.size(); ++i) {
        const ChannelCandidate& c = candidates[i];
        // Each row: directory line number, name, frequency, first column, channel name and fate,
        // in fixed widths of 4, 10, 12, 10 and 8 characters.
        text += Padded(std::to_string(c.line), 4) + Padded(Escaped(c.name), 10) + Padded(c.frequency, 12) +
                Padded(c.columns[0], 10) + Padded(Escaped(c.channel.Name.str()), 8) +
                FateText(placed.rows[i]) + "\n";
    }
    // The fates are printed before anything is written, and a failed print stops before the data
    // file is touched.
    if (!Print(ctx, text)) return kExitFile;
    // With nothing added, nothing is written. The run still exits 0 when no row was refused (for
    // example, all already there), and kExitFile when some were refused.
    if (placed.Count(PlacementFate::Added) == 0) {
        ctx.err << "zephil: no channel to add; nothing was written\n";
        return placed.refused.empty() ? kExitOk : kExitFile;
    }
    // Only the channel list of a copy of the records as read is replaced; the file's other records
    // are written back as they were.
    DataFileRecords out = records;
    SetChannelList(out, data.channels);
    if (!WriteOutputs(ctx, {{output, AsText(EncodeDataFile(out))}})) return kExitFile;
    if (!args.Has(kQuietOption))
        ctx.err << "zephil: added " << placed.Count(PlacementFate::Added) << " channels, "
                << placed.Count(PlacementFate::AlreadyThere) << " already there, " << placed.refused.size()
                << " refused; saved " << output << "\n";
    return kExitOk;
}

// Validates the options, builds the query, reads the data file (with --into) and the directories,
// resolves the place, chooses, then either places or prints.
int Run(const Args& args, CliContext& ctx) {
    const bool quiet = args.Has(kQuietOption);
    for (const OptionDef* o :
         {&kOutputOption, &kFromOption, &kListenOnlyOption, &kNoScanOption, &kWithoutToneOption})
        if (args.Has(*o) && !args.Has(kIntoOption))
            return Usage(ctx, std::string(o->name) + " places repeaters: give --into FILE.dat", "nearby");
    if (args.Has(kIntoOption) && args.Has(kBandNearbyOption))
        return Usage(ctx, "--into places in the data file's band set: give no --band", "nearby");
    int from = 0;
    if (args.Has(kFromOption)) {
        const std::string n = args.Get(kFromOption);
        // At most three digits keeps std::stoi in range: "150" gives 150, while "0", "abc" or
        // "1000" end as an out-of-range value and are refused.
        const bool digits =
            !n.empty() && n.size() <= 3 && n.find_first_not_of("0123456789") == std::string::npos;
        from = digits ? std::stoi(n) : 0;
        if (from < 1 || from > kMemoryChannelCount)
            return Usage(ctx, "--from takes a channel 1..200", "nearby");
    }
    NearbyQuery query;
    if (args.Has(kRadiusOption)) {
        query.radiusKm = PositiveNumber(args.Get(kRadiusOption));
        if (!query.radiusKm) return Usage(ctx, "--radius takes a distance in km, above 0", "nearby");
    }
    if (args.Has(kLimitOption)) {
        const std::string n = args.Get(kLimitOption);
        // Up to six digits, so std::stoi cannot overflow; "0" and non-digits fall to 0 and are
        // refused.
        const bool digits =
            !n.empty() && n.size() <= 6 && n.find_first_not_of("0123456789") == std::string::npos;
        query.limit = digits ? std::stoi(n) : 0;
        if (query.limit < 1) return Usage(ctx, "--limit takes a number above 0", "nearby");
    }
    int code = kExitOk;
    // BandOf sets code on a bad --band; without --band the band set is 0.
    const int band = BandOf(args, ctx, "nearby", code).value_or(0);
    if (code != kExitOk) return code;

    // With --into: the data file, checked before anything is read or chosen.
    const std::string into = args.Get(kIntoOption);
    // Without --output the result goes back to the --into file.
    const std::string output = args.Has(kOutputOption) ? args.Get(kOutputOption) : into;
    std::optional<DataFileRecords> records;
    RadioData data;
    if (args.Has(kIntoOption)) {
        // When writing back over the --into file, that file is not listed as a separate input, and
        // the write is treated as forced.
        const bool inPlace = SameFile(output, into);
        std::vector<NamedPath> inputs;
        if (!inPlace) inputs.push_back({kIntoOption.name, into});
        if (const int c =
                CheckOutputs(ctx, {{kOutputOption.name, output}}, inputs, inPlace || args.Has(kForceOption));
            c != kExitOk)
            return c;
        std::string error;
        const auto bytes = ReadDataFile(into, error);
        if (!bytes) return Fail(ctx, kExitFile, error);
        records = DecodeDataFile(*bytes);
        // The decoded data's identity supplies the band limits of the query, so placing uses the
        // file's own band set.
        data = PlacementDataOf(*records);
        // A repeater a channel holds already stays in the choice: its fate says so.
    } else {
        // Without --into, a default RadioData takes the --band set, so the query still has band
        // limits.
        SelectBandSet(data.identity, band);
    }
    query.bands = data.identity.BandLimits;
    // One --all lifts both the operational and the open filters.
    query.operationalOnly = query.openOnly = !args.Has(kAllOption);

    // The directories: the files given, else the one shipped.
    Directory dir;
    std::vector<std::string> files = args.All(kDirectoryOption);
    if (files.empty()) files.push_back(ctx.appFolder + kShippedDirectoryFile);
    // All files are read into one Directory; their problems are gathered first and reported
    // together below.
    for (const std::string& f : files) ReadDirectoryFile(dir, f);
    for (const DirectoryProblem& p : dir.problems) ctx.err << "zephil: " << Escaped(p.Text()) << "\n";
    // Fails only when no file gave any repeater at all.
    if (dir.repeaters.empty()) return Fail(ctx, kExitFile, "no repeaters to choose from");
    for (const DirectoryFile& f : dir.files) {
        // A file that has records but no positions is still used, but its repeaters are chosen by
        // band alone.
        if (f.records > 0 && !f.hasPositions)
            ctx.err << "zephil: " << Escaped(f.name)
                    << " has no positions: its repeaters are chosen by band only, without distances\n";
        if (!quiet && !f.origin.empty())
            ctx.err << "zephil: " << f.records << " repeaters of " << Escaped(f.origin) << ", "
                    << Escaped(f.date) << ", " << Escaped(f.licence) << "\n";
    }

    // The place: given, remembered, or the time zone's.
    std::string placeText = args.Get(kAtOption);
    const bool given = args.Has(kAtOption);
    // An empty remembered place falls through to the time zone.
    if (!given) placeText = RememberedPlace(ctx.SettingsFolder());
    if (!placeText.empty()) {
        // On failure ResolvePlace may offer candidate places; they are added to the error, joined
        // by "; ".
        const PlaceChoice place = ResolvePlace(placeText, dir);
        if (!place.place) {
            std::string error = place.error;
            if (!place.choices.empty()) {
                error += " ";
                for (std::size_t i = 0; i < place.choices.size(); ++i)
                    error += (i ? "; " : "") + place.choices[i];
            }
            return Usage(ctx, Escaped(error), "nearby");
        }
        query.at = place.place;
        if (!given && !quiet) ctx.err << "zephil: from the last place, " << Escaped(placeText) << "\n";
        // Only a place given with --at is stored for the next run; the settings folder is prepared
        // before writing to it.
        if (given) {
            PrepareSettingsFolder({ctx.appFolder, ctx.SettingsFolder()});
            RememberPlace(ctx.SettingsFolder(), placeText);
        }
    } else if (const auto zone = TimeZonePlace()) {
        query.at = zone;
        ctx.err << "zephil: no --at: from the " << zone->label << ", a rough place (about "
                << DecimalText(zone->roughKm, 0) << " km off); --at names yours\n";
    } else {
        // query.at stays empty here, so ChooseNearby filters by band and the other limits only.
        ctx.err
            << "zephil: no --at and no time zone with a position: the repeaters are chosen by band only\n";
    }
    const NearbyChoice choice = ChooseNearby(dir, query);
    if (!quiet) {
        std::string what = std::to_string(choice.rows.size()) + " repeaters";
        if (query.at) what += " around " + Escaped(query.at->label) + " (" + PointText(query.at->point) + ")";
        const std::string left = LeftOutSummary(choice);
        ctx.err << "zephil: " << what << (left.empty() ? "" : "; left out: " + left) << "\n";
    }
    // records holds a value only when --into was given, so this is the placing path.
    if (records) return Place(args, ctx, dir, choice, data, *records, output, from);
    // The table uses the unit the environment asks for; NearbyCsv takes no unit.
    const DistanceUnit unit = DistanceUnitOfEnvironment();
    return Print(ctx, args.Has(kCsvOption) ? NearbyCsv(dir, choice) : Table(dir, choice, unit)) ? kExitOk
                                                                                                : kExitFile;
}

}  // namespace

// The command takes no positional files (0..0) and has no required options.
const CommandDef& NearbyCommand() {
    static const CommandDef command{
        "nearby",
        "list the repeaters of a directory around a place",
        "",
        "Lists the repeaters around a place, nearest first, with their frequencies, tones, distance and\n"
        "bearing: a table, or CSV with --csv (distances in km). The directory shipped with the program\n"
        "(the Amateur Repeater Directory, CC0) is used unless --directory names files. Left out, and\n"
        "counted on standard error: repeaters outside the band set's bands (--band), those marked not\n"
        "operational or not open (unless --all), and those beyond --radius or --limit. A tone that the\n"
        "directory does not give fully is shown as '?' with the reason, never guessed. A position the\n"
        "directory marks as not precise is shown as 'near TOWN, about +-16 km'. The place given is\n"
        "remembered for the next run.\n"
        "With --into the chosen repeaters become channels of FILE.dat as the window's preview places\n"
        "them: each in the next free channel (from --from N on), named by its callsign (made unique),\n"
        "with its tones, 25 kHz unless the source says narrow; one a channel holds already is left\n"
        "out, one whose tone is not known is refused unless --without-tone. Each row's fate is\n"
        "printed; the result goes to OUT.dat, or back to FILE.dat without --output.\n",
        {kAtOption, kRadiusOption, kLimitOption, kBandNearbyOption, kDirectoryOption, kAllOption, kCsvOption,
         kIntoOption, kOutputOption, kFromOption, kListenOnlyOption, kNoScanOption, kWithoutToneOption,
         kForceOption, kQuietOption},
        {},
        0,
        0,
        "zephil nearby --at FN32ll --limit 20 --into radio.dat --output new.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
