// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of a multi-write: one CSV row per radio the series met (time,
// radio number, serial number, model, the fields written, the result),
// appended to a file that keeps the rows of every series.
#include <string>

#include "dealer/DealerExchange.h"

namespace zephil {

// "written", "failed", "partly written", "wrong model", "written already", "stopped".
std::string DealerRadioResultName(DealerRadioResult result);

// The header line and a row, each ending in CRLF. The written fields are
// empty for a radio that got none; the password is never put in the file,
// only whether one was set ("set").
std::string DealerLogHeader();
std::string DealerLogRow(const DealerRadioOutcome& outcome, const std::string& time);

// Appends row to the file at path (created when missing, with the header
// first when it is new or empty). "" or the reason it failed.
std::string AppendDealerLog(const std::string& path, const std::string& row);

}  // namespace zephil
