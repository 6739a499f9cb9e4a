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
// Frequency are required; without RxDtcsCode the receive DCS code is
// DtcsCode, without CrossMode a "Cross" row is "Tone->Tone"). Each row is a
// candidate built from a new channel and its columns: a column the file lacks
// gives a new channel's value, also where the row takes the place of a
// channel (ChannelPlacement.h says what it keeps from that channel). A value
// equal to the stored one keeps its stored form, so exporting and importing
// into the same file changes no byte. A row with every column that is exactly
// the export of the channel the target holds at its location keeps that
// channel as it is, even one no row could build (out of the band set, read
// from a radio; a frequency that is not a number, which export writes as
// stored).
// Memory channels the file does not list stay (merge), or are removed
// (replace).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/DataFileRecords.h"
#include "exchange/ChannelPlacement.h"

namespace zephil {

// The columns of the file, in the export's order: the reader, the export and
// the README's table follow this one table. fields names the channel record's
// fields a column writes; columns that share a field read and compare as one
// (the shift, the tones).
struct CsvColumn {
    const char* name;
    const char* fields;  // FreData field names, blank separated; "" for a column ignored on import
};
inline constexpr int kChannelCsvColumnCount = 21;
inline constexpr std::array<CsvColumn, kChannelCsvColumnCount> kChannelCsvColumns{{
    {"Location", "ChannelNo"},
    {"Name", "Name"},
    {"Frequency", "RxFreq"},
    {"Duplex", "ShiftDir TxInhibit"},
    {"Offset", "TxFreq"},
    {"Tone", "TxToneType RxToneType"},
    {"rToneFreq", "TxCTCSS UserCTCSS"},
    {"cToneFreq", "RxCTCSS UserCTCSS"},
    {"DtcsCode", "TxDCS"},
    {"DtcsPolarity", "TxDCS RxDCS"},
    {"RxDtcsCode", "RxDCS"},
    {"CrossMode", "TxToneType RxToneType"},
    {"Mode", "Bandwidth"},
    {"TStep", "StepIndex"},
    {"Skip", "ScanAdd"},
    {"Power", "TxPower"},
    {"Comment", ""},
    {"URCALL", ""},
    {"RPT1CALL", ""},
    {"RPT2CALL", ""},
    {"DVCODE", ""},
}};
// The heading line: the column names joined by commas.
const std::string& ChannelCsvHeader();
// Columns 16..20 are written empty and not read.
inline constexpr int kChannelCsvReadColumns = 16;

struct CsvExport {
    std::string text;                   // header and one line per memory channel, CR LF line ends
    std::vector<std::string> warnings;  // channels written as stored, and why
};
// The memory channels of the list in use, ascending by number.
CsvExport ExportChannelCsv(const DataFileRecords& records);
CsvExport ExportChannelCsv(const ChannelList& channels);

// The words of the import for the placement's types.
using CsvImportMode = PlacementMode;
using CsvRefusal = CandidateRefusal;
using CsvProblem = CandidateProblem;
using CsvFate = PlacementFate;
using CsvRowFate = CandidateFate;
using CsvRefusalGroup = RefusalGroup;
inline std::string CsvRefusalText(CsvRefusal kind) {
    return CandidateRefusalText(kind);
}

struct CsvImportOptions : PlacementOptions {
    // A first line that names no column is a row in the export's column order
    // (text copied from a spreadsheet without its heading).
    bool headingOptional = false;
};

// The reader: every row of the file as a candidate channel, or the file's
// error (line and reason) when it has no usable heading.
struct CsvCandidates {
    std::vector<ChannelCandidate> candidates;
    int line = 0;
    std::string error;
    bool heading = false;    // the first row is a heading
    bool setsSteps = false;  // a row gives a tuning step
    // The reader's test of a row against the channel its export writes.
    std::function<bool(const ChannelCandidate&, const FreData&, bool)> writtenAs;
};
// bandSet: the band set whose new channel a candidate starts from.
// locationRequired: a file without a Location column is an error.
CsvCandidates ReadChannelCsv(std::string_view csv, int bandSet, bool locationRequired,
                             bool headingOptional = false);

struct CsvImport : Placement {
    std::optional<DataFileRecords> records;  // the target with its new channel list
    int line = 0;                            // line of the first refused row or file error
    std::string error;                       // "line 7: unknown tone \"88.6x\""
    bool heading = false;                    // the text began with a heading
    bool setsSteps = false;                  // a row gives a tuning step (TStep)
};
// Checks every row against the band set of the target and the channel rules
// and places the rows (PlaceChannels). The window's preview and the command
// line both show what this gives. Without skipInvalid a refused row refuses
// the whole file (records empty, data unchanged); refused lists every such
// row either way.
CsvImport ImportChannelCsv(std::string_view csv, RadioData& data, const CsvImportOptions& options);
CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target,
                           const CsvImportOptions& options);
CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target,
                           CsvImportMode mode = CsvImportMode::Merge);
// The working data a data file's records hold, as far as the placement reads
// them: the band set and the channel list.
RadioData PlacementDataOf(const DataFileRecords& records);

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
// The rows one at a time, so that a long file is never held as cells.
class CsvRowStream {
public:
    enum class Result { Row, End, BadQuote };
    CsvRowStream(std::string_view text, char separator = ',');
    Result Next(CsvRow& row);
    int BadLine() const { return badLine_; }  // the line of the quote that never ends

private:
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int line_ = 1;
    int badLine_ = 0;
};
// False (and line set) on a quote that never ends.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, int& badLine, char separator = ',');

}  // namespace zephil
