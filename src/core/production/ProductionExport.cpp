// SPDX-License-Identifier: GPL-3.0-or-later
#include "production/ProductionExport.h"

#include <algorithm>

#include "base/TextUtil.h"
#include "image/Channel.h"
#include "image/ChannelTexts.h"
#include "image/Formats.h"
#include "radio/ImageCodec.h"
#include "radio/RadioData.h"
#include "text/CodePage.h"
#include "text/FileIo.h"

namespace zephil {

namespace {

constexpr char kLineEnd[] = "\r\n";

// The file's labels are fixed Chinese words whatever the language in use.
constexpr const char* kEntryLabels[kEntriesPerChannel] = {
    "显示信道ID", "通信信道ID", "接收频率", "发射频率", "解码", "编码", "功率", "宽窄带", "可选信令",
};

}  // namespace

bool IsTestMarker(std::string_view fileContent) {
    // Only the first kTestMarkerBytes count, and a NUL ends the text early: "ZEPHIL PRODUCTION
    // EXPORT\r\n" is cut back to the marker and matches, while leading blanks are never removed,
    // so " ZEPHIL PRODUCTION EXPORT" does not.
    std::string_view text = fileContent.substr(0, kTestMarkerBytes);
    text = text.substr(0, text.find('\0'));
    // Blanks, and the line end an editor adds, after the marker still count.
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text == kTestMarker;
}

bool CheckTestMarker(const std::string& appFolder) {
    // Only the start counts: the rest of a large file is never read.
    const auto content = ReadFileStart(appFolder + kTestMarkerFile, kTestMarkerBytes);
    return content && IsTestMarker(*content);
}

// Channels have no flag of their own; the final return covers an ExportGroup value outside the
// listed cases.
bool ExportGroups::Has(ExportGroup group) const {
    switch (group) {
        case ExportGroup::Channels:
            return true;
        case ExportGroup::Functions:
            return Functions;
        case ExportGroup::DTMF:
            return DTMF;
        case ExportGroup::FiveTone:
            return FiveTone;
        case ExportGroup::Book:
            return Book;
    }
    return false;
}

// Values follow the order of kEntryLabels: channel number 5 gives display ID "5" and communication
// ID "4", the power word is empty when PowerTextNumber gives 0, and the signalling entry is always
// "Off"; the silent prompter keeps the converters from opening dialogs during an export.
std::vector<std::string> ExportChannelEntries(const FreData& r, const Texts& texts) {
    SilentPrompter silent;
    const UserIo quiet{silent, texts};
    const std::string off = texts.LangText(kTextToneOff);
    const int power = PowerTextNumber(r.TxPower);
    const std::string values[kEntriesPerChannel] = {
        std::to_string(r.ChannelNo),
        std::to_string(r.ChannelNo - 1),
        DigitsToFreqText(r.RxFreq.str(), quiet),
        TxDisplayText(r, quiet),
        ChannelToneText(r.RxToneType, r.RxCTCSS, r.RxDCS, r.UserCTCSS, off),
        ChannelToneText(r.TxToneType, r.TxCTCSS, r.TxDCS, r.UserCTCSS, off),
        power ? texts.LangText(power) : std::string(),
        ListItemOr(r.Bandwidth, BandwidthNames(), -1),
        "Off",
    };
    std::vector<std::string> entries;
    for (int i = 0; i < kEntriesPerChannel; ++i)
        entries.push_back(std::string(kEntryLabels[i]) + "|" + values[i]);
    return entries;
}

void ProductionExport::Clear() {
    marks_.fill(0);
    entries_.clear();
}

// Every 16-byte block touched by address..address+length-1 is marked, clamped to the block map:
// address 20, length 30 ends at 49 and marks blocks 1 to 3; unchosen groups and zero or negative
// lengths mark nothing.
void ProductionExport::MarkExportRange(ExportGroup group, int address, int length) {
    if (!groups_.Has(group) || length <= 0) return;
    const int first = std::max(address / 16, 0);
    const int last = std::min((address + length - 1) / 16, kBlockMarkCount - 1);
    for (int k = first; k <= last; ++k) marks_[static_cast<std::size_t>(k)] = 1;
}

void ProductionExport::AddExportChannel(const FreData& channel) {
    // A channel goes in whole or not at all, so the entries stay a multiple of 9 and ChannelCount
    // stays exact; with the 4096 limit the 456th and later channels are dropped without notice
    // (455 × 9 = 4095).
    if (entries_.size() + kEntriesPerChannel > static_cast<std::size_t>(kMaxChannelEntries)) return;
    for (std::string& e : ExportChannelEntries(channel, texts_)) entries_.push_back(std::move(e));
}

std::string ProductionExport::FileText(const CommImage& image) const {
    std::string text;
    text.reserve(80000);
    text += std::to_string(ChannelCount()) + "," + std::to_string(kEntriesPerChannel) + kLineEnd;
    for (const std::string& e : entries_) text += "\"" + e + "\"" + kLineEnd;
    for (Byte m : marks_) text += (m ? "1" : "0") + std::string(kLineEnd);
    for (Byte b : image.CommData) text += std::to_string(b) + kLineEnd;
    return text;
}

// The sink must be attached before encoding so that the encoders report their marks and channels
// into it; InitCommData and the true CommDataOK are what SetCommDataByAllData expects.
std::optional<std::string> BuildProductionFile(RadioData& data, ExportGroups groups, const UserIo& io) {
    ProductionExport sink(groups, io.texts);
    CommImage image;
    image.exportSink = &sink;
    InitCommData(image);
    image.CommDataOK = true;
    SetCommDataByAllData(data, image, io);
    if (!image.CommDataOK) return std::nullopt;
    // The GBK conversion runs last, over the whole UTF-8 text, Chinese labels included.
    return Utf8ToGbk(sink.FileText(image));
}

}  // namespace zephil
