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
#include <span>

#include "base/ProgramName.h"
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

constexpr qreal kBodyPoints = 9;
constexpr qreal kTitlePoints = 14;

// The grid's visible columns (it hides the step) and their share of the width.
struct PrintColumn {
    int column;
    int percent;
};
constexpr int kLabelPercent = 6;
constexpr PrintColumn kColumns[] = {{kColRxFreq, 12},   {kColTxFreq, 12}, {kColName, 11},
                                    {kColBandwidth, 9}, {kColScan, 8},    {kColPower, 9},
                                    {kColRxTone, 11},   {kColTxTone, 11}, {kColSignal, 11}};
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

// One page: the heading, then the table of the channels given.
void BuildPage(QTextDocument& doc, const RadioData& data, const ChannelListHeading& heading,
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
        const std::string text = col == 0 ? texts.LangText(kTextChannelLabelHeading)
                                          : ChannelColumnHeading(kColumns[col - 1].column, texts);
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
                col == 0 ? ChannelRowLabel(channelNo) : ChannelCellText(r, kColumns[col - 1].column, quiet);
            InsertCentred(cell, Q(text), QTextCharFormat());
        }
    }
    c.endEditBlock();
}

int PagesFor(std::size_t rows) {
    return std::max(1, static_cast<int>((rows + kChannelListRowsPerPage - 1) / kChannelListRowsPerPage));
}

}  // namespace

std::vector<int> PrintedChannelNumbers(const RadioData& data) {
    std::vector<int> numbers;
    for (int n = 1; n <= kChannelListSize; ++n) {
        const int at = FindChannelIndex(data.channels, n);
        if (at >= 0 && data.channels.UFreData[static_cast<std::size_t>(at)].Present == 1)
            numbers.push_back(n);
    }
    return numbers;
}

int ChannelListPageCount(const RadioData& data) {
    return PagesFor(PrintedChannelNumbers(data).size());
}

bool PrintChannelList(const RadioData& data, const ChannelListHeading& heading, const Texts& texts,
                      QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Each text is asked for once per cell; the language file is read once.
    const CachedTexts cached(texts);
    const std::vector<int> numbers = PrintedChannelNumbers(data);
    const int pages = PagesFor(numbers.size());
    const qreal width = device.width();
    const qreal height = device.height();
    const QFont body = ListFont(kBodyPoints);
    const QFontMetricsF metrics(body, &device);
    const qreal footer = metrics.height() * 1.5;

    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage()) return false;
        const std::size_t first = static_cast<std::size_t>(page) * kChannelListRowsPerPage;
        const std::size_t count = std::min<std::size_t>(kChannelListRowsPerPage, numbers.size() - first);

        QTextDocument doc;
        doc.setDefaultFont(body);
        doc.setDocumentMargin(0);
        BuildPage(doc, data, heading, cached, std::span<const int>(numbers).subspan(first, count));
        // Laid out once, when complete: a table laid out at every cell is slow.
        doc.documentLayout()->setPaintDevice(&device);
        doc.setTextWidth(width);

        painter.save();
        // A page never cuts a row off: were the rows taller than the page (a
        // small paper size), the page is drawn smaller.
        const qreal room = height - footer;
        if (doc.size().height() > room) {
            const qreal scale = room / doc.size().height();
            painter.scale(scale, scale);
        }
        doc.drawContents(&painter);
        painter.restore();

        painter.setFont(body);
        const QString pageText =
            Q(cached.LangText(kTextPage)).arg(QString::number(page + 1), QString::number(pages));
        painter.drawText(QRectF(0, height - metrics.height(), width, metrics.height()),
                         Qt::AlignRight | Qt::AlignBottom, pageText);
    }
    return painter.end();
}

QByteArray ChannelListPdf(const RadioData& data, const ChannelListHeading& heading, const Texts& texts) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setCreator(QString::fromLatin1(kProgramName));
        writer.setTitle(Q(texts.LangText(kTextTitle)) + QStringLiteral(" - ") + Q(heading.fileName));
        if (!PrintChannelList(data, heading, texts, writer)) return {};
    }
    return buffer.data();
}

}  // namespace zephil
