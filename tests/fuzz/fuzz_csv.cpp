// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the CSV channel importer, into a data file with
// channels, both merging and replacing. Whatever comes in: no out-of-bounds
// access, no undefined behaviour; a refused file names a line; an accepted
// one gives an openable data file whose VFO and TRF channels are untouched,
// and exporting it and importing that into it changes no byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "datafile/DataFile.h"
#include "datafile/DefaultData.h"
#include "exchange/ChannelCsv.h"
#include "exchange/DataJson.h"

using namespace zephil;

namespace {

const DataFileRecords& Target() {
    static const DataFileRecords target = [] {
        RadioData data;
        SetDefaultRecords(data);
        AddDefaultChannels(data);
        Bytes b = EmptyDataFileBuffer();
        TakeSnapshot(data, b);
        return DecodeDataFile(b);
    }();
    return target;
}

const FreData* Find(const DataFileRecords& r, int number) {
    for (int k = 0; k < r.UFreDataCount; ++k)
        if (r.Records[static_cast<std::size_t>(k)].ChannelNo == number)
            return &r.Records[static_cast<std::size_t>(k)];
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const CsvImportMode mode = data[0] % 2 ? CsvImportMode::Replace : CsvImportMode::Merge;
    const std::string_view csv(reinterpret_cast<const char*>(data + 1), size - 1);
    const CsvImport im = ImportChannelCsv(csv, Target(), mode);
    if (!im.records) {
        if (im.error.empty() || im.line < 1) std::abort();
        return 0;
    }
    if (!DataFileProblem(*im.records).empty()) std::abort();
    const Bytes file = EncodeDataFile(*im.records);
    if (CheckDataFileBuffer(file) != DataFileCheck::Ok) std::abort();
    for (const int n : {kChannelVFO1, kChannelVFO2, kChannelTRF}) {
        const FreData* before = Find(Target(), n);
        const FreData* after = Find(*im.records, n);
        if (!before || !after || !(*before == *after)) std::abort();
    }
    const CsvImport again = ImportChannelCsv(ExportChannelCsv(*im.records).text, *im.records);
    if (!again.records || EncodeDataFile(*again.records) != file) std::abort();
    return 0;
}
