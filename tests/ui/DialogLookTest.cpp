// SPDX-License-Identifier: GPL-3.0-or-later
// Every window read as one program: each control carries a name of its own
// for a screen reader (the label beside it), the fields of a label column
// start at one left edge, no caption is cut off, and the grids share one row
// height. A table over the windows, in both languages.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <map>
#include <memory>

#include "MainWindowTestEnv.h"
#include "SampleRadioData.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileRecords.h"
#include "datafile/Workspace.h"
#include "dealer/DealerInfo.h"
#include "dealer/EmbeddedInfo.h"
#include "exchange/DataDiff.h"
#include "radio/RadioData.h"
#include "text/Language.h"
#include "ui/app/FrmAbout.h"
#include "ui/app/FrmChannelPlans.h"
#include "ui/app/FrmHelp.h"
#include "ui/app/FrmImportChannels.h"
#include "ui/app/FrmLanguage.h"
#include "ui/app/FrmLicence.h"
#include "ui/app/FrmModel.h"
#include "ui/common/AccessibleNames.h"
#include "ui/dealer/FrmMain.h"
#include "ui/editors/FrmBatchEdit.h"
#include "ui/editors/FrmCHEdit.h"
#include "ui/editors/FrmKey.h"
#include "ui/editors/FrmOption.h"
#include "ui/editors/FrmSortChannels.h"
#include "ui/link/FrmComSet.h"
#include "ui/link/FrmCompare.h"
#include "ui/link/FrmEMG.h"
#include "ui/link/FrmFleetWrite.h"
#include "ui/link/FrmPassWord.h"
#include "ui/production/Frm_AutoTest.h"
#include "ui/signalling/DtmfCallBuilder.h"
#include "ui/signalling/Frm2Tone.h"
#include "ui/signalling/Frm5Tone.h"
#include "ui/signalling/FrmCommuBook.h"
#include "ui/signalling/FrmDTMF.h"

using namespace zephil;
using zephil::test::AppFolder;

namespace {

// Everything one window needs to open in one language: its folder, texts, workspace, scripted
// prompter and file chooser, sample radio data, a book file name and a port number. Each
// data-driven test builds a fresh Env per row, while gridsShareTheRowHeight shares one Env across
// all windows.
struct Env {
    // Members are initialised in declaration order, and app is declared before texts and
    // workspace, so app.str() is ready when both constructors read it.
    explicit Env(int lang) : texts(app.str(), lang), workspace(app.str()) {}
    // Bundles the prompter and texts into a UserIo for the windows that take both together, and
    // builds it anew on each call.
    UserIo io() { return {prompter, texts}; }

    AppFolder app;
    LanguageTexts texts;
    Workspace workspace;
    test::ScriptedPrompter prompter;
    test::ScriptedFileChooser files;
    RadioData data = test::SampleRadioData();
    // bookFile stays empty and comPort stays 0, and FrmCommuBook and FrmComSet receive exactly
    // these values.
    std::string bookFile;
    int comPort = 0;
};

using Make = std::function<std::unique_ptr<QWidget>(Env&)>;

// The table behind every row of the data-driven tests: a window name mapped to a factory that
// builds that window from an Env. It is built once, on the first call. std::map keeps the names in
// QString order, which compares UTF-16 code units, so "frmAbout" sorts after all the names that
// begin with a capital letter.
const std::map<QString, Make>& Windows() {
    static const std::map<QString, Make> windows{
        {"FrmOption",
         [](Env& e) {
             return std::make_unique<FrmOption>(e.data.signalling.Option, e.data.channels, e.texts);
         }},
        {"FrmKey", [](Env& e) { return std::make_unique<FrmKey>(e.data.signalling.Option, e.texts); }},
        {"FrmDTMF",
         [](Env& e) { return std::make_unique<FrmDTMF>(e.data.signalling.DTMF, e.texts, e.prompter); }},
        {"FrmDTMFSpecial", [](Env& e) { return std::make_unique<FrmDTMFSpecial>(e.texts, "*", "123"); }},
        {"Frm2Tone", [](Env& e) { return std::make_unique<Frm2Tone>(e.data, e.texts); }},
        {"Frm5Tone", [](Env& e) { return std::make_unique<Frm5Tone>(e.data, e.io()); }},
        {"FrmCommuBook",
         [](Env& e) {
             return std::make_unique<FrmCommuBook>(e.data.book, e.texts, e.prompter, e.files, e.bookFile);
         }},
        {"FrmCHEdit",
         [](Env& e) {
             // Opens the editor on channel 1, with the setup that ChannelEditorSetupFor gives for
             // the sample data.
             return std::make_unique<FrmCHEdit>(e.data, 1, e.io(), ChannelEditorSetupFor(e.data, true));
         }},
        {"FrmBatchEdit",
         [](Env& e) {
             // Gives the batch editor a selection of two channels, 1 and 2.
             return std::make_unique<FrmBatchEdit>(e.data, std::vector<int>{1, 2}, e.io(),
                                                   ChannelEditorSetupFor(e.data, true));
         }},
        {"FrmComSet",
         [](Env& e) {
             // The settings path is mysetup.ini inside the test's own app folder, so no file
             // outside that folder is touched.
             return std::make_unique<FrmComSet>(e.texts, e.comPort,
                                                e.app.file(QStringLiteral("mysetup.ini")));
         }},
        {"FrmEMG", [](Env& e) { return std::make_unique<FrmEMG>(e.texts, EmbeddedInfo{}); }},
        {"FrmPassWord", [](Env& e) { return std::make_unique<FrmPassWord>(e.texts, "1234"); }},
        {"FrmLanguage",
         [](Env& e) { return std::make_unique<FrmLanguage>(e.texts, std::function<void()>{}); }},
        {"frmAbout", [](Env& e) { return std::make_unique<frmAbout>(e.texts); }},
        {"FrmHelp", [](Env& e) { return std::make_unique<FrmHelp>(e.texts, QStringList{}); }},
        {"Frm_AutoTest", [](Env& e) { return std::make_unique<Frm_AutoTest>(e.data, e.io(), e.files); }},
        {"FrmImportChannels",
         [](Env& e) {
             // The text has a header line and three channel lines, the second of them with
             // frequency 999.000000; each line ends in CR LF.
             return std::make_unique<FrmImportChannels>(
                 "Location,Name,Frequency,Duplex,Offset\r\n1,CALL,145.500000,,0\r\n2,BAD,999.000000,,0\r\n"
                 "3,RPT,433.500000,-,1.6\r\n",
                 e.data, e.texts);
         }},
        {"FrmSortChannels", [](Env& e) { return std::make_unique<FrmSortChannels>(true, e.texts); }},
        {"FrmChannelPlans",
         [](Env& e) { return std::make_unique<FrmChannelPlans>(ParseBandLimits(BandTextOf(0)), e.io()); }},
        {"FrmLicence",
         [](Env& e) {
             return std::make_unique<FrmLicence>(e.app.file(QStringLiteral("mysetup.ini")).toStdString(),
                                                 e.io(), e.files);
         }},
        {"FrmCompare",
         [](Env& e) {
             // One Changed and one Added difference, the Added one with an empty old value, so the
             // window shows both kinds of row.
             const std::vector<DataDifference> differences{
                 {DataDifference::Kind::Changed, "channel 1 RxFreq", "145.50000", "145.52500"},
                 {DataDifference::Kind::Added, "channel 7", "", "446.00625"}};
             return std::make_unique<FrmCompare>(differences, e.texts);
         }},
        {"FrmFleetWrite",
         [](Env& e) {
             return std::make_unique<FrmFleetWrite>(e.data, e.app.str(), e.texts, e.prompter,
                                                    e.app.file(QStringLiteral("mysetup.ini")), "");
         }},
        {"FrmModel",
         [](Env& e) { return std::make_unique<FrmModel>(e.workspace, e.io(), std::function<void()>{}); }},
        {"ANV_ZEPHIL_SetO",
         [](Env& e) {
             // ports always yields an empty list and initialInfo always yields the same fixed
             // value, so both come out the same on every run.
             FrmMain::Options o;
             o.appFolder = e.app.path();
             o.langIndex = e.texts.LangIndex();
             o.prompter = &e.prompter;
             o.ports = [] { return std::vector<ComPortEntry>{}; };
             o.initialInfo = [] { return InitDealerInfo({2026, 12, 12}); };
             return std::make_unique<FrmMain>(o);
         }},
    };
    return windows;
}

// Shown with its window, or on a tab page that is not the current one.
bool Shown(const QWidget* control, const QWidget* window) {
    // Walks up from the control itself to the window. Any hidden widget on the way means not
    // shown, unless its parent is a QStackedWidget, which hides its non-current pages. For
    // example, a field on page 2 of a stack that is showing page 1 still counts as shown, but a
    // field inside a hidden group box does not. If the walk reaches null without meeting the
    // window, the result is true.
    for (const QWidget* w = control; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget())) return false;
    return true;
}

// Keeps the controls that IsNamedControl accepts, that can take focus and that Shown passes.
// Widgets with Qt::NoFocus, such as plain labels, are left out.
QList<QWidget*> Controls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (IsNamedControl(w) && w->focusPolicy() != Qt::NoFocus && Shown(w, window)) controls << w;
    return controls;
}

// What a screen reader says the control is: its name, else the label it is
// labelled by (Qt on Linux names a list by its entry and relates the label).
QString AccessibleName(QWidget* w) {
    // An explicitly set accessible name always wins over any label.
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a) return {};
    // Otherwise the first Labelled relation whose trimmed name is not empty is used.
    for (const auto& [label, relation] : a->relations(QAccessible::Labelled))
        if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
            return label->text(QAccessible::Name).trimmed();
    // An unlabelled combo box returns empty, so it is reported as unnamed instead of being named
    // by its entry.
    if (qobject_cast<QComboBox*>(w)) return {};
    // Any other control falls back to its own accessible text, such as a button's caption.
    return a->text(QAccessible::Name).trimmed();
}

// A caption as drawn: a single '&' marks the access key and takes no room.
QString Caption(QString text) {
    // "&&" is first parked as \x01 so that removing the single '&' does not eat it, then restored.
    // For example, "Save && &Quit" becomes "Save \x01 &Quit", then "Save \x01 Quit", then "Save &
    // Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Builds the window, shows it and waits for it to be exposed. It returns null if that wait fails,
// and every caller then stops the row with QVERIFY.
std::unique_ptr<QWidget> Open(Env& env, const QString& name) {
    std::unique_ptr<QWidget> w = Windows().at(name)(env);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
    return w;
}

// Captions narrower or lower than their text in the control's font, each
// page of each tab in turn (a page is laid out only once it is shown).
QStringList CutCaptions(QWidget* window) {
    QStringList cut;
    // Records a control only when needed exceeds room. The contains check matters because
    // checkShown runs again for every stack page, and a control visible on every page would
    // otherwise be listed once per page.
    const auto check = [&](const QWidget* c, const QString& text, int room, int needed) {
        const QString line =
            QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(c->objectName(), text).arg(needed).arg(room);
        if (needed > room && !cut.contains(line)) cut << line;
    };
    const auto checkShown = [&] {
        for (QWidget* c : window->findChildren<QWidget*>()) {
            // Invisible or zero-width widgets are skipped, because their size says nothing yet.
            if (!c->isVisible() || c->width() <= 0) continue;
            const QFontMetrics fm = c->fontMetrics();
            if (auto* label = qobject_cast<QLabel*>(c)) {
                const QString text = Caption(label->text());
                // Word-wrapped, rich-text and multi-line labels are skipped, because a one-line
                // width check does not fit them.
                if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) || text.contains('\n'))
                    continue;
                // Checks width and height separately. For example, a label with a 60 px contents
                // rect and text 72 px wide gives the line "name "text" needs 72 px, has 60".
                check(c, text, label->contentsRect().width(), fm.horizontalAdvance(text));
                check(c, text, label->contentsRect().height(), fm.height());
            } else if (auto* box = qobject_cast<QCheckBox*>(c); box && !box->text().isEmpty()) {
                // Check boxes and radio buttons are compared with their size hint, which includes
                // the indicator as well as the text.
                check(c, Caption(box->text()), box->width(), box->sizeHint().width());
            } else if (auto* radio = qobject_cast<QRadioButton*>(c); radio && !radio->text().isEmpty()) {
                check(c, Caption(radio->text()), radio->width(), radio->sizeHint().width());
            } else if (auto* button = qobject_cast<QPushButton*>(c); button && !button->text().isEmpty()) {
                const QString text = Caption(button->text());
                // A button needs its text advance plus 6. For example, a 50 px button with text 46
                // px wide fails, because 52 > 50.
                check(c, text, button->width(), fm.horizontalAdvance(text) + 6);
            } else if (auto* frame = qobject_cast<QGroupBox*>(c); frame && !frame->title().isEmpty()) {
                const QString text = Caption(frame->title());
                // A group box title needs its advance plus 8 within the box's full width.
                check(c, text, frame->width(), fm.horizontalAdvance(text) + 8);
            }
        }
    };
    checkShown();
    // findChildren is recursive, so every stack in the window is turned page by page.
    // processEvents lets each newly current page be laid out before it is measured. Each stack is
    // left on its last page.
    for (QStackedWidget* pages : window->findChildren<QStackedWidget*>())
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            checkShown();
        }
    return cut;
}

// Adds one row per window per language, named like "FrmKey en" or "FrmKey zh". Three tests use
// these rows.
void AddRows() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("lang");
    for (const auto& [name, make] : Windows())
        for (const int lang : {kLangEnglish, kLangChinese})
            QTest::newRow(qPrintable(name + (lang == kLangEnglish ? " en" : " zh"))) << name << lang;
}

}  // namespace

class DialogLookTest : public QObject {
    Q_OBJECT
private slots:
    // Installed once on qApp, before any row builds a window.
    void initTestCase() { InstallControlNaming(*qApp); }

    void controlsHaveNamesOfTheirOwn_data() { AddRows(); }
    // Unnamed controls are listed as objectName(className). Names shared by more than one control
    // are listed with the object names that share them. For example, two fields both named "Name:"
    // give "Name:: a,b".
    void controlsHaveNamesOfTheirOwn() {
        QFETCH(QString, window);
        QFETCH(int, lang);
        Env env(lang);
        const std::unique_ptr<QWidget> w = Open(env, window);
        QVERIFY(w);
        std::map<QString, QStringList> byName;
        QStringList unnamed;
        for (QWidget* c : Controls(w.get())) {
            const QString name = AccessibleName(c);
            if (name.isEmpty())
                unnamed << c->objectName() + QLatin1Char('(') + c->metaObject()->className() +
                               QLatin1Char(')');
            else
                byName[name] << c->objectName();
        }
        QStringList twice;
        for (const auto& [name, controls] : byName)
            if (controls.size() > 1) twice << name + QStringLiteral(": ") + controls.join(QLatin1Char(','));
        // QVERIFY2 returns from the test when it fails, so a window with both faults reports only
        // its unnamed controls.
        QVERIFY2(unnamed.isEmpty(),
                 qPrintable(QStringLiteral("without a name: ") + unnamed.join(QLatin1Char(' '))));
        QVERIFY2(twice.isEmpty(),
                 qPrintable(QStringLiteral("one name for several: ") + twice.join(QStringLiteral("; "))));
    }

    // The fields of labels that stand one above the other start at one left edge.
    void labelColumnsShareTheirFieldsLeftEdge_data() { AddRows(); }
    void labelColumnsShareTheirFieldsLeftEdge() {
        QFETCH(QString, window);
        QFETCH(int, lang);
        Env env(lang);
        const std::unique_ptr<QWidget> w = Open(env, window);
        QVERIFY(w);
        // A label column: the labels of one frame, or of frames stacked one
        // above the other in one column of the window.
        struct Row {
            // The label's rectangle in window coordinates.
            QRect label;
            QWidget* field;
            // The field's left x in window coordinates.
            int left;
            // The group box's parent and the group box's left x together place the frame within a
            // column of the window.
            const QWidget* frameParent;
            int frameLeft;
        };
        std::vector<Row> rows;
        for (QLabel* label : w->findChildren<QLabel*>()) {
            QWidget* field = label->buddy();
            if (!field || !label->isVisibleTo(w.get()) || !field->isVisibleTo(w.get())) continue;
            const QGroupBox* frame = nullptr;
            // Finds the nearest QGroupBox above the label. A label outside any frame, or whose
            // field lies outside that frame, is dropped.
            for (QWidget* p = label->parentWidget(); p && !frame; p = p->parentWidget())
                frame = qobject_cast<const QGroupBox*>(p);
            if (!frame || !frame->isAncestorOf(field)) continue;
            const QRect l(label->mapTo(w.get(), QPoint(0, 0)), label->size());
            const int left = field->mapTo(w.get(), QPoint(0, 0)).x();
            // Only fields that start to the right of their label's left edge are kept, so a field
            // placed under its label is left out.
            if (left > l.left())
                rows.push_back(
                    {l, field, left, frame->parentWidget(), frame->mapTo(w.get(), QPoint(0, 0)).x()});
        }
        QStringList apart;
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = i + 1; j < rows.size(); ++j) {
                const Row& a = rows[i];
                const Row& b = rows[j];
                // Two rows are in one column when their frames share a parent and a left x, and
                // their labels overlap horizontally.
                const bool sameColumn = a.frameParent == b.frameParent && a.frameLeft == b.frameLeft &&
                                        a.label.right() >= b.label.left() &&
                                        b.label.right() >= a.label.left();
                // A 1 px difference is allowed. For example, fields at 120 and 121 pass, but
                // fields at 120 and 124 give "a at 120, b at 124".
                if (sameColumn && std::abs(a.left - b.left) > 1)
                    apart << QStringLiteral("%1 at %2, %3 at %4")
                                 .arg(a.field->objectName())
                                 .arg(a.left)
                                 .arg(b.field->objectName())
                                 .arg(b.left);
            }
        QVERIFY2(apart.isEmpty(), qPrintable(apart.join(QStringLiteral("; "))));
    }

    // No caption is cut off: each label, check box, radio button, button and
    // frame title is at least as wide as its text in the window's font, and a
    // one-line label as tall as a line.
    void textsFitTheirControls_data() { AddRows(); }
    void textsFitTheirControls() {
        QFETCH(QString, window);
        QFETCH(int, lang);
        Env env(lang);
        const std::unique_ptr<QWidget> w = Open(env, window);
        QVERIFY(w);
        // CutCaptions also checks every page of every stack, not just the pages shown at first.
        const QStringList cut = CutCaptions(w.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // The main window too, its status bar and panes included.
    void mainWindowTextsFit_data() {
        // Only languages vary here, since test::MainEnv builds the main window itself.
        QTest::addColumn<int>("lang");
        QTest::newRow("en") << int(kLangEnglish);
        QTest::newRow("zh") << int(kLangChinese);
    }
    void mainWindowTextsFit() {
        QFETCH(int, lang);
        test::MainEnv env(lang);
        // Sizing before show means the captions are measured at one fixed size on every run.
        env.main->resize(900, 600);
        env.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(env.main.get()));
        const QStringList cut = CutCaptions(env.main.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // Every grid has the channel grid's row height.
    void gridsShareTheRowHeight() {
        test::MainEnv main;
        // The channel grid's default row height is the reference for every other grid.
        const int height = main.main->gridView()->verticalHeader()->defaultSectionSize();
        // This keeps a zero or too-small reference from letting the comparisons pass trivially.
        QVERIFY(height > main.main->gridView()->fontMetrics().height());
        // One English Env serves all windows. They are built but never shown, since the default
        // section size is read directly.
        Env env(kLangEnglish);
        for (const auto& [name, make] : Windows()) {
            // Each window is destroyed at the end of its iteration, before the next one is built.
            const std::unique_ptr<QWidget> w = make(env);
            for (QTableView* grid : w->findChildren<QTableView*>())
                QVERIFY2(grid->verticalHeader()->defaultSectionSize() == height,
                         qPrintable(QStringLiteral("%1 %2: %3 against %4")
                                        .arg(name, grid->objectName())
                                        .arg(grid->verticalHeader()->defaultSectionSize())
                                        .arg(height)));
        }
    }
};

// Creates the application and runs each private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DialogLookTest)
#include "DialogLookTest.moc"
