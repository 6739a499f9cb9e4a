// SPDX-License-Identifier: GPL-3.0-or-later
#include "dealer/DealerLog.h"

#include <vector>

#include "base/TextUtil.h"
#include "text/FileIo.h"

namespace zephil {

// Each enumerator returns its own text. An enumerator missing from the switch would fall out of it
// to the empty string at the end.
std::string DealerRadioResultName(DealerRadioResult result) {
    switch (result) {
        case DealerRadioResult::Written:
            return "written";
        case DealerRadioResult::Failed:
            return "failed";
        case DealerRadioResult::PartlyWritten:
            return "partly written";
        case DealerRadioResult::WrongModel:
            return "wrong model";
        case DealerRadioResult::AlreadyWritten:
            return "written already";
        case DealerRadioResult::Stopped:
            return "stopped";
    }
    // Reached only when result holds a value that is none of the listed enumerators; the log cell
    // is then left empty.
    return {};
}

std::string DealerLogHeader() {
    std::vector<std::string> cells{"Time", "RadioNo", "SerialNumber", "Model"};
    // Only fields marked written get a column, in DealerFields order. DealerLogRow walks the same
    // list with the same test, so its cells line up with these headings.
    for (const DealerField& f : DealerFields())
        if (f.written) cells.emplace_back(f.name);
    cells.insert(cells.end(), {"Result", "Message"});
    return CsvLine(cells);
}

std::string DealerLogRow(const DealerRadioOutcome& outcome, const std::string& time) {
    std::vector<std::string> cells{time, std::to_string(outcome.radioNo), outcome.serialNumber,
                                   outcome.model};
    for (const DealerField& f : DealerFields()) {
        if (!f.written) continue;
        // When no fields were sent, each written-field cell is still added, left empty, so the row
        // keeps the header's column count.
        std::string value = outcome.fieldsSent ? DealerFieldText(outcome.written, f) : std::string();
        // A non-empty password is replaced by "set". An empty one stays an empty cell, so the file
        // shows whether a password was set but never its text.
        if (f.text == &DealerInfo::RadioPassword && !value.empty()) value = "set";
        cells.push_back(value);
    }
    cells.push_back(DealerRadioResultName(outcome.result));
    cells.push_back(outcome.message);
    // The serial number, the model and the fields come from the radio.
    return CsvLine(cells, CsvCell::Text);
}

std::string AppendDealerLog(const std::string& path, const std::string& row) {
    // The header is rebuilt from the current field list on each call, so it matches the columns of
    // rows built by DealerLogRow from the same list.
    return AppendLogRows(path, DealerLogHeader(), row);
}

}  // namespace zephil
