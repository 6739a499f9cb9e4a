// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The production export: the whole encoded memory image of the current data,
// the list of the programmed channels and a map of the 16-byte blocks that
// hold the chosen setting groups, in one ".EPM" text file for the factory.
//
// File layout (GBK text, every line ended by CR LF):
//   "n,9"                      n exported channels, 9 entries each
//   n x 9 lines                "label|value", each in double quotes
//   810 lines                  block marks, block 0 first, "0" or "1"
//   12960 lines                every byte of the image, address 0 first
//
// The menu entry of the window is shown only when the program folder holds
// "TestData.ini" whose first 128 bytes, cut at the first NUL and with trailing
// blanks and line ends removed, read kTestMarker; the command line needs no marker.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bytes.h"
#include "base/Texts.h"
#include "image/CommData.h"

namespace zephil {

struct RadioData;

inline constexpr char kTestMarkerFile[] = "/TestData.ini";
inline constexpr std::string_view kTestMarker = "ZEPHIL PRODUCTION EXPORT";
inline constexpr std::size_t kTestMarkerBytes = 128;

// True when the marker file of appFolder holds the marker; a missing or
// unreadable file gives false.
bool CheckTestMarker(const std::string& appFolder);
// The rule on the file's content.
bool IsTestMarker(std::string_view fileContent);

inline constexpr int kBlockMarkCount = static_cast<int>(kCommDataSize / 16);  // 810
inline constexpr int kEntriesPerChannel = 9;
inline constexpr int kMaxChannelEntries = 4096;

// The groups an export takes; the channels are always taken.
struct ExportGroups {
    bool Functions = true;
    bool DTMF = true;
    bool FiveTone = true;
    bool Book = true;

    bool Has(ExportGroup group) const;
    bool operator==(const ExportGroups&) const = default;
};

// The 9 entries of a channel, "label|value" (UTF-8), with the power and tone
// words of texts' language.
std::vector<std::string> ExportChannelEntries(const FreData& channel, const Texts& texts);

// What the encoders report while an export runs: block marks of the chosen
// groups and the entries of every memory channel encoded.
class ProductionExport : public ImageExportSink {
public:
    ProductionExport(ExportGroups groups, const Texts& texts) : groups_(groups), texts_(texts) {}

    void Clear() override;
    void MarkExportRange(ExportGroup group, int address, int length) override;
    void AddExportChannel(const FreData& channel) override;

    const std::array<Byte, kBlockMarkCount>& BlockMarks() const { return marks_; }
    const std::vector<std::string>& ChannelEntries() const { return entries_; }
    int ChannelCount() const { return static_cast<int>(entries_.size()) / kEntriesPerChannel; }

    // The file's text (UTF-8, CR LF line ends) for the image encoded.
    std::string FileText(const CommImage& image) const;

private:
    ExportGroups groups_;
    const Texts& texts_;
    std::array<Byte, kBlockMarkCount> marks_{};
    std::vector<std::string> entries_;
};

// Encodes data as a write does, with the export watching, and gives the
// file's bytes (GBK). Nothing when an encoder failed: its message was shown
// through io and no file must be written from the partly encoded image. The
// encoders may change data as a write does (the book is sorted).
std::optional<std::string> BuildProductionFile(RadioData& data, ExportGroups groups, const UserIo& io);

}  // namespace zephil
