// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the ".dat" loader. An input of data-file length is
// taken as a file; any other input patches a valid data file (byte patches or
// a block copied in), so band, count, channel numbers and every record field
// see hostile values. Whatever comes in: no out-of-bounds access, no undefined
// behaviour; a refused file leaves the data as they were; a file that loads
// saves back to the same bytes and counts as unchanged; and the loaded data
// go through all encoders without harm.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "base/Prompter.h"
#include "base/Texts.h"
#include "datafile/DataFile.h"
#include "datafile/DefaultData.h"
#include "datafile/Workspace.h"
#include "image/CommData.h"
#include "radio/ImageCodec.h"

using namespace zephil;

namespace {

class PlainTexts : public Texts {
public:
    int LangIndex() const override { return 1; }
    std::string LangText(int) const override { return {}; }
    std::string MsgText(std::string_view) const override { return {}; }
    std::string OptionText(int) const override { return {}; }
};

// A valid file with a few channels, the base of the patching modes.
const Bytes& BaseFile() {
    static const Bytes base = [] {
        RadioData data;
        SetDefaultRecords(data);
        AddDefaultChannels(data);
        Bytes b = EmptyDataFileBuffer();
        TakeSnapshot(data, b);
        return b;
    }();
    return base;
}

Bytes MakeInput(const std::uint8_t* data, std::size_t size) {
    if (size == kDataFileSize || size == 0) return Bytes(data, data + size);
    Bytes file = BaseFile();
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    if (mode % 2 == 0) {
        // Patches of three bytes: offset (16 bits, scaled to the file) and a value.
        for (std::size_t i = 0; i + 3 <= size; i += 3) {
            const std::size_t offset =
                (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) * kDataFileSize / 65536;
            file[offset] = data[i + 2];
        }
    } else if (size >= 2) {
        // A block copied in at a scaled offset, cut at the end of the file.
        const std::size_t offset = (static_cast<std::size_t>(data[0]) << 8 | data[1]) * kDataFileSize / 65536;
        const std::size_t n = std::min(size - 2, kDataFileSize - offset);
        std::copy_n(data + 2, n, file.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input = MakeInput(data, size);
    const std::span<const Byte> bytes(input);

    RadioData loaded;
    SetDefaultRecords(loaded);
    const RadioData before = loaded;
    const bool accepted = ApplySnapshot(bytes, loaded);
    if (accepted != (CheckDataFileBuffer(bytes) == DataFileCheck::Ok)) std::abort();
    if (!accepted) {
        if (!(loaded == before)) std::abort();
    } else {
        // Saving gives the same bytes; only the identity texts are written anew.
        Bytes expected = input;
        ByteWriter w(expected);
        w.text("ZEPHILP", 8);
        w.seek(DataFileOffset::Version);
        w.text("V100", 4);
        Bytes saved = input;
        TakeSnapshot(loaded, saved);
        if (saved != expected) std::abort();
        if (IsModified(loaded, bytes)) std::abort();

        // The loaded data, whatever their values, through all encoders.
        SilentPrompter prompter;
        PlainTexts texts;
        const UserIo io{prompter, texts};
        CommImage image;
        InitCommData(image);
        image.CommDataOK = true;
        SetCommDataByAllData(loaded, image, io);
        RadioData decoded = loaded;
        SetAllDataByCommData(decoded, image);
    }

    // The document's own loader and the template rules on the same bytes.
    static Workspace ws("/nonexistent-zephil-fuzz");
    const Bytes bufferBefore = ws.FileBuffer();
    if (ws.LoadDataFileBytes(bytes) != accepted) std::abort();
    if (!accepted && ws.FileBuffer() != bufferBefore) std::abort();
    if (ws.IsModified()) std::abort();
    return 0;
}
