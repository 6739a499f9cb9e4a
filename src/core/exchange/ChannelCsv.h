// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory channels 1..200 as a CSV file in the column layout common to
// radio programming tools, and back. VFO1, VFO2 and TRF are not exported and
// an import leaves them alone.
//
//   Location      channel number 1..200
//   Name          up to 6 of 0-9, A-Z, "-" and blank (a-z are taken as A-Z)
//   Frequency     receive frequency, MHz with six decimals
//   Duplex        "" no shift, "+" / "-" shift by Offset, "split" (Offset is
//                 the transmit frequency), "off" (transmit inhibited)
//   Offset        MHz, six decimals (at most 80 MHz for "+" and "-")
//   Tone          "" none, "Tone" (CTCSS on transmit only: rToneFreq), "TSQL"
//                 (the same CTCSS both ways: cToneFreq), "DTCS" (the same DCS
//                 code both ways: DtcsCode), "Cross" (CrossMode)
//   rToneFreq     transmit CTCSS in Hz; cToneFreq receive CTCSS in Hz. A value
//                 outside the 51 tones is the channel's user CTCSS (50.0..260.0)
//   DtcsCode      transmit DCS code (octal, "023"); RxDtcsCode receive DCS code
//   DtcsPolarity  transmit and receive polarity, N normal or R inverted ("NR")
//   CrossMode     "Tone->Tone", "Tone->DTCS", "DTCS->Tone", "->Tone", "->DTCS",
//                 "DTCS->", "DTCS->DTCS" (transmit -> receive)
//   Mode          "NFM" 12.5 kHz, "FM" 20 or 25 kHz (a new FM channel gets 25)
//   TStep         tuning step in kHz: 2.50 5.00 6.25 10.00 12.50 20.00 25.00 30.00 50.00
//   Skip          "" in the scan list, "S" not
//   Power         "High", "Middle", "Low" (import: also Hi/Med/Mid/Lo and watts)
//   Comment, URCALL, RPT1CALL, RPT2CALL, DVCODE   empty, ignored on import
//
// Import reads the columns by their header names in any order (Location and
// Frequency are required; a missing column leaves its fields as they were;
// without RxDtcsCode the receive DCS code is DtcsCode, without CrossMode a
// "Cross" row is "Tone->Tone"). Each listed channel starts from the target
// file's record of that number, or the default channel record, and only the
// fields a column decides change; a value equal to the stored one keeps its
// stored form, so exporting and importing into the same file changes no byte.
// A row that is exactly the export of the channel the target holds at its
// location keeps that channel as it is, even one no row could build (out of
// the band set, read from a radio; a frequency that is not a number, which
// export writes as stored).
// Memory channels the file does not list stay (merge), or are removed
// (replace).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/DataFileRecords.h"

namespace zephil {

inline constexpr const char* kChannelCsvHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,"
    "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";
inline constexpr int kChannelCsvColumnCount = 21;

struct CsvExport {
    std::string text;                   // header and one line per memory channel, CR LF line ends
    std::vector<std::string> warnings;  // channels written as stored, and why
};
// The memory channels of the list in use, ascending by number.
CsvExport ExportChannelCsv(const DataFileRecords& records);

enum class CsvImportMode { Merge, Replace };

struct CsvImportOptions {
    CsvImportMode mode = CsvImportMode::Merge;
    bool skipInvalid = false;  // import the rows that fit; the others are listed in refused
    bool renumber = false;     // ignore Location: rows go to consecutive free locations from start
    int start = 1;
    // With renumber: consecutive locations from start whether free or not, as
    // a paste places channels.
    bool inPlaceOfOthers = false;
    // A first line that names no column is a row in the export's column order
    // (text copied from a spreadsheet without its heading).
    bool headingOptional = false;
};

// Why a row was refused; the refusals of one kind are grouped on the command
// line.
enum class CsvRefusal {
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
    None,  // a warning, not a refusal
};
// The kind in a few words: "bad Location (1..200 expected)".
std::string CsvRefusalText(CsvRefusal kind);
// A refusal that only the row's Location causes: renumbering places the row.
bool IsLocationRefusal(CsvRefusal kind);

struct CsvProblem {
    int line = 0;
    std::string reason;
    CsvRefusal kind = CsvRefusal::None;
    std::string Text() const { return "line " + std::to_string(line) + ": " + reason; }
};

// What the import does with a row of the file.
enum class CsvFate { Added, Replaces, Unchanged, Refused };

struct CsvRowFate {
    int line = 0;
    int location = 0;  // where the row goes (0: refused before it had one)
    std::string name;  // the row's Name and Frequency cells as written
    std::string frequency;
    CsvFate fate = CsvFate::Added;
    std::vector<std::string> changes;  // Replaces: the columns whose value changes
    CsvProblem problem;                // Refused: why
};

struct CsvRefusalGroup {
    CsvRefusal kind = CsvRefusal::None;
    int count = 0;
    std::vector<int> firstLines;  // at most three
};
// The refusals by kind, in the order their first rows come in the file.
std::vector<CsvRefusalGroup> GroupRefusals(const std::vector<CsvProblem>& refused);

struct CsvImport {
    std::optional<DataFileRecords> records;  // the target with its new channel list
    int channels = 0;                        // rows imported
    int added = 0;                           // memory channels new to the target
    int replaced = 0;                        // memory channels the rows replaced
    int removed = 0;                         // memory channels dropped (replace only)
    int line = 0;                            // line of the first refused row or file error
    std::string error;                       // "line 7: unknown tone \"88.6x\""
    std::vector<CsvProblem> refused;         // every row that cannot be imported
    std::vector<CsvProblem> warnings;        // rows imported with a change (a cut name)
    std::vector<CsvRowFate> rows;            // every row of the file, in order
    // Every refusal is one of Location and an import with renumber (from 1)
    // would place every row.
    bool renumberPlacesAll = false;
    int Count(CsvFate fate) const;
};
// Checks every row against the band set of target and the channel rules.
// The window's preview and the command line both show what this gives.
// Without skipInvalid a refused row refuses the whole file (records empty);
// refused lists every such row either way.
CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target,
                           const CsvImportOptions& options);
CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target,
                           CsvImportMode mode = CsvImportMode::Merge);

// CSV text pasted into the working data: the import rules, the rows placed
// from channel `from` on in place of the channels there, refused rows left
// out. Text that names no column is taken in the export's column order.
struct CsvPaste {
    bool recognised = false;   // the text is a channel list (a heading, or a row that imports)
    std::vector<int> changed;  // channels added or replaced
    std::vector<CsvProblem> refused;
};
CsvPaste PasteChannelCsv(RadioData& data, int from, std::string_view csv);
// The listed channels of data as the export writes them (memory channels only).
std::string ChannelCsvOf(const RadioData& data, const std::vector<int>& channels);
// The channel's tone mode as the Tone column writes it: "" (none), "Tone",
// "TSQL", "DTCS" or "Cross".
std::string ChannelToneMode(const FreData& channel);
// Direction and offset as a printed list shows them: "+0.60000" and
// "-7.60000" (MHz), "split" for a transmit frequency of its own, "off" when
// the channel does not transmit, "" without a shift.
std::string ChannelOffsetText(const FreData& channel);

// Nominal transmit power of the levels, for Power columns written in watts.
inline constexpr double kHighPowerWatts = 5.0;
inline constexpr double kMiddlePowerWatts = 2.0;
inline constexpr double kLowPowerWatts = 0.5;

// Text as UTF-8: UTF-16 (with a byte order mark, or recognised by its zero
// bytes) is converted, a UTF-8 byte order mark dropped.
std::string CsvTextAsUtf8(std::string_view bytes);
// The field separator of a file: comma, semicolon or tab, whichever the first
// line that is not a comment holds most often outside quotes.
char DetectCsvSeparator(std::string_view text);

// RFC 4180 fields: quotes around a field allow commas, line breaks and doubled
// quotes. Each row with the line number it starts on.
struct CsvRow {
    int line = 0;
    std::vector<std::string> cells;
};
// False (and line set) on a quote that never ends.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, int& badLine, char separator = ',');

}  // namespace zephil
