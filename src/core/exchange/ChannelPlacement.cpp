// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ChannelPlacement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "datafile/ChannelBatch.h"
#include "exchange/ChannelCsv.h"
#include "exchange/ChannelCsvValues.h"
#include "exchange/ChannelValues.h"
#include "exchange/Json.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"

namespace zephil {

namespace {

// The CSV columns that write the same fields, as one: each group with its
// columns and fields. The Location column's group is left out (a placed
// channel takes the number it is placed at).
struct ColumnGroup {
    // Column indexes of the group, in column order.
    std::vector<int> columns;
    // The union of the fields its columns name, each listed once.
    std::vector<std::string> fields;
};

// Splits a column's fields text on blanks into field names.
std::vector<std::string> FieldsOfColumn(int column) {
    std::istringstream in(kChannelCsvColumns[static_cast<std::size_t>(column)].fields);
    std::vector<std::string> out;
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

// Built once. Each column joins the first group that shares any field with it, or starts its own,
// and adds its fields to that group. A column sharing fields with two groups joins only the first,
// and the two groups are not merged.
const std::vector<ColumnGroup>& ColumnGroups() {
    static const std::vector<ColumnGroup> groups = [] {
        std::vector<ColumnGroup> out;
        for (int c = 1; c < kChannelCsvColumnCount; ++c) {
            const std::vector<std::string> fields = FieldsOfColumn(c);
            if (fields.empty()) continue;
            auto it = std::find_if(out.begin(), out.end(), [&](const ColumnGroup& g) {
                return std::any_of(fields.begin(), fields.end(), [&](const std::string& f) {
                    return std::find(g.fields.begin(), g.fields.end(), f) != g.fields.end();
                });
            });
            if (it == out.end()) it = out.insert(out.end(), ColumnGroup{});
            it->columns.push_back(c);
            for (const std::string& f : fields)
                if (std::find(it->fields.begin(), it->fields.end(), f) == it->fields.end())
                    it->fields.push_back(f);
        }
        return out;
    }();
    return groups;
}

// A visitor for Fields() that records each field name in visiting order and ignores the value.
struct FieldNames {
    std::vector<std::string> names;
    template <class T>
    void operator()(const char* name, T&) {
        names.emplace_back(name);
    }
};

// The channel record's fields that no column writes.
const std::vector<std::string>& FieldsWithoutColumn() {
    // Every column, Location included, is searched, so a field named only by column 0 is not
    // listed.
    static const std::vector<std::string> fields = [] {
        FieldNames all;
        FreData r;
        Fields(all, r);
        std::vector<std::string> out;
        for (const std::string& f : all.names) {
            bool written = false;
            for (int c = 0; c < kChannelCsvColumnCount && !written; ++c) {
                const auto named = FieldsOfColumn(c);
                written = std::find(named.begin(), named.end(), f) != named.end();
            }
            if (!written) out.push_back(f);
        }
        return out;
    }();
    return fields;
}

// The candidate in place of the channel there. Every field a column writes is
// the candidate's: what its source did not say is a new channel's default,
// never the old channel's value. A column group whose cells read the same for
// both keeps the stored form of the channel there (a frequency written with
// fewer digits, a user tone that is a standard one, 20 kHz for "FM"). The
// fields no column writes (squelch mode, signalling, PTT ID, busy lock,
// scrambler, talk-around, reverse, DTMF code, reserved) are the channel's
// there: a source cannot say them, and an exported list imported into the
// same file must change no byte. A candidate that does not transmit keeps
// the stored shift, which its source cannot write either.
FreData InPlaceOf(const FreData& there, const FreData& candidate) {
    FreData out = candidate;
    // The unwritable fields come from the channel there first, so the cell comparison below sees
    // them as stored.
    ApplyChannelEdit(out, ChannelEdit{there, FieldsWithoutColumn()});
    // A listen-only candidate keeps the old shift direction and transmit frequency.
    if (candidate.TxInhibit == 1) ApplyChannelEdit(out, ChannelEdit{there, {"ShiftDir", "TxFreq"}});
    const std::vector<std::string> before = csv::ChannelCsvCells(there);
    const std::vector<std::string> after = csv::ChannelCsvCells(out);
    // Groups are compared on their exported text, so two encodings that print alike count as the
    // same and the stored one wins.
    for (const ColumnGroup& g : ColumnGroups()) {
        const bool same = std::all_of(g.columns.begin(), g.columns.end(), [&](int c) {
            return before[static_cast<std::size_t>(c)] == after[static_cast<std::size_t>(c)];
        });
        if (same) ApplyChannelEdit(out, ChannelEdit{there, g.fields});
    }
    return out;
}

// Receive, transmit and tones as the columns write them.
bool SameSignal(const FreData& a, const FreData& b) {
    // Compares columns 2 to 11 of the export layout plus the listen-only flag; names, location and
    // the other columns do not count.
    const std::vector<std::string> x = csv::ChannelCsvCells(a);
    const std::vector<std::string> y = csv::ChannelCsvCells(b);
    for (int c = 2; c <= 11; ++c)  // Frequency .. CrossMode
        if (x[static_cast<std::size_t>(c)] != y[static_cast<std::size_t>(c)]) return false;
    return a.TxInhibit == b.TxInhibit;
}

// Prints five decimals, then removes trailing zeros and a bare point: 136.0 gives "136" and
// 400.125 gives "400.125".
std::string MHzText(double v) {
    std::string s = FormatNumber(v, "0.00000");
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// Reads entries range and range + 1 of each band's limits as its low and high bounds.
std::string BandRanges(const BandLimitTable& limits, int range) {
    return "UHF " + MHzText(limits[kBandUHF][range]) + "-" + MHzText(limits[kBandUHF][range + 1]) +
           " MHz, VHF " + MHzText(limits[kBandVHF][range]) + "-" + MHzText(limits[kBandVHF][range + 1]) +
           " MHz";
}

std::string CandidateRefusalText(CandidateRefusal kind) {
    switch (kind) {
        case CandidateRefusal::BadLocation:
            return "bad Location (1..200 expected)";
        case CandidateRefusal::LocationTwice:
            return "Location used twice";
        case CandidateRefusal::NoFreeLocation:
            return "no free memory location left";
        case CandidateRefusal::NoRoom:
            return "no room left in the channel list";
        case CandidateRefusal::BadFrequency:
            return "bad frequency";
        case CandidateRefusal::FrequencyOutOfBand:
            return "frequency out of band";
        case CandidateRefusal::BadOffset:
            return "bad offset";
        case CandidateRefusal::TransmitOutOfBand:
            return "transmit frequency out of band";
        case CandidateRefusal::Duplex:
            return "unknown Duplex";
        case CandidateRefusal::Tone:
            return "unknown tone setting";
        case CandidateRefusal::Mode:
            return "unknown Mode";
        case CandidateRefusal::Step:
            return "unknown TStep";
        case CandidateRefusal::Skip:
            return "unknown Skip";
        case CandidateRefusal::Power:
            return "unknown Power";
        case CandidateRefusal::Other:
            return "refused";
        case CandidateRefusal::None:
            break;
    }
    // None, and any kind not listed, reads as "warning".
    return "warning";
}

bool IsLocationRefusal(CandidateRefusal kind) {
    return kind == CandidateRefusal::BadLocation || kind == CandidateRefusal::LocationTwice;
}

bool IsBandRefusal(CandidateRefusal kind) {
    return kind == CandidateRefusal::FrequencyOutOfBand || kind == CandidateRefusal::TransmitOutOfBand;
}

// Groups come in the order each kind first appears. Each group counts its rows and keeps the first
// three lines.
std::vector<RefusalGroup> GroupRefusals(const std::vector<CandidateProblem>& refused) {
    std::vector<RefusalGroup> groups;
    for (const CandidateProblem& p : refused) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&p](const RefusalGroup& g) { return g.kind == p.kind; });
        if (it == groups.end()) it = groups.insert(groups.end(), RefusalGroup{p.kind, 0, {}});
        ++it->count;
        if (it->firstLines.size() < 3) it->firstLines.push_back(p.line);
    }
    return groups;
}

std::vector<std::string> RefusalLines(const std::vector<CandidateProblem>& refused, std::size_t listed,
                                      const std::string& what) {
    std::vector<std::string> out;
    if (refused.size() <= listed) {
        for (const CandidateProblem& p : refused) out.push_back(p.Text());
        return out;
    }
    for (const RefusalGroup& g : GroupRefusals(refused)) {
        std::string lines;
        for (const int line : g.firstLines) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        if (g.count > static_cast<int>(g.firstLines.size()))
            lines += " and " + std::to_string(g.count - static_cast<int>(g.firstLines.size())) + " more";
        out.push_back(std::to_string(g.count) + " rows " + what + ": " + CandidateRefusalText(g.kind) +
                      " (line" + (g.count > 1 ? "s " : " ") + lines + ")");
    }
    return out;
}

int Placement::Count(PlacementFate fate) const {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [fate](const CandidateFate& r) { return r.fate == fate; }));
}

// Builds a present channel at location with the record defaults, tuned to the middle of the UHF
// receive range of the band set. A band set out of range falls back to 0.
FreData FreshChannel(int location, int bandSet) {
    const BandLimitTable limits =
        ParseBandLimits(BandTextOf(bandSet >= 0 && bandSet < kBandSetCount ? bandSet : 0));
    const auto& uhf = limits[kBandUHF];
    // With limits 400 and 479.99 this gives (479 + 400 + 1) / 2 = 440 MHz, which llround stores as
    // 44000000 units.
    const double middle = (std::trunc(uhf[kRxHigh]) + uhf[kRxLow] + 1) / 2;
    FreData c = DefaultChannelRecord(location);
    c.Present = 1;
    c.RxFreq = FreqDigitsOf(std::llround(middle * 100000.0));
    c.TxFreq = "000000000";
    c.ShiftDir = ShiftDir::None;
    return c;
}

// Refuses a channel whose receive frequency lies outside both bands' receive ranges, or whose
// transmit frequency lies outside its range. An unreadable receive frequency or offset yields no
// problem. Line is left 0 for the caller to fill.
std::optional<CandidateProblem> ChannelBandProblem(const FreData& c, const BandLimitTable& limits) {
    const auto rx = FreqUnitsOf(c.RxFreq.str());
    if (!rx) return std::nullopt;
    int band = -1;
    // The first of the two bands whose receive range holds the frequency decides which transmit
    // range applies.
    for (int b = 0; b < 2 && band < 0; ++b)
        if (InRange(limits[b][kRxLow], limits[b][kRxHigh], csv::MHzOf(*rx))) band = b;
    if (band < 0)
        return CandidateProblem{
            0,
            "frequency " + FreqUnitsText(*rx, 6) + " MHz is out of band (" + BandRanges(limits, kRxLow) + ")",
            CandidateRefusal::FrequencyOutOfBand};
    if (c.TxInhibit == 1) return std::nullopt;
    const auto stored = FreqUnitsOf(c.TxFreq.str());
    std::int64_t tx = 0;
    bool fits = true;
    if (c.ShiftDir == ShiftDir::Plus || c.ShiftDir == ShiftDir::Minus) {
        if (!stored) return std::nullopt;
        // With Minus, 145.5 MHz and a 0.6 offset give 144.9 MHz, which must lie in that same
        // band's transmit range.
        tx = c.ShiftDir == ShiftDir::Plus ? *rx + *stored : *rx - *stored;
        fits = tx >= 0 && InRange(limits[band][kTxLow], limits[band][kTxHigh], csv::MHzOf(tx));
    } else if (c.ShiftDir == ShiftDir::Split) {
        if (!stored) return std::nullopt;
        tx = *stored;
        // A split transmit frequency may lie in either band.
        fits = InRange(limits[kBandUHF][kTxLow], limits[kBandUHF][kTxHigh], csv::MHzOf(tx)) ||
               InRange(limits[kBandVHF][kTxLow], limits[kBandVHF][kTxHigh], csv::MHzOf(tx));
    } else {
        tx = *rx;
        fits = InRange(limits[band][kTxLow], limits[band][kTxHigh], csv::MHzOf(tx));
    }
    if (fits) return std::nullopt;
    // A negative transmit frequency is printed as 0.
    return CandidateProblem{0,
                            "transmit frequency " + FreqUnitsText(std::max<std::int64_t>(tx, 0), 6) +
                                " MHz is out of band (" + BandRanges(limits, kTxLow) + ")",
                            CandidateRefusal::TransmitOutOfBand};
}

// Places the candidates in one pass and gives each one a row in result.rows. It then rebuilds the
// channel list, and writes it to data only when nothing was refused or options.skipInvalid is set.
Placement PlaceChannels(RadioData& data, const std::vector<ChannelCandidate>& candidates,
                        const PlacementOptions& options) {
    Placement result;
    const BandLimitTable& limits = data.identity.BandLimits;
    const ChannelList& old = data.channels;
    const auto oldAt = [&old](int k) -> const FreData& { return old.UFreData[static_cast<std::size_t>(k)]; };
    // Locations a candidate without one may take: not held by another
    // candidate, nor (when merging) by a channel of the list that stays.
    std::set<int> taken;
    // Merging without inPlaceOfOthers reserves every existing channel's number from candidates
    // that need one. Otherwise only the locations placed in this run are avoided.
    if (options.mode == PlacementMode::Merge && !options.inPlaceOfOthers)
        for (int k = 0; k < old.UFreDataCount; ++k) taken.insert(oldAt(k).ChannelNo);
    // next only moves forward, so automatic locations rise in candidate order.
    int next = std::max(options.start, 1);

    std::map<int, FreData> placed;  // by location
    std::map<int, int> firstLine;
    std::map<int, std::size_t> rowOf;  // location -> its row in result.rows
    result.rows.reserve(candidates.size());
    for (const ChannelCandidate& cand : candidates) {
        // Every candidate gets a row, refused ones too, so rows[i] always belongs to
        // candidates[i].
        CandidateFate& fate = result.rows.emplace_back();
        fate.line = cand.line;
        fate.name = cand.name;
        fate.frequency = cand.frequency;
        // Records a refusal both in the row and in result.refused, with the candidate's refusal
        // note appended to the reason.
        const auto refuse = [&](CandidateRefusal kind, const std::string& reason) {
            fate.fate = PlacementFate::Refused;
            fate.problem = {cand.line, reason + cand.refusalNote, kind};
            result.refused.push_back(fate.problem);
        };
        int n = 0;
        // When renumbering or when no location is given, takes the next location free of taken and
        // placed. From 5, with 5 and 6 taken, that is 7.
        if (options.renumber || cand.location == 0) {
            while (next <= kMemoryChannelCount && (taken.contains(next) || placed.contains(next))) ++next;
            if (next > kMemoryChannelCount) {
                refuse(CandidateRefusal::NoFreeLocation, "no free memory location left");
                continue;
            }
            n = next;
        } else if (cand.location < 0 || cand.location > kMemoryChannelCount) {
            refuse(CandidateRefusal::BadLocation,
                   "bad Location " + MessageQuote(cand.badLocation) + " (1..200 expected)");
            continue;
        } else {
            n = cand.location;
            if (const auto it = firstLine.find(n); it != firstLine.end()) {
                refuse(CandidateRefusal::LocationTwice, "Location " + std::to_string(n) +
                                                            " used twice (first on line " +
                                                            std::to_string(it->second) + ")");
                continue;
            }
            // Recorded before the remaining checks, so a later row at the same location counts as
            // a repeat even if this row is refused.
            firstLine[n] = cand.line;
        }
        fate.location = n;
        const int at = FindChannelIndex(old, n);
        FreData c;
        // When writtenAs says the row reads as the present channel there, that channel is kept
        // byte for byte. This bypasses the candidate's own refusal, the scan and listen-only
        // overrides, the band check, leaveOutPresent and its warnings. The third argument tells
        // whether locations come from the source.
        if (at >= 0 && oldAt(at).Present == 1 && options.writtenAs &&
            options.writtenAs(cand, oldAt(at), !options.renumber)) {
            c = oldAt(at);
        } else {
            // The candidate's own refusal is reported only once its location is settled.
            if (cand.refusal != CandidateRefusal::None) {
                refuse(cand.refusal, cand.reason);
                continue;
            }
            c = at >= 0 ? InPlaceOf(oldAt(at), cand.channel) : cand.channel;
            c.ChannelNo = static_cast<std::int16_t>(n);
            c.Present = 1;
            // The overrides are applied before the band check, so a listenOnly import is never
            // refused for its transmit frequency.
            if (options.addToScan) c.ScanAdd = *options.addToScan ? 1 : 0;
            if (options.listenOnly) c.TxInhibit = 1;
            if (const auto band = ChannelBandProblem(c, limits)) {
                refuse(band->kind, band->reason);
                continue;
            }
            // The same signal in a present memory channel of the old list, or in a channel already
            // placed, marks the row AlreadyThere at that location, and nothing is placed. The old
            // match may be the very channel this row would replace.
            if (options.leaveOutPresent) {
                int where = 0;
                for (int k = 0; k < old.UFreDataCount && where == 0; ++k)
                    if (IsMemoryChannel(oldAt(k).ChannelNo) && oldAt(k).Present == 1 &&
                        SameSignal(oldAt(k), c))
                        where = oldAt(k).ChannelNo;
                for (const auto& [m, p] : placed)
                    if (where == 0 && SameSignal(p, c)) where = m;
                if (where != 0) {
                    fate.fate = PlacementFate::AlreadyThere;
                    fate.location = where;
                    continue;
                }
            }
            // Warnings are reported only for rows that reach this point.
            for (const std::string& w : cand.warnings) result.warnings.push_back({cand.line, w});
            fate.warnings = static_cast<int>(cand.warnings.size());
        }
        if (at < 0) {
            fate.fate = PlacementFate::Added;
        } else if (c == oldAt(at)) {
            fate.fate = PlacementFate::Unchanged;
        } else {
            fate.fate = PlacementFate::Replaces;
            const auto before = csv::ChannelCsvCells(oldAt(at));
            const auto after = csv::ChannelCsvCells(c);
            // changes lists, from column 1 up to kChannelCsvReadColumns, the names of the columns
            // whose exported cells differ.
            for (int col = 1; col < kChannelCsvReadColumns; ++col)
                if (before[static_cast<std::size_t>(col)] != after[static_cast<std::size_t>(col)])
                    fate.changes.push_back(kChannelCsvColumns[static_cast<std::size_t>(col)].name);
        }
        fate.storedName = csv::NameText(c);
        fate.storedFrequency = FreqFieldDisplay(c.RxFreq);
        placed[n] = c;
        // The line is also kept for a later NoRoom refusal and for repeat checks.
        firstLine[n] = cand.line;
        rowOf[n] = result.rows.size() - 1;
    }
    // This is counted before the list is built; NoRoom refusals below lower it.
    result.channels = static_cast<int>(placed.size());

    // The rebuild keeps the old order. A placed memory channel takes its old entry's place,
    // non-memory entries always stay, and other memory channels stay only when merging.
    ChannelList list;
    list.ChannelClipboard = old.ChannelClipboard;
    for (int k = 0; k < old.UFreDataCount; ++k) {
        const FreData& c = oldAt(k);
        const bool memory = IsMemoryChannel(c.ChannelNo);
        if (const auto it = placed.find(c.ChannelNo); memory && it != placed.end()) {
            AddChannel(list, it->second);
            if (result.rows[rowOf[c.ChannelNo]].fate == PlacementFate::Replaces)
                result.changed.push_back(c.ChannelNo);
            placed.erase(it);
            // replaced counts every placement at an existing location, Unchanged ones included,
            // while changed takes only Replaces.
            ++result.replaced;
        } else if (!memory || options.mode == PlacementMode::Merge) {
            AddChannel(list, c);
        } else {
            ++result.removed;
        }
    }
    result.added = static_cast<int>(placed.size());
    // New channels are appended in ascending location order, the map's iteration order.
    for (const auto& [n, c] : placed) {
        CandidateFate& fate = result.rows[rowOf[n]];
        // Once the list is full, the remaining channels are refused with NoRoom and taken back out
        // of the counts.
        if (!AddChannel(list, c)) {
            fate.fate = PlacementFate::Refused;
            fate.problem = {firstLine[n], "no room left in the channel list", CandidateRefusal::NoRoom};
            fate.storedName.clear();
            fate.storedFrequency.clear();
            result.refused.push_back(fate.problem);
            --result.added, --result.channels;
        } else {
            result.changed.push_back(n);
        }
    }
    std::sort(result.changed.begin(), result.changed.end());

    // A stable sort by line keeps the problems of one line in their order.
    std::stable_sort(result.refused.begin(), result.refused.end(),
                     [](const CandidateProblem& a, const CandidateProblem& b) { return a.line < b.line; });
    // When only location refusals remain and locations came from the source, a renumbered trial on
    // a copy tells whether numbering from 1 would place every row.
    if (!result.refused.empty() && !options.renumber &&
        std::all_of(result.refused.begin(), result.refused.end(),
                    [](const CandidateProblem& p) { return IsLocationRefusal(p.kind); })) {
        PlacementOptions renumbered = options;
        renumbered.renumber = true;
        renumbered.start = 1;
        RadioData trial = data;
        result.renumberPlacesAll = PlaceChannels(trial, candidates, renumbered).refused.empty();
    }
    // data is changed only here. Otherwise the rows and refusals still report what would have
    // happened, and changed is emptied.
    result.placed = result.refused.empty() || options.skipInvalid;
    if (result.placed) {
        ChannelList& target = data.channels;
        // Only the first UFreDataCount entries of target are overwritten.
        for (int k = 0; k < list.UFreDataCount; ++k)
            target.UFreData[static_cast<std::size_t>(k)] = list.UFreData[static_cast<std::size_t>(k)];
        target.UFreDataCount = list.UFreDataCount;
    } else {
        result.changed.clear();
    }
    return result;
}

// Finds another band set under which the most rows refused only for their band would be placed.
// Every placement runs on copies with skipInvalid, so data is never changed.
std::optional<BandSetSuggestion> SuggestBandSet(const RadioData& data,
                                                const std::vector<ChannelCandidate>& candidates,
                                                const PlacementOptions& options) {
    PlacementOptions trialOptions = options;
    trialOptions.skipInvalid = true;
    RadioData now = data;
    const Placement here = PlaceChannels(now, candidates, trialOptions);
    std::vector<std::size_t> bandRefused;
    // Row indexes match the candidates in every trial, so the same i can be checked under another
    // band set.
    for (std::size_t i = 0; i < here.rows.size(); ++i)
        if (here.rows[i].fate == PlacementFate::Refused && IsBandRefusal(here.rows[i].problem.kind))
            bandRefused.push_back(i);
    if (bandRefused.empty()) return std::nullopt;
    std::optional<BandSetSuggestion> best;
    for (int b = 0; b < kBandSetCount; ++b) {
        if (b == data.identity.BandIndex) continue;
        RadioData trial = data;
        SelectBandSet(trial.identity, b);
        const Placement there = PlaceChannels(trial, candidates, trialOptions);
        // A channel that fits the band set in use and would not fit this one
        // rules it out: switching must not strand a channel.
        bool strands = false;
        const ChannelList& list = trial.channels;
        // Checks the trial's whole resulting list, old channels included.
        for (int k = 0; k < list.UFreDataCount && !strands; ++k) {
            const FreData& c = list.UFreData[static_cast<std::size_t>(k)];
            strands = IsMemoryChannel(c.ChannelNo) && c.Present == 1 &&
                      ChannelBandProblem(c, trial.identity.BandLimits) &&
                      !ChannelBandProblem(c, data.identity.BandLimits);
        }
        if (strands) continue;
        const int taken =
            static_cast<int>(std::count_if(bandRefused.begin(), bandRefused.end(), [&](std::size_t i) {
                return there.rows[i].fate != PlacementFate::Refused;
            }));
        // Only a set that rescues at least one row counts. On a tie the lower index wins, since it
        // is met first.
        if (taken > 0 && (!best || taken > best->taken))
            best = BandSetSuggestion{b, taken, static_cast<int>(bandRefused.size())};
    }
    // Returns nothing when no row was refused for its band or when no other set helps.
    return best;
}

}  // namespace zephil
