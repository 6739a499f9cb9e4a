#pragma once
// The printed channel list: the channels of the working data as a table with
// the channel grid's columns and texts, under a heading with the data file's
// name, the model, the band set and the date, in the language in use. Every
// page repeats the heading and the table's heading row. The window program
// prints it and exports it as PDF; the command line exports it as PDF. Needs
// a QGuiApplication (fonts), no widgets.
#include <QByteArray>
#include <QDateTime>
#include <string>
#include <vector>

#include "base/Texts.h"

class QPagedPaintDevice;

namespace zephil {

struct RadioData;

// Table rows on one page: few enough that the heading, the heading row and
// the rows fit on an A4 page in landscape and in portrait.
inline constexpr int kChannelListRowsPerPage = 25;

struct ChannelListHeading {
    std::string fileName;  // as the window title names it ("new.dat" for new data)
    QDateTime date;
};

// Channel numbers of the printed rows: every present channel, in number order.
std::vector<int> PrintedChannelNumbers(const RadioData& data);
// Pages of the list of data; a list without channels has one page (heading only).
int ChannelListPageCount(const RadioData& data);

// Draws the list on device page by page, in the device's page layout. False
// when the device cannot be painted on. A damaged frequency prints as the
// grid shows it; the grid has reported it already.
bool PrintChannelList(const RadioData& data, const ChannelListHeading& heading, const Texts& texts,
                      QPagedPaintDevice& device);

// The list as a PDF file on A4 in landscape, its fonts embedded; empty when
// it cannot be made.
QByteArray ChannelListPdf(const RadioData& data, const ChannelListHeading& heading, const Texts& texts);

}  // namespace zephil
