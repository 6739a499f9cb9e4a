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

struct ClipboardChannels {
    std::optional<std::vector<FreData>> records;  // channel records of the program
    bool fromOwner = false;                       // put there by the owner asked about
    std::string csv;                              // else the clipboard's text
};
ClipboardChannels ChannelsOnClipboard(const QString& owner);

}  // namespace zephil
