// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: title, tree, menus and tool bar, command hooks, splitter
// and width limits, view toggles, placement and the language change.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <stdexcept>

#include "MainWindowTestEnv.h"
#include "image/Identity.h"
#include "ui/common/AccessibleNames.h"

using namespace zephil;
using zephil::test::MainEnv;

// Qt Test suite that builds a main window through MainEnv and checks it by driving it the way a
// user would: tree clicks and keys, menu and tool-bar triggers, splitter drags, resizes, view
// toggles and reopening the window. Before every test function, init points the settings store at
// the suite's temporary directory, so each test works against that directory. Lengths stored in
// twips convert at 15 per pixel throughout: 3000 twips is 200 px and 30 twips is 2 px. The
// metatype declaration lets WindowPlacement serve as a column in the data-driven placement test.
Q_DECLARE_METATYPE(zephil::WindowPlacement)

namespace {

// The grid's last column (optional signalling).
constexpr int kLastColumn = 9;

// Band description expected in the title for the workspace's initial band selection; the title
// test compares against it literally.
const char kBand0[] = "UHF{Rx(430 - 440 MHz) Tx(430 - 440 MHz)} VHF{Rx(144 - 148 MHz) Tx(144 - 148 MHz)}";

// Searches only top-level item 0 and its direct children, matching the key held in column 0's
// UserRole. Returns nullptr when the tree has no root or no such key; grandchildren are never
// searched.
QTreeWidgetItem* Node(frmMain& main, const QString& key) {
    QTreeWidgetItem* root = main.tvTreeView()->topLevelItem(0);
    if (!root) return nullptr;
    if (root->data(0, Qt::UserRole).toString() == key) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toString() == key) return root->child(i);
    return nullptr;
}

// A drag of the splitter handle with the left button to x of the splitter.
void DragHandle(QSplitter* splitter, int toX) {
    // Index 1 is the handle between the first two widgets, the tree and the grid pane.
    QSplitterHandle* handle = splitter->handle(1);
    // Grabbed at its left edge, so the handle lands where the mouse is let go.
    const QPoint from(0, handle->height() / 2);
    const QPoint fromGlobal = handle->mapToGlobal(from);
    // toX is in splitter coordinates, so it goes through global coordinates into the handle's own
    // coordinates, which the mouse events need.
    const QPoint toGlobal = splitter->mapToGlobal(QPoint(toX, from.y()));
    const QPoint to = handle->mapFromGlobal(toGlobal);
    // Press, move and release go out through sendEvent, so the splitter handles each one before
    // this function returns. The move keeps LeftButton in its button state so that it counts as a
    // drag.
    QMouseEvent press(QEvent::MouseButtonPress, from, fromGlobal, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, to, toGlobal, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, toGlobal, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

// Defaults to 1000x700. It waits until the window is exposed, so later size checks see the real
// layout.
void Show(frmMain& main, QSize size = QSize(1000, 700)) {
    main.resize(size);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;

private slots:
    // Qt Test runs this before each test function, so every MainEnv reads and writes settings in
    // the temporary directory.
    void init() {
        QVERIFY(settingsDir_.isValid());
        test::RedirectSettingsStore(settingsDir_.path());
    }

    // The title is model, then band text in brackets, then file name. It changes only after
    // ShowListByData runs for band set 2.
    void titleTellsModelBandAndFile() {
        MainEnv env;
        QCOMPARE(env.main->windowTitle(),
                 QStringLiteral("ANV_ZEPHIL[ANV_ZEPHIL:") + kBand0 + QStringLiteral("][File:new.dat]"));
        SelectBandSet(env.workspace.data.identity, 2);
        env.main->ShowListByData();
        QCOMPARE(env.main->windowTitle(), QStringLiteral("ANV_ZEPHIL[ANV_ZEPHIL:") +
                                              QString::fromStdString(BandTextOf(2)) +
                                              QStringLiteral("][File:new.dat]"));
    }

    // A single root keyed N0 holds the groups. The key order differs from numeric order: N16 comes
    // third.
    void treeHasTheSettingGroups() {
        MainEnv env;
        QTreeWidget* tree = env.main->tvTreeView();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("ANV_ZEPHIL"));
        QCOMPARE(root->data(0, Qt::UserRole).toString(), QStringLiteral("N0"));
        QVERIFY(root->isExpanded());
        const QStringList keys = {"N1", "N4", "N16", "N5", "N7", "N8", "N9"};
        const QStringList texts = {"CH",    "Optional Features", "Programmable Keys", "DTMF",
                                   "5Tone", "Contact List",      "Embedded Message"};
        QCOMPARE(root->childCount(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(root->child(i)->data(0, Qt::UserRole).toString(), keys[i]);
            QCOMPARE(root->child(i)->text(0), texts[i]);
            // The grid and the editors wired so far.
            QCOMPARE(bool(root->child(i)->flags() & Qt::ItemIsEnabled), keys[i] != "N9");
        }
    }

    // Root N0, the unwired N9 and the unknown N99 each do nothing. No prompt appears and the title
    // is unchanged.
    void treeNodesAct() {
        MainEnv env;
        frmMain& main = *env.main;
        Show(main);
        const QString before = main.windowTitle();
        main.NodeClick("N0");
        main.NodeClick("N9");  // not wired here (the link controller wires it)
        main.NodeClick("N99");
        QVERIFY(env.prompter.shown.empty());
        QCOMPARE(main.windowTitle(), before);

        // The grid is hidden first, so a real click on the N1 row is what shows it again.
        main.gridView()->hide();
        QTest::mouseClick(main.tvTreeView()->viewport(), Qt::LeftButton, {},
                          main.tvTreeView()->visualItemRect(Node(main, "N1")).center());
        QVERIFY(main.gridView()->isVisible());

        // A wired editor enables its node, menu entry and runs from both.
        int runs = 0;
        // Wiring a command enables its tree node and menu entry. The mouse click, the menu trigger
        // and Return on the current item each run it once, giving 3.
        main.SetCommand("MnuViewDTMF", [&] { ++runs; });
        QVERIFY(Node(main, "N5")->flags() & Qt::ItemIsEnabled);
        QVERIFY(main.Action("MnuViewDTMF")->isEnabled());
        QTest::mouseClick(main.tvTreeView()->viewport(), Qt::LeftButton, {},
                          main.tvTreeView()->visualItemRect(Node(main, "N5")).center());
        main.Action("MnuViewDTMF")->trigger();
        main.tvTreeView()->setCurrentItem(Node(main, "N5"));
        QTest::keyClick(main.tvTreeView(), Qt::Key_Return);
        QCOMPARE(runs, 3);
        // Unwired again: nothing runs.
        main.SetCommand("MnuViewDTMF", {});
        QVERIFY(!(Node(main, "N5")->flags() & Qt::ItemIsEnabled));
        main.NodeClick("N5");
        QCOMPARE(runs, 3);
    }

    // Checks object name, caption with accelerator, shortcut and enabled state for a fresh window.
    // The entries for radio communication and those without a command start disabled.
    void menusToolBarAndHooks() {
        MainEnv env;
        frmMain& main = *env.main;
        struct Entry {
            const char* name;
            const char* text;
            QKeySequence shortcut;
            bool enabled;
        };
        const Entry entries[] = {
            {"mnuFileNew", "&New", QKeySequence("Ctrl+N"), true},
            {"mnuFileOpen", "&Open...", QKeySequence("Ctrl+O"), true},
            {"mnuFileSave", "&Save", QKeySequence("Ctrl+S"), true},
            {"mnuFileSaveAs", "Save &As...", QKeySequence("Ctrl+Shift+S"), true},
            {"mnuFilePrint", "&Print...", QKeySequence("Ctrl+P"), true},
            {"mnuFileExportPdf", "Export P&DF...", {}, true},
            {"mnuFileExit", "E&xit", QKeySequence("Ctrl+Q"), true},
            {"MnuModelInfo", "Model &Information...", {}, true},
            {"mnuEditCH", "&Channel Edit...", {}, true},
            {"MnuViewSetMode", "&Optional Features...", {}, true},
            {"MnuViewDTMF", "&DTMF...", {}, true},
            {"MnuView2Tone", "&2Tone...", {}, false},  // hidden
            {"MnuView5Tone", "&5Tone...", {}, true},
            {"MnuViewKey", "Programmable &Keys...", {}, true},
            {"MnuCommBook", "Contact &List...", {}, true},
            {"MnuEMg", "&Embedded Message", {}, false},
            {"MnuSetCom", "Communication &Port...", {}, false},
            {"MnuSetLanguage", "&Language...", {}, true},
            {"MnuSetInit", "&Initialize", {}, true},
            {"mnuProRead", "&Read from Radio...", QKeySequence("Ctrl+R"), false},
            {"MnuProWrite", "&Write to Radio...", QKeySequence("Ctrl+W"), false},
            {"mnuProFleet", "Write to &Several Radios...", {}, false},
            {"mnuProCompare", "&Compare with Radio...", {}, false},
            {"mnuProTest", "&Test Connection...", {}, false},
            {"MnuHelpAbout", "&About...", {}, true},
            {"MnuHelpAutoTest", "&Production Export...", {}, false},  // hidden
        };
        for (const Entry& e : entries) {
            QAction* a = main.Action(e.name);
            QVERIFY2(a, e.name);
            QCOMPARE(a->text(), QString::fromUtf8(e.text));
            QCOMPARE(a->shortcut(), e.shortcut);
            QCOMPARE(a->isEnabled(), e.enabled);
        }
        QVERIFY(!main.Action("MnuView2Tone")->isVisible());  // Show2Tone 0
        QVERIFY(!main.Action("MnuHelpAutoTest")->isVisible());
        QVERIFY(main.Action("MnuViewToolBar")->isChecked());
        QVERIFY(main.Action("MnuViewStatusBar")->isChecked());

        // Tool bar: keys in order, tool tips without accelerators.
        QStringList keys;
        // Separators are recorded as "|" so that the grouping is part of the compared order.
        for (QAction* a : main.tbToolBar()->actions()) keys << (a->isSeparator() ? "|" : a->objectName());
        QCOMPARE(keys, QStringList({"TNewFile", "TOpenFile", "TSaveFile", "|", "TCommRead", "TCommPort",
                                    "TCommWrite", "|", "TAbout"}));
        QCOMPARE(main.Action("TNewFile")->toolTip(), QStringLiteral("New"));
        QCOMPARE(main.Action("TOpenFile")->toolTip(), QStringLiteral("Open..."));
        QCOMPARE(main.Action("TCommRead")->toolTip(), QStringLiteral("Read from Radio..."));
        // The port button is the one tool-bar entry with an empty tool tip.
        QCOMPARE(main.Action("TCommPort")->toolTip(), QString());
        QCOMPARE(main.Action("TAbout")->toolTip(), QStringLiteral("About..."));
        for (const char* key :
             {"TNewFile", "TOpenFile", "TSaveFile", "TCommRead", "TCommPort", "TCommWrite", "TAbout"})
            QVERIFY2(!main.Action(key)->icon().isNull(), key);
        QVERIFY(main.Action("TNewFile")->isEnabled());
        QVERIFY(!main.Action("TCommRead")->isEnabled());

        // A wired command enables menu entry and button; errors stay inside.
        int reads = 0;
        // The command throws every time. reads reaching 2 shows that both the button and the menu
        // entry ran it, and that the exception did not escape either trigger.
        main.SetCommand("mnuProRead", [&] {
            ++reads;
            throw std::runtime_error("port gone");
        });
        QVERIFY(main.Action("mnuProRead")->isEnabled());
        QVERIFY(main.Action("TCommRead")->isEnabled());
        main.Action("TCommRead")->trigger();
        main.Action("mnuProRead")->trigger();
        QCOMPARE(reads, 2);
        // The test marker reveals and enables the hidden production export entry.
        main.SetTestMarkerFound(true);
        QVERIFY(main.Action("MnuHelpAutoTest")->isVisible());
        QVERIFY(main.Action("MnuHelpAutoTest")->isEnabled());
    }

    // A letter that opens two entries of one menu needs a second key press.
    void menuAcceleratorsAreUniqueInEachMenu() {
        // Covers all four combinations of language and the 2Tone setting, because the 2Tone entry
        // is only visible, and so only checked, when the setting is 1.
        for (int lang : {kLangEnglish, kLangChinese})
            for (int show2Tone : {0, 1}) {
                MainEnv env(lang, show2Tone);
                // Drops escaped "&&" pairs, then takes the lowercased character after the first
                // remaining '&'. It returns a null QChar when there is no '&' or it ends the text.
                // "Save &As..." gives 'a', while "R&&D" becomes "RD" and gives null.
                const auto letter = [](const QString& text) {
                    const QString plain = QString(text).replace(QStringLiteral("&&"), QString());
                    const int at = plain.indexOf(u'&');
                    return at < 0 || at + 1 >= plain.size() ? QChar() : plain.at(at + 1).toLower();
                };
                QStringList bars;
                for (QAction* top : env.main->menuBar()->actions()) {
                    bars << top->text();
                    if (!top->menu()) continue;
                    QMap<QChar, QString> seen;
                    for (QAction* entry : top->menu()->actions()) {
                        // Hidden entries and separators take no key press, so they are skipped.
                        if (!entry->isVisible() || entry->isSeparator()) continue;
                        const QChar key = letter(entry->text());
                        // Every visible entry must have an accelerator letter.
                        QVERIFY2(!key.isNull(), qPrintable(entry->objectName()));
                        QVERIFY2(!seen.contains(key),
                                 qPrintable(seen.value(key) + QStringLiteral(" / ") + entry->text()));
                        seen.insert(key, entry->text());
                    }
                }
                // Menu-bar titles must also be distinct: the set only keeps its full size when no
                // two titles share a letter.
                QSet<QChar> barKeys;
                for (const QString& text : bars) barKeys.insert(letter(text));
                QCOMPARE(barKeys.size(), bars.size());
            }
    }

    // With the 2Tone setting at 1, the entry is shown and enabled.
    void twoToneEntryFollowsSettingIni() {
        MainEnv env(kLangEnglish, 1);
        QVERIFY(env.main->Action("MnuView2Tone")->isVisible());
        QVERIFY(env.main->Action("MnuView2Tone")->isEnabled());
    }

    // Rows cover a leading marker, a marker inside a word, the Chinese "(&O)" form that is dropped
    // whole with its parentheses, an escaped "&&" that becomes one literal '&', and text with no
    // marker.
    void toolTipTexts_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("tip");
        QTest::newRow("leading") << "&New"
                                 << "New";
        QTest::newRow("inside") << "Save &As..."
                                << "Save As...";
        QTest::newRow("chinese") << QStringLiteral("打开(&O)...") << QStringLiteral("打开...");
        QTest::newRow("chinese digit") << QStringLiteral("两音(&2)...") << QStringLiteral("两音...");
        QTest::newRow("literal ampersand") << "R&&D"
                                           << "R&D";
        QTest::newRow("none") << "DTMF"
                              << "DTMF";
    }
    void toolTipTexts() {
        QFETCH(QString, menu);
        QFETCH(QString, tip);
        QCOMPARE(CaptionWords(menu), tip);
    }

    // SizeControls takes the tree width in twips. 3000 gives 200 px and SplitterPosition keeps
    // 3000, while 0 is raised to the 30-twip floor of 2 px.
    void splitterLimits() {
        MainEnv env;
        frmMain& main = *env.main;
        Show(main);
        QSplitter* splitter = main.imgSplitter();
        const int w = splitter->width();
        QTreeWidget* tree = main.tvTreeView();

        main.SizeControls(3000);
        QCOMPARE(tree->width(), 200);
        QCOMPARE(main.SplitterPosition(), 3000);
        main.SizeControls(0);
        QCOMPARE(tree->width(), 2);  // 30 twips
        // A huge value leaves the tree at most 2 px short of the splitter width. The lower bound
        // allows for the handle width and one pixel of rounding.
        main.SizeControls(1000000);
        QVERIFY(tree->width() <= w - 2);
        QVERIFY(tree->width() >= w - 2 - splitter->handleWidth() - 1);

        // A drag stops at half the window and at 30 twips.
        main.SizeControls(3000);
        // A drag toward the right edge stops at half the splitter width, and the moving flag is
        // clear once the button is released.
        DragHandle(splitter, w - 20);
        QCOMPARE(tree->width(), w / 2);
        QVERIFY(!main.SplitterMoving());
        DragHandle(splitter, 150);
        QCOMPARE(tree->width(), 150);
        // A drag past the left edge is held at the 2 px floor.
        DragHandle(splitter, -50);
        QCOMPARE(tree->width(), 2);
        // After the drag the tree may be laid out wider again.
        main.SizeControls(PixelsToTwips(w * 3 / 4));
        QCOMPARE(tree->width(), w * 3 / 4);
    }

    // At 1200 wide with a 200 px tree, the grid fills its pane from x 0. A 2 px gap separates the
    // pane from the tree, and the grid is 2 px shorter than the pane.
    void gridWidthAndWindowWidth() {
        MainEnv env;
        frmMain& main = *env.main;
        Show(main, QSize(1200, 700));
        main.SizeControls(3000);
        QTableView* grid = main.gridView();
        QWidget* pane = grid->parentWidget();
        QCOMPARE(grid->width(), pane->width());
        QCOMPARE(grid->x(), 0);
        QCOMPARE(pane->x() - (main.tvTreeView()->x() + main.tvTreeView()->width()), 2);  // 40 twips
        QCOMPARE(grid->height(), pane->height() - 2);
        // The last column takes the room that is left.
        QHeaderView* top = grid->horizontalHeader();
        // The header length equals the viewport width, so the columns use all the room and nothing
        // is left empty.
        QCOMPARE(top->length(), grid->viewport()->width());
        const int lastBefore = top->sectionSize(kLastColumn);
        // Widening the window by 200 px gives all 200 px to the last column. QTRY waits for the
        // resize to be laid out.
        main.resize(1400, 700);
        QTRY_COMPARE(top->sectionSize(kLastColumn), lastBefore + 200);

        // A narrow window cuts the grid off rather than squeezing it.
        main.resize(500, 700);
        QTRY_COMPARE(main.width(), 500);
        QCOMPARE(grid->width(), 10700 / 15);
        QVERIFY(grid->width() > pane->width());

        // Never narrower than 3000 twips.
        main.resize(100, 700);
        QTRY_COMPARE(main.width(), 200);
        QCOMPARE(main.minimumWidth(), 200);
    }

    // The tree's top and height are taken before any toggle, so each hidden bar can be checked to
    // hand its height to the tree.
    void viewToggles() {
        MainEnv env;
        frmMain& main = *env.main;
        Show(main);
        QTreeWidget* tree = main.tvTreeView();
        const int top = tree->mapTo(&main, QPoint(0, 0)).y();
        const int height = tree->height();
        const int barHeight = main.tbToolBar()->height();

        // Hiding the tool bar moves the tree up by the bar's height and makes it taller by the
        // same amount. The grid's top stays level with the tree's.
        main.Action("MnuViewToolBar")->trigger();
        QVERIFY(!main.Action("MnuViewToolBar")->isChecked());
        QVERIFY(main.tbToolBar()->isHidden());
        QTRY_COMPARE(tree->mapTo(&main, QPoint(0, 0)).y(), top - barHeight);
        QCOMPARE(main.gridView()->mapTo(&main, QPoint(0, 0)).y(), tree->mapTo(&main, QPoint(0, 0)).y());
        QCOMPARE(tree->height(), height + barHeight);

        const int statusHeight = main.sbStatusBar()->height();
        // Hiding the status bar also gives its height to the tree, on top of the tool bar's.
        main.Action("MnuViewStatusBar")->trigger();
        QVERIFY(main.sbStatusBar()->isHidden());
        QTRY_COMPARE(tree->height(), height + barHeight + statusHeight);

        // Showing both bars again restores the original top and height, and the status panel still
        // reads "Status".
        main.Action("MnuViewToolBar")->trigger();
        main.Action("MnuViewStatusBar")->trigger();
        QVERIFY(main.Action("MnuViewToolBar")->isChecked());
        QTRY_COMPARE(tree->mapTo(&main, QPoint(0, 0)).y(), top);
        QTRY_COMPARE(tree->height(), height);
        QCOMPARE(main.sbStatusBar()->findChild<QLabel*>("sbStatusBarPanel1")->text(),
                 QStringLiteral("Status"));
    }

    // The stored placement is 1500, 750, 9000, 6000 twips, which is 100, 50, 600, 400 px for the
    // frame.
    void placementRoundTrip() {
        MainEnv env;
        // The stored placement is the outer one, frame included.
        env.store.WriteMainPlacement({1500, 750, 9000, 6000});
        frmMain main(env.texts, env.store, env.startup, env.workspace);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(main.frameGeometry(), QRect(100, 50, 600, 400));
        main.move(160, 90);
        main.resize(500, 300);
        const QRect outer = main.frameGeometry();
        QCOMPARE(outer.topLeft(), QPoint(160, 90));
        // Closing writes the frame back in twips: the top left at 160, 90 becomes 2400, 1350.
        QVERIFY(main.close());
        QCOMPARE(env.store.ReadMainPlacement(1, 1),
                 (WindowPlacement{outer.x() * 15, outer.y() * 15, outer.width() * 15, outer.height() * 15}));
        // A second window built from the same store reopens with exactly the saved frame.
        frmMain again(env.texts, env.store, env.startup, env.workspace);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QTRY_COMPARE(again.frameGeometry(), outer);
    }

    // The whole window, frame included, stays on the screen's available area.
    void placementFitsTheScreen_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<WindowPlacement>("placement");
        QTest::addColumn<QRect>("expected");  // empty: the available area
        QTest::newRow("first start") << false << WindowPlacement{} << QRect();
        QTest::newRow("from a larger screen")
            << true << WindowPlacement{-3000, -1500, 30000, 30000} << QRect();
        // 10500 twips is 700 px and 6000 by 4500 twips is 400 by 300 px, so only the position
        // changes and the size is kept.
        QTest::newRow("sticking out")
            << true << WindowPlacement{10500, 10500, 6000, 4500} << QRect(QPoint(), QSize(400, 300));
        QTest::newRow("off every screen")
            << true << WindowPlacement{90000, 90000, 6000, 4500} << QRect(QPoint(), QSize(400, 300));
    }
    void placementFitsTheScreen() {
        QFETCH(bool, stored);
        QFETCH(WindowPlacement, placement);
        QFETCH(QRect, expected);
        MainEnv env;
        if (stored) env.store.WriteMainPlacement(placement);
        frmMain main(env.texts, env.store, env.startup, env.workspace);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QRect available = main.screen()->availableGeometry();
        // A null expected rectangle means the window fills the whole available area.
        if (expected.isNull()) {
            expected = available;
        } else {
            // Pushed back inside, against the right and bottom edges (or the top left).
            const QPoint corner =
                placement.left > 60000 ? available.topLeft() : available.bottomRight() - QPoint(399, 299);
            expected.moveTopLeft(corner);
        }
        QTRY_COMPARE(main.frameGeometry(), expected);
    }

    // After the language index changes, Form_ReLoad applies the new texts to menu entries, menu
    // titles, tool tips, tree nodes, the title and the grid headers.
    void languageChangeReloadsEverything() {
        MainEnv env;
        frmMain& main = *env.main;
        env.texts.SetLangIndex(kLangChinese);
        main.Form_ReLoad();
        QCOMPARE(main.Action("mnuFileNew")->text(), QStringLiteral("新建(&N)"));
        QCOMPARE(main.findChild<QMenu*>("mnuFile")->title(), QStringLiteral("文件(&F)"));
        QCOMPARE(main.Action("TOpenFile")->toolTip(), QStringLiteral("打开..."));
        QCOMPARE(Node(main, "N4")->text(0), QStringLiteral("功能设置"));
        QVERIFY(main.windowTitle().endsWith(QStringLiteral("][文件:new.dat]")));
        QCOMPARE(main.gridView()->model()->headerData(0, Qt::Horizontal).toString(),
                 QString::fromStdString(env.texts.LangText(1101)));
        // Switching back and reloading again restores the English captions, so the reload works in
        // both directions.
        env.texts.SetLangIndex(kLangEnglish);
        main.Form_ReLoad();
        QCOMPARE(main.Action("mnuFileNew")->text(), QStringLiteral("&New"));
        QCOMPARE(Node(main, "N4")->text(0), QStringLiteral("Optional Features"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in declaration order. The
// moc include is needed because this Q_OBJECT class is defined in a source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
