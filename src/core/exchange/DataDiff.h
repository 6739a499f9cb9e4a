// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The differences between two data files, record by record, one line each:
//   header BandIndex: 0 -> 1
//   channel 12 RxFreq: 435.01250 -> 435.02500
//   channel 7 added (145.50000)          channel VFO2 removed (146.50000)
//   channel order: 201, 1, 2 -> 201, 2, 1
//   DTMF Codes[3].Code: "123" -> "124"
//   unused channel records: 2 differ
// Channels are matched by their channel number, wherever they stand in the
// list; frequencies show in MHz. Texts compare without their padding. The
// unused channel records (never read by the program) only when asked.
#include <string>
#include <vector>

#include "datafile/DataFileRecords.h"

namespace zephil {

struct DiffOptions {
    bool unusedRecords = false;
};

// One difference, as a list in a window shows it (field, value in a, value
// in b) and as a line of DiffDataFiles.
struct DataDifference {
    enum class Kind {
        Changed,  // field: "channel 12 RxFreq"; a and b its values ("" none)
        Added,    // field: "channel 7"; b its receive frequency
        Removed,  // field: "channel 7"; a its receive frequency
        Order,    // field: "channel order"; a and b the channel numbers in order
        Unused,   // field: "unused channel records"; a the number that differ
    };
    Kind kind = Kind::Changed;
    std::string field;
    std::string a;
    std::string b;
};

std::vector<DataDifference> DataDifferences(const DataFileRecords& a, const DataFileRecords& b,
                                            DiffOptions options = {});
// The line of a difference: "channel 12 RxFreq: 435.01250 -> 435.02500".
std::string DifferenceLine(const DataDifference& d);

std::vector<std::string> DiffDataFiles(const DataFileRecords& a, const DataFileRecords& b,
                                       DiffOptions options = {});

}  // namespace zephil
