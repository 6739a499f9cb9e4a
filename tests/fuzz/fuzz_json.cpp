// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the JSON reader and to the data-file loader of
// 'zephil load'. Whatever comes in: no out-of-bounds access, no undefined
// behaviour, no stack overflow; a document that parses writes back to text
// that parses to the same value; a document that loads gives records that
// make an openable data file and travel through JSON and back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "datafile/DataFile.h"
#include "exchange/DataJson.h"
#include "exchange/Json.h"

using namespace zephil;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const JsonParseResult parsed = ParseJson(text);
    if (parsed.value.has_value() != parsed.error.empty()) std::abort();
    if (!parsed.value) return 0;

    const JsonParseResult again = ParseJson(WriteJson(*parsed.value));
    if (!again.value) std::abort();
    // Reals may print shorter, so compare the texts of both readings.
    if (WriteJson(*again.value) != WriteJson(*parsed.value)) std::abort();

    const DataJsonLoad load = DataFileFromJson(*parsed.value);
    if (load.records.has_value() != load.error.empty()) std::abort();
    if (!load.records) return 0;
    const Bytes file = EncodeDataFile(*load.records);
    if (file.size() != kDataFileSize || CheckDataFileBuffer(file) != DataFileCheck::Ok) std::abort();
    const DataJsonLoad back = DataFileFromJsonText(DataFileToJsonText(*load.records));
    if (!back.records || EncodeDataFile(*back.records) != file) std::abort();
    return 0;
}
