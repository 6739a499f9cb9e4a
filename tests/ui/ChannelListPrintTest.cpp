// SPDX-License-Identifier: GPL-3.0-or-later
// The printed channel list: its PDF read back with pdftotext and pdffonts
// (poppler-utils), and the main window's Print (preview) and Export PDF.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

#include "MainWindowTestEnv.h"
#include "image/Channel.h"
#include "image/ChannelCodes.h"
#include "image/Identity.h"
#include "qt/ChannelListDocument.h"
#include "radio/RadioData.h"
#include "ui/app/ChannelListPrint.h"
#include "ui/editors/ChannelGrid.h"

using namespace zephil;
using zephil::test::AppFolder;
using zephil::test::MainEnv;

namespace {

const QDateTime kDate(QDate(2026, 1, 2), QTime(3, 4));
// Rows of 9-point text on a landscape A4 page below the heading.
constexpr int kA4Rows = 32;
constexpr int kA4RowsChinese = 26;
// Letter in landscape is a little taller.
constexpr int kLetterRows = 33;

QString Name(int n) {
    return QStringLiteral("N%1").arg(n, 3, 10, QLatin1Char('0'));
}
QString Freq(int n) {
    return QString::number(430.0 + n * 0.025, 'f', 5);
}

// Memory channels 1..count named N001.. on 430.025, 430.050 ...
RadioData Channels(int count) {
    RadioData data;
    for (int n = 1; n <= count; ++n) {
        FreData c = NewChannelRecord(n, Freq(n).toStdString());
        c.Name = Name(n).toStdString();
        AddChannel(data.channels, c);
    }
    return data;
}

QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << program << "failed:" << p.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every page of a PDF (pdftotext ends each page with a form feed).
QStringList PdfPages(const QString& path) {
    QStringList pages =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ChannelListPrintTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the channel count, the language, the expected page count, the texts that must
    // appear on every page and the rows per page. The page count is a ceiling division, so 33
    // channels at 32 rows give (33+31)/32 = 2 pages.
    void pagesRepeatTheHeadingAndHoldEveryChannelInOrder_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<int>("rows");
        const QStringList english{"CH",          "RX Frequency",    "TX Frequency",           "Name",
                                  "Opt. Signal", "File: radio.dat", "Date: 2026-01-02 03:04", "Band: Band 1"};
        const QStringList chinese{"信道",     "接收频率",  "发射频率",         "信道名称",
                                  "可选信令", "radio.dat", "2026-01-02 03:04", "频段: Band 1"};
        QTest::newRow("5 channels") << 5 << kLangEnglish << 1 << english << kA4Rows;
        QTest::newRow("one full page") << kA4Rows << kLangEnglish << 1 << english << kA4Rows;
        QTest::newRow("one row more") << kA4Rows + 1 << kLangEnglish << 2 << english << kA4Rows;
        // 200 channels at 32 rows per page: (200+31)/32 = 7 pages, the last holding channels
        // 193..200.
        QTest::newRow("200 channels")
            << 200 << kLangEnglish << (200 + kA4Rows - 1) / kA4Rows << english << kA4Rows;
        // Chinese texts take taller lines, so fewer rows fill a page.
        QTest::newRow("200 channels, Chinese")
            << 200 << kLangChinese << (200 + kA4RowsChinese - 1) / kA4RowsChinese << chinese
            << kA4RowsChinese;
    }
    void pagesRepeatTheHeadingAndHoldEveryChannelInOrder() {
        QFETCH(int, channels);
        QFETCH(int, lang);
        QFETCH(int, pages);
        QFETCH(QStringList, headings);
        QFETCH(int, rows);
        AppFolder app;
        const LanguageTexts texts(app.str(), lang);
        const RadioData data = Channels(channels);
        // The file name and the fixed moment fill the heading's File and Date texts that the data
        // rows check for. The PDF comes back as bytes, and the magic check catches an empty or
        // broken result before any tool reads it.
        const QByteArray pdf = ChannelListPdf(data, {"radio.dat", kDate}, texts);
        QVERIFY(pdf.startsWith("%PDF"));
        const QString path = app.file(QStringLiteral("list.pdf"));
        QVERIFY(WriteFile(path, pdf));

        // A failed pdftotext run gives an empty list, so the page-count comparison below fails
        // instead of an index going out of range.
        const QStringList text = PdfPages(path);
        QCOMPARE(text.size(), pages);
        for (int p = 0; p < pages; ++p) {
            for (const QString& h : headings)
                QVERIFY2(text[p].contains(h), qPrintable(h + " on page " + QString::number(p + 1)));
            // Each page holds its share of the rows, in number order.
            const int first = p * rows + 1;
            // The last page may be short. For 33 channels, page 2 runs from 33 to min(33, 64) =
            // 33.
            const int last = std::min(channels, first + rows - 1);
            // Each search starts where the previous row matched, so rows found out of number order
            // fail the check.
            qsizetype at = 0;
            for (int n = first; n <= last; ++n) {
                // The row holds the number, then the receive and transmit frequencies (the same
                // value for these records), then the name, split only by layout whitespace. For
                // channel 3 it reads 3, 430.07500, 430.07500, N003.
                const QRegularExpression row(
                    QStringLiteral("\\b%1\\s+%2\\s+%2\\s+%3\\b").arg(n).arg(Freq(n), Name(n)));
                const auto m = row.match(text[p], at);
                QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("channel %1 on page %2").arg(n).arg(p + 1)));
                at = m.capturedEnd();
            }
            // The next channel belongs to the next page, so its name must not leak onto this one.
            // On the final page that name does not exist, so the check always holds there.
            QVERIFY(!text[p].contains(Name(last + 1)));
        }

        // Chinese texts are drawn with an embedded CJK font.
        if (lang == kLangChinese) {
            const QString fonts = Run(QStringLiteral("pdffonts"), {path});
            // Without the s option, '.' does not cross a newline. The font name with CJK and the
            // "yes" must therefore sit on the same pdffonts line, which marks that very font as
            // embedded.
            const QRegularExpression embeddedCjk(QStringLiteral("CJK\\S*\\s.*\\byes\\b"));
            QVERIFY2(embeddedCjk.match(fonts).hasMatch(), qPrintable(fonts));
        }
    }

    // The cells print with the grid's own texts, special slots included.
    void cellsPrintAsTheGridShowsThem() {
        AppFolder app;
        const LanguageTexts texts(app.str(), kLangEnglish);
        RadioData data = Channels(2);
        // Channel 7 gets a minus shift, a transmit frequency, mixed receive and transmit tone
        // types, a power level, no scan, and a DTMF optional signal. These fill the cells that are
        // empty for plain records.
        FreData c = NewChannelRecord(7, "438.125");
        c.Name = "RPT7";
        c.ShiftDir = ShiftDir::Minus;
        c.TxFreq = "000760000";
        c.RxToneType = 2;
        c.RxDCS = 19 + 512;
        c.TxToneType = 1;
        c.TxCTCSS = 12;
        c.TxPower = 1;
        c.ScanAdd = 0;
        c.OptSignal = OptSignal::DTMF;
        c.DTMFCode = 2;
        AddChannel(data.channels, c);
        // A VFO slot is added to check how the special slots are labelled and printed.
        AddChannel(data.channels, NewChannelRecord(kChannelVFO1, "145.5"));
        const QString path = app.file(QStringLiteral("cells.pdf"));
        QVERIFY(WriteFile(path, ChannelListPdf(data, {"radio.dat", kDate}, texts)));
        // A missing page gives an empty string, so every match below fails instead of crashing.
        const QString page = PdfPages(path).value(0);

        // The offset follows the transmit frequency, the tone mode the power.
        ChannelGridModel grid(data, texts);
        // These are cells the print adds that the grid has no column for. For channel 7, the
        // offset "-7.60000" follows the TX frequency and "Cross" follows the power. The VFO slot
        // has neither, so its entries are empty.
        const std::map<int, std::pair<QString, QString>> added{{7, {"-7.60000", "Cross"}},
                                                               {kChannelVFO1, {}}};
        for (const int n : {7, kChannelVFO1}) {
            // The expected row is built as regex pieces: the row label, each grid cell escaped,
            // plus the added cells in place.
            QStringList cells{ChannelGridModel::RowLabel(n)};
            for (int col = 0; col < kChannelGridColumns; ++col) {
                // The step column is left out because the printed list does not carry it.
                if (col != kColStep) cells << QRegularExpression::escape(grid.CellText(n, col));
                if (col == kColTxFreq) cells << QRegularExpression::escape(added.at(n).first);
                // An empty entry joins as two adjacent \s+ pieces, which still match one run of
                // spaces.
                if (col == kColPower) cells << added.at(n).second;
            }
            // Cells are split by any whitespace, because pdftotext's layout spacing depends on
            // column widths.
            const QRegularExpression row(cells.join(QStringLiteral("\\s+")));
            QVERIFY2(row.match(page).hasMatch(), qPrintable(cells.join(' ') + " in\n" + page));
        }
        // The optional signal column shows the DTMF type together with its code.
        QVERIFY(page.contains(QStringLiteral("DTMF M3")));
    }

    void exportPdfAsksForTheFileAndReplacesOnlyWhenAllowed() {
        MainEnv env;
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/list.pdf");
        // The fake file dialog answers with this path. Each call is recorded, so the save flag,
        // preset name and filter can be checked below.
        env.files.answers = {path.toStdString()};
        env.main->Action(QStringLiteral("mnuFileExportPdf"))->trigger();
        QCOMPARE(env.files.calls.size(), 1u);
        QVERIFY(env.files.calls[0].save);
        // The workspace has no file yet, so the preset comes from the default data name new.dat
        // with its extension swapped.
        QCOMPARE(env.files.calls[0].preset, std::string("new.pdf"));
        QCOMPARE(env.files.calls[0].filter, std::string("PDF File (*.pdf)|*.pdf"));
        QVERIFY(ReadFile(path).startsWith("%PDF"));
        QVERIFY(PdfPages(path).value(0).contains(QStringLiteral("File: new.dat")));
        // Writing to a new file asks no question.
        QVERIFY(env.prompter.shown.empty());

        // An existing file is replaced only after the question, answered OK.
        for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
            QVERIFY(WriteFile(path, "precious"));
            env.files.answers = {path.toStdString()};
            env.prompter.shown.clear();
            env.prompter.answers = {answer};
            env.main->RunCommand(QStringLiteral("mnuFileExportPdf"));
            QCOMPARE(env.prompter.texts(),
                     std::vector<std::string>{"\"list.pdf\"file will be Overwrite,Continue?"});
            // After Cancel the old bytes remain and do not start with "%PDF"; after OK they do.
            QCOMPARE(ReadFile(path).startsWith("%PDF"), answer == Answer::Ok);
        }

        // A file that cannot be written is reported.
        env.prompter.shown.clear();
        // The folder does not exist, so opening the file for writing fails.
        env.files.answers = {(dir.path() + QStringLiteral("/no/such/folder/list.pdf")).toStdString()};
        env.main->RunCommand(QStringLiteral("mnuFileExportPdf"));
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{"file error."});
        // Exporting never marks the data as modified, not even on failure.
        QVERIFY(!env.main->workspace().IsModified());
    }

    void printShowsThePreviewOfEveryPage() {
        MainEnv env(kLangChinese);
        // With Chinese texts the menu entries carry translated captions and keep their
        // accelerators.
        QCOMPARE(env.main->Action(QStringLiteral("mnuFilePrint"))->text(), QStringLiteral("打印(&P)..."));
        QCOMPARE(env.main->Action(QStringLiteral("mnuFileExportPdf"))->text(),
                 QStringLiteral("导出 PDF(&D)..."));
        // Without a printer the paper is that of the locale.
        qputenv("LC_ALL", "zh_CN.UTF-8");
        // 65 channels fill three pages whether a page holds 32 or 26 rows.
        env.workspace.data = Channels(2 * kA4Rows + 1);
        bool seen = false;
        int pages = 0;
        // A zero-delay timer runs inside the modal preview's own event loop. It inspects the
        // dialog and rejects it, which returns control from RunCommand. If no preview is open,
        // seen stays false and the test fails below.
        QTimer::singleShot(0, this, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview) return;
            seen = true;
            QCOMPARE(preview->windowTitle(), QStringLiteral("打印预览 - new.dat"));
            if (auto* view = preview->findChild<QPrintPreviewWidget*>()) pages = view->pageCount();
            preview->reject();
        });
        env.main->RunCommand(QStringLiteral("mnuFilePrint"));
        // LC_ALL is cleared so later tests see the normal locale.
        qunsetenv("LC_ALL");
        QVERIFY(seen);
        QCOMPARE(pages, 3);
    }

    void pdfNameFollowsTheDataFile() {
        // PdfNameFor swaps the .dat extension for .pdf, or appends .pdf when the file name has
        // none. A dot in a folder name does not count as an extension.
        QCOMPARE(PdfNameFor("/a/radio.dat"), std::string("/a/radio.pdf"));
        QCOMPARE(PdfNameFor("new.dat"), std::string("new.pdf"));
        QCOMPARE(PdfNameFor("/a.b/plain"), std::string("/a.b/plain.pdf"));
    }

    // The rows fill the page: as many as the paper's height takes, every page
    // but the last full, on the paper asked for.
    void rowsPerPageFollowThePaper_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("rows");
        // pdfinfo reports landscape sizes in points, width first.
        QTest::newRow("A4") << static_cast<int>(ListPaper::A4) << "842 x 595 pts (A4)" << kA4Rows;
        QTest::newRow("Letter") << static_cast<int>(ListPaper::Letter) << "792 x 612 pts (letter)"
                                << kLetterRows;
    }
    void rowsPerPageFollowThePaper() {
        QFETCH(int, paper);
        QFETCH(QString, pageSize);
        QFETCH(int, rows);
        AppFolder app;
        const LanguageTexts texts(app.str(), kLangEnglish);
        const QString path = app.file(QStringLiteral("paper.pdf"));
        QVERIFY(WriteFile(
            path, ChannelListPdf(Channels(200), {"radio.dat", kDate}, texts, static_cast<ListPaper>(paper))));
        QVERIFY2(Run(QStringLiteral("pdfinfo"), {path}).contains(pageSize), qPrintable(pageSize));
        const QStringList pages = PdfPages(path);
        // 200 channels give 7 pages at 32 rows (A4) and 7 pages at 33 rows (Letter): (200+32)/33 =
        // 7.
        QCOMPARE(pages.size(), (200 + rows - 1) / rows);
        int next = 1;
        for (int p = 0; p < pages.size(); ++p) {
            // Letter's last page runs from 199 to min(200, 231) = 200.
            const int last = std::min(200, next + rows - 1);
            QVERIFY2(pages[p].contains(Name(next)) && pages[p].contains(Name(last)),
                     qPrintable(QStringLiteral("page %1: %2 to %3").arg(p + 1).arg(Name(next), Name(last))));
            // Only a full page has a following channel to check. On the last page, last + 1 would
            // be past 200.
            if (last < 200) QVERIFY(!pages[p].contains(Name(last + 1)));
            next = last + 1;
        }
    }

    void paperFollowsTheLocaleAndItsName() {
        // en_US and fr_CA map to Letter. Other locales map to A4, as do "C" and an empty name.
        QCOMPARE(PaperForLocale("en_US.UTF-8"), ListPaper::Letter);
        QCOMPARE(PaperForLocale("fr_CA"), ListPaper::Letter);
        QCOMPARE(PaperForLocale("en_GB.UTF-8"), ListPaper::A4);
        QCOMPARE(PaperForLocale("zh_CN.UTF-8"), ListPaper::A4);
        QCOMPARE(PaperForLocale("C"), ListPaper::A4);
        QCOMPARE(PaperForLocale(""), ListPaper::A4);
        // Names match without regard to case, and an unknown paper name gives no value.
        QCOMPARE(PaperFromName("Letter"), std::optional<ListPaper>(ListPaper::Letter));
        QCOMPARE(PaperFromName("a4"), std::optional<ListPaper>(ListPaper::A4));
        QCOMPARE(PaperFromName("a5"), std::optional<ListPaper>());
    }
};

QTEST_MAIN(ChannelListPrintTest)
#include "ChannelListPrintTest.moc"
