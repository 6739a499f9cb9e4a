// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing one data file to several radios at once (a fleet): the own
// identities each radio gets, the check of a write by reading it back, and
// the record of what was written (a CSV log). The conversations themselves
// are the single write's, one per port (qt/FleetDriver.h).
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bytes.h"
#include "base/Texts.h"
#include "image/CommData.h"
#include "radio/RadioData.h"

namespace zephil {

// --- Identities --------------------------------------------------------------------

// The two identities a radio of a fleet carries; empty: as in the data.
struct FleetIdentity {
    std::string dtmf;   // three digits
    std::string tone5;  // five digits

    bool operator==(const FleetIdentity&) const = default;
};

enum class IdentityKind { Dtmf, FiveTone };
// Digits of an identity of each kind: only three DTMF digits reach the radio.
constexpr int IdentityDigits(IdentityKind kind) {
    return kind == IdentityKind::Dtmf ? 3 : 5;
}

enum class IdentityError {
    None,
    NotANumber,  // not decimal digits, or more digits than the kind has
    Overflow,    // the last radio's identity would need more digits
};

// The first identity "N" of count radios in a row: decimal digits that fit
// the kind, and N + count - 1 that fits too. first gets the number.
IdentityError CheckIdentityFrom(std::string_view text, IdentityKind kind, int count, int& first);

// The identity of number n with the kind's digits: 7 -> "007".
std::string IdentityText(int n, IdentityKind kind);

// The identities of count radios, from dtmfFrom and tone5From (either may be
// absent: that identity stays as in the data).
std::vector<FleetIdentity> FleetIdentities(std::optional<int> dtmfFrom, std::optional<int> tone5From,
                                           int count);

// Gives data the identities id holds, each changed as its dialog changes it
// when the user types a new identity (the codes that carry it follow).
void ApplyFleetIdentity(RadioData& data, const FleetIdentity& id);

// --- Verifying --------------------------------------------------------------------

// The first address, among the blocks a write of channels sends, at which the
// radio's image read differs from the image sent; -1 when none does.
int FirstWriteDifference(const CommImage& sent, const CommImage& read, const std::set<int>& channels);

// --- Comparing with a radio ------------------------------------------------------------

// The data file a read gives of a radio that holds data: data encoded into
// the image as a write encodes it, then decoded as a read decodes it (in data
// of the application folder's defaults, with the band set of data). What the
// data are compared as with the radio: fields that never reach the radio do
// not count. Nothing when the data cannot be encoded (the encoder has shown why).
std::optional<Bytes> DataAsReadBack(const RadioData& data, const std::string& appFolder, const UserIo& io);

// --- The log -------------------------------------------------------------------------

// One row per radio: when, which port, what was written, how it ended.
struct FleetLogRow {
    std::string time;  // ISO 8601
    std::string port;  // "COM3"
    std::string device;
    std::string bandSet;
    std::string dtmfId;   // empty: as in the data
    std::string tone5Id;  // empty: as in the data
    std::string result;   // "written", "failed: ...", "interrupted: ..."
    std::string verify;   // "verified", "verify failed: ...", "" when not asked
};

// "time,port,device,band set,DTMF identity,5-Tone identity,result,verify\r\n"
std::string FleetLogHeader();
// The row as one CSV line (fields quoted where needed, CR LF at the end).
std::string FleetLogLine(const FleetLogRow& row);

// The log can be appended to: opened (created when missing) and closed
// again. False with the reason.
bool CheckFleetLog(const std::string& path, std::string& error);
// Appends the row with one write, the header first when the file is empty
// (new), and flushes it to the disk. False with the reason; the file keeps
// what it held.
bool AppendFleetLog(const std::string& path, const FleetLogRow& row, std::string& error);

}  // namespace zephil
