// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channels on the system clipboard: as channel records for another copy of
// the program (every field kept), and as CSV text in the export layout for a
// spreadsheet or a text editor.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "image/Channel.h"

namespace zephil {

struct RadioData;

// The format of the channel records: each in its data-file form.
inline constexpr char kChannelClipboardFormat[] = "application/x-anv-zephil-channels";

// One channel is copied as it is, even an empty slot (a paste of it deletes);
// of several only the present channels.
// owner names the copy's source, so that it can tell its own copy from one
// of another window or program.
void PutChannelsOnClipboard(const RadioData& data, const std::vector<int>& channels, const QString& owner);

// A pasted text longer than this is refused with a message, so that a huge
// clipboard cannot hold up the window (a full channel list is about 20 KB).
inline constexpr std::size_t kPasteTextLimit = 1024 * 1024;

struct ClipboardChannels {
    // Channel records of the program, checked as a data file's records are
    // checked on loading (numbers 1..203, none twice, at most 203).
    std::optional<std::vector<FreData>> records;
    bool damaged = false;      // records there, refused by that check
    bool fromOwner = false;    // put there by the owner asked about
    std::string csv;           // the clipboard's text (at most kPasteTextLimit bytes)
    std::size_t textSize = 0;  // the text's whole size in bytes
};
ClipboardChannels ChannelsOnClipboard(const QString& owner);
// Only the listed channels' CSV text (with the export's heading), for a
// spreadsheet; no records.
void PutChannelTextOnClipboard(const RadioData& data, const std::vector<int>& channels);

}  // namespace zephil
