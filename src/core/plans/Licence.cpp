// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/Licence.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "exchange/ChannelCsv.h"
#include "exchange/ChannelCsvValues.h"
#include "exchange/ChannelValues.h"
#include "image/ChannelCodes.h"
#include "text/FileIo.h"
#include "text/IniFile.h"

namespace zephil {

namespace {

// Converts whole megahertz to the channel record's units of 10 Hz, widening to 64 bits before
// multiplying; for example, 144 MHz becomes 14400000.
constexpr std::int64_t MHzUnits(int mhz) {
    return static_cast<std::int64_t>(mhz) * 100000;
}

// The amateur transmit bands of 2 m and 70 cm.
//   IARU Region 1: 144-146 and 430-440 MHz (ITU Radio Regulations Article 5;
//     the region's band plans cover no more).
//   IARU Region 2: 144-148 and 430-440 MHz (Article 5; the US has more, see
//     US, and several countries of the region less).
//   IARU Region 3: 144-148 and 430-440 MHz (Article 5; several countries of
//     the region allow only 144-146 MHz).
//   US: 144-148 and 420-450 MHz (47 CFR 97.301).
//   China: 144-148 and 430-440 MHz (MIIT, amateur radio station regulation).
std::vector<Licence> MakeProfiles() {
    // The built-in profiles are band lists, not sheets. Their empty entries and false sheet flag
    // send CheckChannelLicence down the path that only asks whether the whole emission lies inside
    // one of these bands.
    const LicenceBand twoM{MHzUnits(144), MHzUnits(146)};
    const LicenceBand twoMWide{MHzUnits(144), MHzUnits(148)};
    const LicenceBand seventy{MHzUnits(430), MHzUnits(440)};
    const LicenceBand seventyUs{MHzUnits(420), MHzUnits(450)};
    return {
        {"IARU-R1",
         "Amateur, IARU Region 1 (144-146, 430-440 MHz)",
         "业余 IARU 第一区 (144-146, 430-440 MHz)",
         {twoM, seventy},
         {},
         false},
        {"IARU-R2",
         "Amateur, IARU Region 2 (144-148, 430-440 MHz)",
         "业余 IARU 第二区 (144-148, 430-440 MHz)",
         {twoMWide, seventy},
         {},
         false},
        {"IARU-R3",
         "Amateur, IARU Region 3 (144-148, 430-440 MHz)",
         "业余 IARU 第三区 (144-148, 430-440 MHz)",
         {twoMWide, seventy},
         {},
         false},
        {"US",
         "Amateur, United States (144-148, 420-450 MHz)",
         "业余 美国 (144-148, 420-450 MHz)",
         {twoMWide, seventyUs},
         {},
         false},
        {"CN",
         "Amateur, China (144-148, 430-440 MHz)",
         "业余 中国 (144-148, 430-440 MHz)",
         {twoMWide, seventy},
         {},
         false},
    };
}

// Any bandwidth code other than Middle or Wide is taken as 12.5 kHz.
int BandwidthHz(int code) {
    switch (code) {
        case Bandwidth::Middle:
            return 20000;
        case Bandwidth::Wide:
            return 25000;
        default:
            return 12500;
    }
}

// Any power code other than Middle or Low counts as high power, so an unexpected code is judged at
// the highest level.
double PowerWatts(int code) {
    switch (code) {
        case TxPower::Middle:
            return kMiddlePowerWatts;
        case TxPower::Low:
            return kLowPowerWatts;
        default:
            return kHighPowerWatts;
    }
}

// Half the emission in units of 10 Hz.
std::int64_t HalfWidth(int bandwidthHz) {
    // Halving Hz and turning it into units of 10 Hz is one division by 20; for example, 12500 Hz
    // gives 625 units, or 6.25 kHz either side of the carrier.
    return bandwidthHz / 20;
}

// Both edges of the emission must lie inside, inclusively. For example, a carrier at 14400625 with
// 12.5 kHz reaches down to exactly 14400000, so it fits a band starting at 144 MHz.
bool EmissionInside(std::int64_t tx, int bandwidthHz, std::int64_t low, std::int64_t high) {
    return tx - HalfWidth(bandwidthHz) >= low && tx + HalfWidth(bandwidthHz) <= high;
}

bool EntryCovers(const LicenceEntry& e, std::int64_t tx, int bandwidthHz) {
    // A range entry needs the whole emission inside it, while a single frequency, widened only by
    // its tolerance, needs just the carrier inside.
    return e.range ? EmissionInside(tx, bandwidthHz, e.low, e.high) : e.low <= tx && tx <= e.high;
}

std::string Trimmed(std::string_view s) {
    return TrimBlanks(s);
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// "12.5", "12.5 kHz", "12.5k": kHz to Hz.
std::optional<int> ParseBandwidthHz(std::string text) {
    // At most one suffix is stripped, with "khz" tried before "k", and only when something is left
    // in front of it. ParseScaled with one decimal returns tenths of a kHz, so "12.5k" becomes 125
    // and then 12500 Hz. Zero and negative widths are refused.
    text = csv::Lower(Trimmed(text));
    for (const char* unit : {"khz", "k"})
        if (text.size() > std::string_view(unit).size() && text.ends_with(unit)) {
            text = Trimmed(text.substr(0, text.size() - std::string_view(unit).size()));
            break;
        }
    const auto khz = csv::ParseScaled(text, 1);
    if (!khz || *khz <= 0) return std::nullopt;
    return static_cast<int>(*khz * 100);
}

// "5", "0.5W", "0.5 w", High/Middle/Low (the radio's levels).
std::optional<double> ParsePowerWatts(std::string text) {
    // Named levels map to the radio's own watt constants. Otherwise an optional "w" suffix is
    // dropped and the number is read with three decimals as milliwatts; for example, "0.5 w"
    // becomes 500 and then 0.5 W.
    text = csv::Lower(Trimmed(text));
    if (text == "high" || text == "hi") return kHighPowerWatts;
    if (text == "middle" || text == "mid" || text == "med") return kMiddlePowerWatts;
    if (text == "low" || text == "lo") return kLowPowerWatts;
    if (text.ends_with("w")) text = Trimmed(text.substr(0, text.size() - 1));
    const auto milli = csv::ParseScaled(text, 3);
    if (!milli || *milli <= 0) return std::nullopt;
    return static_cast<double>(*milli) / 1000.0;
}

std::string WattsText(double watts) {
    return ShortNumber(watts) + " W";
}

}  // namespace

// The list is built once, on the first call, and every call returns the same vector.
const std::vector<Licence>& LicenceProfiles() {
    static const std::vector<Licence> profiles = MakeProfiles();
    return profiles;
}

// Names compare case-insensitively, and the match is returned as a copy.
std::optional<Licence> FindLicenceProfile(std::string_view name) {
    for (const Licence& l : LicenceProfiles())
        if (csv::Lower(l.name) == csv::Lower(name)) return l;
    return std::nullopt;
}

std::optional<Licence> ParseLicenceSheet(std::string_view raw, const std::string& name,
                                         LicenceSheetError& error) {
    // The raw bytes are converted to UTF-8 before the separator is detected and the rows are
    // split.
    const std::string text = CsvTextAsUtf8(raw);
    std::vector<CsvRow> rows;
    int badLine = 0;
    if (!ParseCsv(text, rows, badLine, DetectCsvSeparator(text))) {
        error = {badLine, "a quote that never ends"};
        return std::nullopt;
    }
    Licence licence;
    licence.name = name;
    licence.titleEn = "Licence sheet " + name;
    licence.titleZh = "执照表 " + name;
    licence.sheet = true;
    // The heading test applies only to the first row that survives the blank and "#" filters, and
    // only when that row begins with "freq".
    bool first = true;
    for (const CsvRow& row : rows) {
        std::vector<std::string> cells;
        for (const std::string& c : row.cells) cells.push_back(Trimmed(c));
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        // Trailing empty cells are dropped first, so a row of bare separators counts as blank and
        // trailing commas do not push a row past four fields.
        if (cells.empty() || cells[0].starts_with("#")) continue;
        const bool heading = first && csv::Lower(cells[0]).starts_with("freq");
        first = false;
        if (heading) continue;
        // Records the row's own line with the reason; the empty optional it returns converts to
        // the function's std::optional<Licence>.
        auto fail = [&](const std::string& reason) {
            error = {row.line, reason};
            return std::nullopt;
        };
        if (cells.size() > 4) return fail("more than 4 fields (Frequency,Tolerance,Bandwidth,Power)");
        // Padding to four cells makes a missing tolerance, bandwidth or power read as empty.
        cells.resize(4);
        LicenceEntry e;
        e.line = row.line;
        const std::string& freq = cells[0];
        // A range: two frequencies joined by "-" (blanks around it allowed).
        const auto dash = freq.find('-');
        // A range needs a positive start and an end above it, and it cannot also carry a
        // tolerance.
        if (dash != std::string::npos) {
            const auto low = csv::ParseFreqUnits(Trimmed(freq.substr(0, dash)));
            const auto high = csv::ParseFreqUnits(Trimmed(freq.substr(dash + 1)));
            if (!low || !high || *low <= 0) return fail("bad frequency range " + Quoted(freq));
            if (*high <= *low) return fail("range " + Quoted(freq) + " ends below its start");
            if (!cells[1].empty()) return fail("a range takes no tolerance");
            e.low = *low;
            e.high = *high;
            e.range = true;
        } else {
            const auto f = csv::ParseFreqUnits(freq);
            if (!f || *f <= 0) return fail("bad frequency " + Quoted(freq) + " (MHz, or a range LOW-HIGH)");
            // With no tolerance, the entry is that exact frequency. A tolerance is read as kHz
            // with two decimals, which is already in units of 10 Hz: "2.5" gives 250, so 446.00625
            // MHz covers 44600375 to 44600875.
            std::int64_t tolerance = 0;
            if (!cells[1].empty()) {
                // kHz, to units of 10 Hz.
                const auto t = csv::ParseScaled(cells[1], 2);
                if (!t) return fail("bad tolerance " + Quoted(cells[1]) + " (kHz)");
                tolerance = *t;
            }
            e.low = *f - tolerance;
            e.high = *f + tolerance;
        }
        // An empty bandwidth or power cell leaves that limit unset, which means any bandwidth or
        // power is accepted on that entry.
        if (!cells[2].empty()) {
            e.bandwidthHz = ParseBandwidthHz(cells[2]);
            if (!e.bandwidthHz) return fail("bad bandwidth " + Quoted(cells[2]) + " (kHz: 12.5, 20 or 25)");
        }
        if (!cells[3].empty()) {
            e.powerWatts = ParsePowerWatts(cells[3]);
            if (!e.powerWatts)
                return fail("bad power " + Quoted(cells[3]) + " (watts, or High, Middle, Low)");
        }
        licence.entries.push_back(e);
    }
    if (licence.entries.empty()) {
        error = {rows.empty() ? 1 : rows.back().line, "the sheet lists no frequency"};
        return std::nullopt;
    }
    return licence;
}

// std::to_chars without a precision gives the shortest text that reads back as the same double, so
// 12.5 prints as "12.5" and 5.0 as "5".
std::string ShortNumber(double value) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

// A channel that is absent, transmit-inhibited, or has an unparsable frequency yields no transmit
// frequency, and such a channel is never checked. TxFreq holds the offset for Plus and Minus and
// the absolute transmit frequency for Split; for example, 145.600 with Minus 0.600 transmits on
// 145.000 MHz.
std::optional<std::int64_t> ChannelTransmitUnits(const FreData& c) {
    if (c.Present != 1 || c.TxInhibit != 0) return std::nullopt;
    const auto rx = FreqUnitsOf(c.RxFreq.str());
    if (!rx) return std::nullopt;
    // Reversed, the radio transmits on what it would receive on; talking
    // around, it transmits on the receive frequency.
    if (c.Reverse != 0 || c.TalkAround != 0) return rx;
    switch (c.ShiftDir) {
        case ShiftDir::Plus:
        case ShiftDir::Minus: {
            const auto offset = FreqUnitsOf(c.TxFreq.str());
            if (!offset) return std::nullopt;
            return c.ShiftDir == ShiftDir::Plus ? *rx + *offset : *rx - *offset;
        }
        case ShiftDir::Split:
            return FreqUnitsOf(c.TxFreq.str());
        default:
            return rx;
    }
}

std::optional<LicenceProblem> CheckChannelLicence(const FreData& c, const Licence& licence) {
    const auto tx = ChannelTransmitUnits(c);
    if (!tx) return std::nullopt;
    LicenceProblem p;
    p.channel = c.ChannelNo;
    p.tx = *tx;
    const int bw = BandwidthHz(c.Bandwidth);
    const double watts = PowerWatts(c.TxPower);
    // The plan lookup runs for every licence, so a channel on a broadcast or listen-only plan
    // channel is caught even inside licensed bands.
    const auto plan = FindNoTransmitPlanChannel(*tx);
    // A broadcast is never anyone's to transmit on.
    const bool broadcast = plan && plan->plan->rule == TransmitRule::ReceiveOnly;
    bool covered = false;
    if (!licence.sheet) {
        covered = std::any_of(licence.bands.begin(), licence.bands.end(),
                              [&](const LicenceBand& b) { return EmissionInside(*tx, bw, b.low, b.high); });
    } else {
        // The first entry that takes the frequency and, failing one that takes
        // everything, the one whose limits it misses the fewest of.
        const LicenceEntry* best = nullptr;
        std::vector<LicenceReason> bestReasons;
        for (const LicenceEntry& e : licence.entries) {
            // Entries that do not take the frequency are skipped. An entry that does take it is
            // then checked for bandwidth and power, with a 1e-9 W margin so that equal powers
            // stored as doubles do not fail.
            if (!EntryCovers(e, *tx, bw)) continue;
            std::vector<LicenceReason> reasons;
            if (e.bandwidthHz && bw > *e.bandwidthHz) reasons.push_back(LicenceReason::Bandwidth);
            if (e.powerWatts && watts > *e.powerWatts + 1e-9) reasons.push_back(LicenceReason::Power);
            if (reasons.empty()) {
                // Clearing best drops any partial match found earlier, so a clean entry leaves no
                // leftover reasons.
                best = nullptr;
                covered = true;
                break;
            }
            // On a tie in the number of failed limits, the earlier entry is kept. When no entry
            // takes the frequency, best stays null and the reasons stay empty.
            if (!best || reasons.size() < bestReasons.size()) {
                best = &e;
                bestReasons = reasons;
            }
        }
        if (best) {
            p.reasons = bestReasons;
            p.allowedBandwidthHz = best->bandwidthHz.value_or(0);
            p.allowedWatts = best->powerWatts.value_or(0);
        }
    }
    // A broadcast channel is reported even when the licence covers it, while a listen-only plan
    // channel is reported only when the licence does not. The plan reason then replaces any
    // bandwidth or power reasons.
    if (broadcast || (!covered && plan)) {
        p.reasons = {LicenceReason::PlanChannel};
        p.plan = plan->plan;
        p.planChannel = plan->channel;
        return p;
    }
    if (covered) return std::nullopt;
    // Empty reasons at this point mean that nothing covered the frequency at all.
    if (p.reasons.empty()) p.reasons.push_back(LicenceReason::OutsideBands);
    return p;
}

// Only the first UFreDataCount records are checked, capped at kChannelListSize, and the problems
// are then ordered by channel number.
std::vector<LicenceProblem> CheckLicence(const RadioData& data, const Licence& licence) {
    std::vector<LicenceProblem> problems;
    const ChannelList& list = data.channels;
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i)
        if (auto p = CheckChannelLicence(list.UFreData[static_cast<std::size_t>(i)], licence))
            problems.push_back(std::move(*p));
    std::sort(problems.begin(), problems.end(),
              [](const LicenceProblem& a, const LicenceProblem& b) { return a.channel < b.channel; });
    return problems;
}

// This reads the Licence key of the [Licence] section, up to 1024 characters, trimmed; it is empty
// when the key is unset.
std::string ReadLicenceChoice(const std::string& setupFile) {
    return TrimBlanks(ReadProfileString(setupFile, "Licence", "Licence", "", 1024));
}

bool WriteLicenceChoice(const std::string& setupFile, const std::string& choice) {
    return WriteProfileString(setupFile, "Licence", "Licence", choice);
}

// A profile name wins over a file of the same name.
std::optional<Licence> LoadLicence(const std::string& choice, std::string& error) {
    if (auto profile = FindLicenceProfile(choice)) return profile;
    // A sheet is a few hundred lines at most; anything larger is not one.
    constexpr std::size_t kSheetLimit = 1 << 20;
    // Reading one byte past the limit is enough to tell an oversized file from one exactly at the
    // limit, without reading all of it.
    const auto start = ReadFileStart(choice, kSheetLimit + 1);
    if (!start) {
        error =
            choice + " is neither a licence profile (IARU-R1, IARU-R2, IARU-R3, US, CN) nor a readable file";
        return std::nullopt;
    }
    if (start->size() > kSheetLimit) {
        error = choice + " is too large for a licence sheet";
        return std::nullopt;
    }
    LicenceSheetError sheetError;
    auto sheet = ParseLicenceSheet(*start, choice, sheetError);
    if (!sheet) error = choice + " " + sheetError.Text();
    return sheet;
}

// The result is "channel N transmits on F MHz: " followed by each reason, joined with "; ".
std::string LicenceProblemText(const LicenceProblem& p, const Licence& licence) {
    std::string text =
        "channel " + ChannelLabel(p.channel) + " transmits on " + FreqUnitsText(p.tx) + " MHz: ";
    std::vector<std::string> why;
    for (LicenceReason r : p.reasons) {
        switch (r) {
            case LicenceReason::OutsideBands:
                why.push_back("outside " + (licence.sheet ? "every frequency of " + licence.name
                                                          : "the bands of " + licence.titleEn));
                break;
            case LicenceReason::Bandwidth:
                // The allowed width is shown only when it is positive; for example, 12500 Hz
                // appears as "(12.5 kHz)".
                why.push_back("bandwidth wider than the licence allows" +
                              (p.allowedBandwidthHz > 0
                                   ? " (" + ShortNumber(p.allowedBandwidthHz / 1000.0) + " kHz)"
                                   : std::string()));
                break;
            case LicenceReason::Power:
                why.push_back("power higher than the licence allows (" + WattsText(p.allowedWatts) + ")");
                break;
            case LicenceReason::PlanChannel:
                // This dereferences p.plan and p.planChannel, which CheckChannelLicence sets
                // together with the PlanChannel reason.
                why.push_back(std::string(p.plan->titleEn) + " channel " + p.planChannel->name + ", " +
                              (p.plan->rule == TransmitRule::ReceiveOnly
                                   ? "a broadcast that nobody else transmits on"
                                   : "set to transmit, which needs approved radios or a licence of its own"));
                break;
        }
    }
    for (std::size_t i = 0; i < why.size(); ++i) text += (i ? "; " : "") + why[i];
    return text;
}

}  // namespace zephil
