// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed channel list: the channels of the working data as a table with
// the channel grid's columns and texts, the offset and the tone mode, under a
// heading with the data file's name, the model, the band set and the date, in
// the language in use. Every
// page repeats the heading and the table's heading row. The window program
// prints it and exports it as PDF; the command line exports it as PDF. Needs
// a QGuiApplication (fonts), no widgets.
#include <QByteArray>
#include <QDateTime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Texts.h"

class QPagedPaintDevice;

namespace zephil {

struct RadioData;

// The paper of a printed list. The list is printed in landscape.
enum class ListPaper { A4, Letter };

// Letter in the countries that use it (the United States, Canada, Mexico and
// others of the Americas, the Philippines), A4 elsewhere; localeName as
// "en_US.UTF-8".
ListPaper PaperForLocale(const std::string& localeName);
// The paper of this user's locale: the first non-empty of LC_ALL, LC_PAPER and LANG.
ListPaper PaperOfEnvironment();
// "a4" or "letter" (any case); nothing otherwise.
std::optional<ListPaper> PaperFromName(std::string_view name);

struct ChannelListHeading {
    std::string fileName;  // as the window title names it ("new.dat" for new data)
    QDateTime date;
};

// Channel numbers of the printed rows: every present channel, in number order.
std::vector<int> PrintedChannelNumbers(const RadioData& data);

// The rows of each page on device: as many as fit under the heading, so a
// page is filled whatever its height and however tall the font makes a row.
// A list without channels has one page (heading only).
std::vector<std::vector<int>> ChannelListPages(const RadioData& data, const ChannelListHeading& heading,
                                               const Texts& texts, QPagedPaintDevice& device);

// Draws the list on device page by page, in the device's page layout. False
// when the device cannot be painted on. A damaged frequency prints as the
// grid shows it; the grid has reported it already.
bool PrintChannelList(const RadioData& data, const ChannelListHeading& heading, const Texts& texts,
                      QPagedPaintDevice& device);

// The list as a PDF file on paper in landscape, its fonts embedded; empty
// when it cannot be made.
QByteArray ChannelListPdf(const RadioData& data, const ChannelListHeading& heading, const Texts& texts,
                          ListPaper paper = ListPaper::A4);

}  // namespace zephil
