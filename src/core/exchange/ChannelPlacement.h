// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One placement for every way channels come in. A reader (a CSV file, text on
// the clipboard, a repeater directory, a built-in plan) turns its source into
// candidates: each a complete channel built from a new channel's defaults and
// what the source says, with the line or record it came from and, when it
// cannot be taken, the reason. PlaceChannels then decides each candidate's
// fate on the working channel list: added at N, replaces N (with the columns
// that change), unchanged, already there, or refused and why. The import
// preview, import-csv, the paste and the repeater and plan commands all show
// these fates, so they agree.
//
// A candidate placed in place of a channel takes nothing the source could
// have said from that channel: a field the source leaves out has a new
// channel's default. Only the fields no CSV column can express (squelch mode,
// signalling, PTT ID, busy lock, scrambler, talk-around, reverse, DTMF code,
// the reserved words) are kept from the channel replaced, so that a list
// exported and imported into the same file changes no byte.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/Channel.h"
#include "image/Identity.h"
#include "radio/RadioData.h"

namespace zephil {

// Why a candidate cannot be placed; the refusals of one kind are grouped in
// messages.
enum class CandidateRefusal {
    BadLocation,
    LocationTwice,
    NoFreeLocation,
    NoRoom,
    BadFrequency,
    FrequencyOutOfBand,
    BadOffset,
    TransmitOutOfBand,
    Duplex,
    Tone,
    Mode,
    Step,
    Skip,
    Power,
    Other,  // a reason of the source's own (the text says it)
    None,   // a warning, not a refusal
};
// The kind in a few words: "bad Location (1..200 expected)".
std::string CandidateRefusalText(CandidateRefusal kind);
// A refusal that only the candidate's location causes: renumbering places it.
bool IsLocationRefusal(CandidateRefusal kind);
// A refusal of the band set: another band set may take the candidate.
bool IsBandRefusal(CandidateRefusal kind);

struct CandidateProblem {
    int line = 0;
    std::string reason;
    CandidateRefusal kind = CandidateRefusal::None;
    std::string Text() const { return "line " + std::to_string(line) + ": " + reason; }
};

struct ChannelCandidate {
    int line = 0;      // line or record number in the source
    int location = 0;  // the memory channel asked for, 1..200; 0 the next free one
    // A location the source gives that is none (for the message): location is
    // then -1.
    std::string badLocation;
    std::string name;  // the source's name and frequency as written, for the preview
    std::string frequency;
    FreData channel;  // complete: FreshChannel() and what the source says
    CandidateRefusal refusal = CandidateRefusal::None;
    std::string reason;  // refused: why, in the source's words
    // Added to any refusal of the candidate (a hint about the source's form).
    std::string refusalNote;
    std::vector<std::string> warnings;  // taken with a change (a cut name)
    // Cells of the source's own for the preview (distance, bearing, transmit rule).
    std::vector<std::string> columns;
    // The record as the source wrote it, for a source that can tell a channel
    // it wrote itself (see PlacementOptions::writtenAs).
    std::string written;
};

// The channel a reader starts a candidate from: a new memory channel at
// location (0 until placed) receiving in the middle of the band set's UHF
// range, without shift or tones, scanned, high power.
FreData FreshChannel(int location, int bandSet);

enum class PlacementMode {
    Merge,    // memory channels no candidate names stay
    Replace,  // they are removed
};

struct PlacementOptions {
    PlacementMode mode = PlacementMode::Merge;
    bool skipInvalid = false;  // place the candidates that fit; the others are listed
    bool renumber = false;     // ignore the locations asked: consecutive free ones from start
    int start = 1;
    // With renumber: consecutive locations from start whether free or not, as
    // a paste places channels.
    bool inPlaceOfOthers = false;
    // The scan flag of every placed channel; nothing: as the source says.
    std::optional<bool> addToScan;
    // Placed channels do not transmit (TxInhibit).
    bool listenOnly = false;
    // A candidate whose receive and transmit frequencies and tones a memory
    // channel already has is left out ("already there").
    bool leaveOutPresent = false;
    // Whether the candidate is the channel there exactly as the source writes
    // that channel (withLocation: its location too). Such a candidate keeps
    // the channel as it is, even one no candidate could build (read from a
    // radio outside the band set).
    std::function<bool(const ChannelCandidate&, const FreData& there, bool withLocation)> writtenAs;
};

enum class PlacementFate { Added, Replaces, Unchanged, Refused, AlreadyThere };

struct CandidateFate {
    int line = 0;
    int location = 0;  // where it goes (0: refused before it had one); AlreadyThere: where it is
    std::string name;  // the source's name and frequency as written
    std::string frequency;
    PlacementFate fate = PlacementFate::Added;
    std::vector<std::string> changes;  // Replaces: the CSV columns whose value changes
    CandidateProblem problem;          // Refused: why
    int warnings = 0;                  // warnings of the candidate (listed in Placement::warnings)
    // What the channel holds after the placement, as the channel list shows
    // it (beside the source's own text in the preview).
    std::string storedName;
    std::string storedFrequency;
};

struct RefusalGroup {
    CandidateRefusal kind = CandidateRefusal::None;
    int count = 0;
    std::vector<int> firstLines;  // at most three
};
// The refusals by kind, in the order their first rows come in the source.
std::vector<RefusalGroup> GroupRefusals(const std::vector<CandidateProblem>& refused);
// The refusals as lines of a message: each on its own ("line 7: unknown tone
// \"40.0\" in rToneFreq") when there are at most listed, else one line per
// kind: "4 rows refused: frequency out of band (lines 7, 8, 9 and 1 more)",
// with what in place of "refused".
std::vector<std::string> RefusalLines(const std::vector<CandidateProblem>& refused, std::size_t listed,
                                      const std::string& what = "refused");

struct Placement {
    int channels = 0;                        // candidates placed (added, replacing or unchanged)
    int added = 0;                           // memory channels new to the list
    int replaced = 0;                        // memory channels the candidates replaced
    int removed = 0;                         // memory channels dropped (Replace only)
    std::vector<CandidateProblem> refused;   // every candidate that cannot be placed, by line
    std::vector<CandidateProblem> warnings;  // candidates placed with a change
    std::vector<CandidateFate> rows;         // every candidate, in order
    std::vector<int> changed;                // memory channels added or replaced, ascending
    // Every refusal is one of location, and renumbering (from 1) would place
    // every candidate.
    bool renumberPlacesAll = false;
    // The channel list took the candidates: nothing was refused, or skipInvalid.
    bool placed = false;
    int Count(PlacementFate fate) const;
};

// The candidates' fates on data's channel list, checked against its band set:
// receive and transmit frequency (whatever made them) in the band set. The
// list changes only when nothing is refused or with skipInvalid.
Placement PlaceChannels(RadioData& data, const std::vector<ChannelCandidate>& candidates,
                        const PlacementOptions& options);

// Another band set that would take candidates this one refuses as out of
// band, with every channel that stays in the list inside it too.
struct BandSetSuggestion {
    int bandSet = -1;
    int taken = 0;    // rows refused now for their band that it takes
    int refused = 0;  // rows refused now for their band
};
std::optional<BandSetSuggestion> SuggestBandSet(const RadioData& data,
                                                const std::vector<ChannelCandidate>& candidates,
                                                const PlacementOptions& options);

// Why a channel's receive or transmit frequency lies outside the band set
// (FrequencyOutOfBand, TransmitOutOfBand), nothing when both fit. A channel
// that does not transmit has only its receive frequency checked; a frequency
// that is not a number is left to the write's own check.
std::optional<CandidateProblem> ChannelBandProblem(const FreData& channel, const BandLimitTable& limits);
// "UHF 430-440 MHz, VHF 144-148 MHz": the receive (range kRxLow) or transmit
// (kTxLow) ranges of a band set.
std::string BandRanges(const BandLimitTable& limits, int range);

}  // namespace zephil
