// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/ChannelListDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <span>

#include "base/ProgramName.h"
#include "exchange/ChannelCsv.h"
#include "image/ChannelTexts.h"
#include "radio/RadioData.h"

namespace zephil {

namespace {

constexpr int kTextTitle = 1092;
constexpr int kTextDate = 1093;
constexpr int kTextPage = 1094;
constexpr int kTextFile = 2012;
constexpr int kTextModel = 2301;
constexpr int kTextBand = 2302;
constexpr int kTextToneMode = 7504;
constexpr int kTextOffset = 7505;

constexpr qreal kBodyPoints = 9;
constexpr qreal kTitlePoints = 14;

// The grid's visible columns (it hides the step), with the offset and the
// tone mode that make the list a card to keep with the radio, and their share
// of the width.
constexpr int kColOffset = 100;
constexpr int kColToneMode = 101;
struct PrintColumn {
    int column;
    int percent;
};
constexpr int kLabelPercent = 6;
constexpr PrintColumn kColumns[] = {{kColRxFreq, 11},   {kColTxFreq, 11}, {kColOffset, 9}, {kColName, 10},
                                    {kColBandwidth, 8}, {kColScan, 5},    {kColPower, 7},  {kColToneMode, 7},
                                    {kColRxTone, 9},    {kColTxTone, 9},  {kColSignal, 8}};
constexpr int kTableColumns = 1 + static_cast<int>(std::size(kColumns));

const QColor kHeadingColor(0, 0, 155);
const QColor kHeadingBackground(230, 230, 230);
const QColor kEvenRowBackground(245, 245, 245);

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Latin letters and digits from a Latin face, Chinese texts and names from a
// face with CJK glyphs, in either language. (The CJK face alone draws digits
// that PDF readers cannot always turn back into text.)
QFont ListFont(qreal points) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(points);
    // Any letter spacing turns ligatures off: "Off" stays three letters that
    // a PDF reader finds, not "O" and the "ff" ligature.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    return font;
}

// Cells are centred both ways: a cell with Chinese text has taller lines than
// one with Latin text only, and the row reads level only when both are centred.
void InsertCentred(QTextTableCell cell, const QString& text, const QTextCharFormat& format) {
    QTextTableCellFormat middle = cell.format().toTableCellFormat();
    middle.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cell.setFormat(middle);
    QTextCursor c = cell.firstCursorPosition();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    c.setBlockFormat(centred);
    c.insertText(text, format);
}

std::string HeadingOf(int column, const Texts& texts) {
    if (column == kColOffset) return texts.LangText(kTextOffset);
    if (column == kColToneMode) return texts.LangText(kTextToneMode);
    return ChannelColumnHeading(column, texts);
}

std::string CellOf(const FreData& r, int column, const UserIo& io) {
    if (column == kColOffset) return ChannelOffsetText(r);
    if (column == kColToneMode) return ChannelToneMode(r);
    return ChannelCellText(r, column, io);
}

// One page: the heading, then the table of the channels given.
QTextTable* BuildPage(QTextDocument& doc, const RadioData& data, const ChannelListHeading& heading,
                      const Texts& texts, std::span<const int> channels) {
    QTextCursor c(&doc);
    c.beginEditBlock();
    QTextCharFormat title;
    title.setFontPointSize(kTitlePoints);
    title.setFontWeight(QFont::Bold);
    c.insertText(Q(data.identity.ModelDisplayName) + QStringLiteral("  ") + Q(texts.LangText(kTextTitle)),
                 title);

    const QString gap = QStringLiteral("    ");
    c.insertBlock();
    c.insertText(Q(texts.LangText(kTextFile)) + QStringLiteral(": ") + Q(heading.fileName) + gap +
                     Q(texts.LangText(kTextModel)) + QStringLiteral(": ") +
                     Q(data.identity.ModelDisplayName) + gap + Q(texts.LangText(kTextDate)) +
                     QStringLiteral(": ") + heading.date.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                 QTextCharFormat());
    c.insertBlock();
    c.insertText(Q(texts.LangText(kTextBand)) + QStringLiteral(": ") +
                     Q(BandLabelOf(data.identity.BandIndex)) + QStringLiteral("  ") +
                     Q(data.identity.BandText),
                 QTextCharFormat());
    QTextBlockFormat space;
    space.setBottomMargin(6);
    c.setBlockFormat(space);

    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorder(0.5);
    format.setBorderBrush(Qt::darkGray);
    format.setBorderCollapse(true);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths{QTextLength(QTextLength::PercentageLength, kLabelPercent)};
    for (const PrintColumn& column : kColumns)
        widths << QTextLength(QTextLength::PercentageLength, column.percent);
    format.setColumnWidthConstraints(widths);
    QTextTable* table = c.insertTable(static_cast<int>(channels.size()) + 1, kTableColumns, format);

    QTextCharFormat head;
    head.setFontWeight(QFont::Bold);
    head.setForeground(kHeadingColor);
    QTextTableCellFormat headCell;
    headCell.setBackground(kHeadingBackground);
    for (int col = 0; col < kTableColumns; ++col) {
        QTextTableCell cell = table->cellAt(0, col);
        cell.setFormat(headCell);
        const std::string text =
            col == 0 ? texts.LangText(kTextChannelLabelHeading) : HeadingOf(kColumns[col - 1].column, texts);
        InsertCentred(cell, Q(text), head);
    }

    SilentPrompter silent;
    const UserIo quiet{silent, texts};
    QTextTableCellFormat evenRow;
    evenRow.setBackground(kEvenRowBackground);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const int channelNo = channels[i];
        const FreData& r =
            data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, channelNo))];
        for (int col = 0; col < kTableColumns; ++col) {
            QTextTableCell cell = table->cellAt(row, col);
            if (channelNo % 2 == 0) cell.setFormat(evenRow);
            const std::string text =
                col == 0 ? ChannelRowLabel(channelNo) : CellOf(r, kColumns[col - 1].column, quiet);
            InsertCentred(cell, Q(text), QTextCharFormat());
        }
    }
    c.endEditBlock();
    return table;
}

qreal FooterHeight(const QFontMetricsF& metrics) {
    return metrics.height() * 1.5;
}

// A page laid out: its document (which may hold rows after the page's last,
// never drawn), the channels the page shows and the height drawn.
struct LaidOutPage {
    std::unique_ptr<QTextDocument> doc;
    std::vector<int> channels;
    qreal height = 0;
};

// Lays out one page document for the channels given: where each data row
// ends, from its cells' text (the tallest cell of a row starts at the row's
// top whatever its alignment), and the table's end after the last.
struct PageLayout {
    std::unique_ptr<QTextDocument> doc;
    std::vector<qreal> ends;  // ends[i]: where data row i + 1 ends (the next one's text begins)
    qreal padding = 0;
    qreal tableBottom = 0;
};

PageLayout LayOutPage(const RadioData& data, const ChannelListHeading& heading, const Texts& texts,
                      QPagedPaintDevice& device, std::span<const int> channels) {
    PageLayout page;
    page.doc = std::make_unique<QTextDocument>();
    QTextDocument& doc = *page.doc;
    doc.setDefaultFont(ListFont(kBodyPoints));
    doc.setDocumentMargin(0);
    QTextTable* table = BuildPage(doc, data, heading, texts, channels);
    // Laid out once, when complete: a table laid out at every cell is slow.
    doc.documentLayout()->setPaintDevice(&device);
    doc.setTextWidth(device.width());
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const auto rowTop = [&](int row) {
        qreal top = layout->blockBoundingRect(table->cellAt(row, 0).firstCursorPosition().block()).top();
        for (int col = 1; col < kTableColumns; ++col)
            top = std::min(
                top, layout->blockBoundingRect(table->cellAt(row, col).firstCursorPosition().block()).top());
        return top;
    };
    const int rows = static_cast<int>(channels.size());
    for (int row = 2; row <= rows; ++row) page.ends.push_back(rowTop(row));
    // The last row ends where a row after it would begin: below its tallest
    // cell, its padding, the border and the next row's padding.
    if (rows > 0) {
        qreal bottom = 0;
        for (int col = 0; col < kTableColumns; ++col)
            bottom = std::max(
                bottom,
                layout->blockBoundingRect(table->cellAt(rows, col).lastCursorPosition().block()).bottom());
        const QTextTableFormat format = table->format();
        page.ends.push_back(bottom + 2 * format.cellPadding() + format.border());
        page.tableBottom = layout->frameBoundingRect(table).bottom();
    }
    page.padding = table->format().cellPadding();
    return page;
}

// The pages of the list, each laid out once. A page's document takes the rows
// the page before held and a few more (the first page: as many as a row of one
// line each would fill); the page shows those that fit above the footer and
// the next page starts after them. Only a page whose rows all fit with more
// to come is laid out again, with more rows.
std::vector<LaidOutPage> LayOutPages(const RadioData& data, const ChannelListHeading& heading,
                                     const Texts& texts, QPagedPaintDevice& device,
                                     const std::vector<int>& numbers) {
    const QFontMetricsF metrics(ListFont(kBodyPoints), &device);
    const qreal room = device.height() - FooterHeight(metrics);
    constexpr std::size_t kSpareRows = 3;
    std::size_t guess = std::max<std::size_t>(1, static_cast<std::size_t>(room / metrics.height()));
    std::vector<LaidOutPage> pages;
    std::size_t next = 0;
    do {
        std::size_t count = std::min(numbers.size() - next, guess);
        PageLayout laid;
        std::size_t fit = 0;
        for (;;) {
            laid =
                LayOutPage(data, heading, texts, device, std::span<const int>(numbers).subspan(next, count));
            fit = 0;
            while (fit < count && laid.ends[fit] <= room) ++fit;
            if (fit < count || next + count == numbers.size()) break;
            count = std::min(numbers.size() - next, count * 2);
        }
        // A row taller than the page is drawn on a page of its own, smaller.
        if (fit == 0 && count > 0) fit = 1;
        LaidOutPage page;
        page.height = fit == 0      ? laid.doc->size().height()
                      : fit < count ? laid.ends[fit - 1] - laid.padding
                                    : laid.ends[fit - 1];
        page.channels.assign(numbers.begin() + static_cast<std::ptrdiff_t>(next),
                             numbers.begin() + static_cast<std::ptrdiff_t>(next + fit));
        page.doc = std::move(laid.doc);
        pages.push_back(std::move(page));
        next += fit;
        guess = fit + kSpareRows;
    } while (next < numbers.size());
    return pages;
}

// The country of a locale name: "en_US.UTF-8" gives "US".
std::string TerritoryOf(const std::string& localeName) {
    const auto underscore = localeName.find('_');
    if (underscore == std::string::npos) return {};
    std::string territory;
    for (std::size_t i = underscore + 1;
         i < localeName.size() && std::isalpha(static_cast<unsigned char>(localeName[i])); ++i)
        territory += static_cast<char>(std::toupper(static_cast<unsigned char>(localeName[i])));
    return territory;
}

}  // namespace

ListPaper PaperForLocale(const std::string& localeName) {
    static const char* const kLetterTerritories[] = {"US", "CA", "MX", "PR", "GT", "SV", "HN", "NI",
                                                     "CR", "PA", "DO", "CO", "VE", "CL", "PH"};
    const std::string territory = TerritoryOf(localeName);
    for (const char* t : kLetterTerritories)
        if (territory == t) return ListPaper::Letter;
    return ListPaper::A4;
}

ListPaper PaperOfEnvironment() {
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return PaperForLocale(value);
    return ListPaper::A4;
}

std::optional<ListPaper> PaperFromName(std::string_view name) {
    std::string lower;
    for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "a4") return ListPaper::A4;
    if (lower == "letter") return ListPaper::Letter;
    return std::nullopt;
}

std::vector<int> PrintedChannelNumbers(const RadioData& data) {
    std::vector<int> numbers;
    for (int n = 1; n <= kChannelListSize; ++n) {
        const int at = FindChannelIndex(data.channels, n);
        if (at >= 0 && data.channels.UFreData[static_cast<std::size_t>(at)].Present == 1)
            numbers.push_back(n);
    }
    return numbers;
}

std::vector<std::vector<int>> ChannelListPages(const RadioData& data, const ChannelListHeading& heading,
                                               const Texts& texts, QPagedPaintDevice& device) {
    const CachedTexts cached(texts);
    std::vector<std::vector<int>> rows;
    for (LaidOutPage& page : LayOutPages(data, heading, cached, device, PrintedChannelNumbers(data)))
        rows.push_back(std::move(page.channels));
    return rows;
}

bool PrintChannelList(const RadioData& data, const ChannelListHeading& heading, const Texts& texts,
                      QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Each text is asked for once per cell; the language file is read once.
    const CachedTexts cached(texts);
    // Every page is laid out before the first is drawn: each names the count.
    const std::vector<LaidOutPage> laid =
        LayOutPages(data, heading, cached, device, PrintedChannelNumbers(data));
    const int pages = static_cast<int>(laid.size());
    const qreal width = device.width();
    const qreal height = device.height();
    const QFont body = ListFont(kBodyPoints);
    const QFontMetricsF metrics(body, &device);
    const qreal footer = FooterHeight(metrics);

    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage()) return false;
        const LaidOutPage& p = laid[static_cast<std::size_t>(page)];
        painter.save();
        // A page never cuts a row off: were the rows taller than the page (a
        // tiny paper size, or one row taller than it), the page is drawn smaller.
        const qreal room = height - footer;
        if (p.height > room) {
            const qreal scale = room / p.height;
            painter.scale(scale, scale);
        }
        // The rows after the page's last stay undrawn.
        p.doc->drawContents(&painter, QRectF(0, 0, width, p.height));
        painter.restore();

        painter.setFont(body);
        const QString pageText =
            Q(cached.LangText(kTextPage)).arg(QString::number(page + 1), QString::number(pages));
        painter.drawText(QRectF(0, height - metrics.height(), width, metrics.height()),
                         Qt::AlignRight | Qt::AlignBottom, pageText);
    }
    return painter.end();
}

QByteArray ChannelListPdf(const RadioData& data, const ChannelListHeading& heading, const Texts& texts,
                          ListPaper paper) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(
            QPageLayout(QPageSize(paper == ListPaper::Letter ? QPageSize::Letter : QPageSize::A4),
                        QPageLayout::Landscape, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setCreator(QString::fromLatin1(kProgramName));
        writer.setTitle(Q(texts.LangText(kTextTitle)) + QStringLiteral(" - ") + Q(heading.fileName));
        if (!PrintChannelList(data, heading, texts, writer)) return {};
    }
    return buffer.data();
}

}  // namespace zephil
