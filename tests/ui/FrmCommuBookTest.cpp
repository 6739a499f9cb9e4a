// SPDX-License-Identifier: GPL-3.0-or-later
// The communication book dialog: the grid, the cell editor and its commit
// rules, OK and Cancel, and the import and export of ".cb" book files.
#include <QColor>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "TempFolder.h"
#include "base/TextUtil.h"
#include "signalling/CommuBook.h"
#include "ui/signalling/FrmCommuBook.h"

using namespace zephil;

namespace {

// Message the dialog shows through the prompter when a chosen book file cannot be read or written;
// the import and export cases compare the prompter's texts against it.
const std::string kFileError = "file error.";

// Each test or case builds a fresh Env, so no book, queued answer or file carries over. Book
// entries, the file name and the chooser's and prompter's answers are set on it before Open is
// called.
struct Env {
    CommuBook book;
    // The tests show the dialog writing the chosen path back into this name. It stays "new.cb"
    // when the file choice is cancelled.
    std::string fileName = "new.cb";
    test::NumberTexts texts;
    test::ScriptedPrompter prompter;
    test::ScriptedFileChooser files;
    // Scratch folder where the import and export cases write, read and check for book files.
    test::TempFolder folder;

    // Builds a new dialog over the Env's current book and file name. Entries set after this call
    // are not in the dialog's copy.
    std::unique_ptr<FrmCommuBook> Open() {
        return std::make_unique<FrmCommuBook>(book, texts, prompter, files, fileName);
    }
};

// Builds one book entry. The number and name go through StoreBookNumber and StoreBookName, so they
// get the same padding the editor's commit gives. Index need not match the slot: the import test
// puts Index 99 in slot 127.
BookEntry Entry(int index, std::string_view number, std::string_view name) {
    BookEntry e;
    e.Index = static_cast<std::int16_t>(index);
    StoreBookNumber(e, number);
    StoreBookName(e, name);
    return e;
}

// Reads the model's display text for a cell. A cell with no data gives an empty QString.
QString Cell(FrmCommuBook& d, int row, int column) {
    return d.Grid()->model()->index(row, column).data().toString();
}

// Makes a cell the grid's current one, as a click or the arrow keys do (on
// a grid the user sees: a hidden grid opens no cell box).
void Enter(FrmCommuBook& d, int row, int column) {
    // A hidden grid opens no cell box, so the dialog is shown and exposed first. A failing QVERIFY
    // here returns only from this helper, not from the calling test.
    if (!d.isVisible()) {
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
    }
    // Changing the current cell is what opens the box on the new cell and commits the one being
    // left.
    d.Grid()->setCurrentIndex(d.Grid()->model()->index(row, column));
}

// No cell box shown.
bool NoEditor(FrmCommuBook& d) {
    // Before any cell is entered there may be no editor at all. After leaving to the position
    // column it is hidden. Both count as no box.
    return !d.Editor() || d.Editor()->isHidden();
}

// Enters a cell, types into its editor (as the program would put text there:
// no key filter), and enters another cell.
void Edit(FrmCommuBook& d, int row, int column, const QString& text) {
    Enter(d, row, column);
    // setText bypasses the key filters, so the text reaches the commit exactly as given.
    d.Editor()->setText(text);
    // Moving to the same row's position column commits the text and opens no new editor.
    Enter(d, row, 0);
}

// Serialises a book with CommuBookToBytes into a std::string, so file contents can be compared
// byte for byte.
std::string FileBytes(const CommuBook& b) {
    const auto data = CommuBookToBytes(b);
    return std::string(data.begin(), data.end());
}

}  // namespace

class FrmCommuBookTest : public QObject {
    Q_OBJECT

private slots:
    // Slot 3 is filled before opening, so row 3 must show its number and name while an empty slot
    // such as row 4 shows nothing.
    void gridLayout() {
        Env env;
        env.book[3] = Entry(3, "12", "TAXI");
        auto d = env.Open();
        QCOMPARE(d->windowTitle(), QString("text 1800"));
        QTableView* grid = d->Grid();
        QCOMPARE(grid->objectName(), QString("MSFlexGrid1"));
        QCOMPARE(grid->model()->rowCount(), 128);
        QCOMPARE(grid->model()->columnCount(), 3);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("text 3007"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QString("text 1806"));
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QString("text 1801"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(0, 0, 155));
        // The position column numbers the 128 rows from 0 to 127.
        QCOMPARE(Cell(*d, 0, 0), QString("0"));
        QCOMPARE(Cell(*d, 127, 0), QString("127"));
        // Position cells are drawn in blue (0, 0, 255). The number column header uses the darker
        // (0, 0, 155).
        QCOMPARE(grid->model()->index(5, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
        QCOMPARE(Cell(*d, 3, 1), QString("12"));
        QCOMPARE(Cell(*d, 3, 2), QString("TAXI"));
        QCOMPARE(Cell(*d, 4, 1), QString());
        // Opening the dialog enters no cell, so no box is open yet.
        QVERIFY(NoEditor(*d));
        QCOMPARE(d->findChild<QPushButton*>("CommandInput")->text(), QString("text 1802"));
        QCOMPARE(d->findChild<QPushButton*>("CommandOutput")->text(), QString("text 1803"));
    }

    // The number field is 5 bytes and the name field 7. Shorter text is stored followed by one NUL
    // and then spaces, so "12" becomes "12\0" plus two spaces. Empty text becomes a NUL and
    // spaces. Text of full length is stored with no NUL.
    void cellEditorCommitRules() {
        const struct {
            int column;
            QString typed;
            std::string number;  // the fields after the commit
            std::string name;
            QString shown;
        } cases[] = {
            {1, "", std::string("\0    ", 5), std::string("\0      ", 7), ""},
            {1, "12", std::string("12\0  ", 5), std::string("\0      ", 7), "12"},
            {1, "12345", "12345", std::string("\0      ", 7), "12345"},
            {2, "", std::string("\0    ", 5), std::string("\0      ", 7), ""},
            {2, "TAXI", std::string("\0    ", 5), std::string("TAXI\0  ", 7), "TAXI"},
            {2, "BASE 12", std::string("\0    ", 5), "BASE 12", "BASE 12"},
        };
        // Each case starts from an empty book and edits row 7 in its own dialog.
        for (const auto& c : cases) {
            Env env;
            auto d = env.Open();
            Enter(*d, 7, c.column);
            QVERIFY(d->Editor()->isVisibleTo(d.get()));
            // The box's length limit follows the column: 5 for the number and 7 for the name.
            QCOMPARE(d->Editor()->maxLength(), c.column == 1 ? 5 : 7);
            d->Editor()->setText(c.typed);
            // Typing alone leaves the working copy as it was.
            QCOMPARE(d->WorkBook()[7].Number.str(), std::string("\0    ", 5));  // not yet
            Enter(*d, 8, c.column);  // entering another cell commits
            QCOMPARE(d->WorkBook()[7].Number.str(), c.number);
            QCOMPARE(d->WorkBook()[7].BookName.str(), c.name);
            QCOMPARE(Cell(*d, 7, c.column), c.shown);
            // The committed entry carries its row, 7, as its Index.
            QCOMPARE(d->WorkBook()[7].Index, 7);
        }
        // The position column has no editor.
        Env env;
        auto d = env.Open();
        // Entering the position column opens no box.
        Enter(*d, 2, 0);
        QVERIFY(NoEditor(*d));
    }

    // What a radio or a file brought comes back unchanged when its cell is
    // only entered and left: a name of seven characters, an erased number.
    void enteringAndLeavingKeepsTheEntry() {
        // The editor would never produce these values: a name using all 7 bytes with no NUL, a
        // number of 0xFF bytes, and bytes after a NUL in a name. They must survive a visit that
        // changes nothing.
        Env env;
        env.book[0].BookName = "ABCDEFG";
        env.book[1].Number = std::string(5, '\xFF');
        env.book[1].BookName = std::string("X\0\xFF", 3);
        auto d = env.Open();
        QCOMPARE(Cell(*d, 0, 2), QString("ABCDEFG"));
        // Each visited cell's box opens holding exactly what the cell shows. Leaving it must then
        // leave the entry untouched.
        for (auto [row, column] : {std::pair{0, 2}, {1, 1}, {1, 2}, {0, 1}}) {
            Enter(*d, row, column);
            QCOMPARE(d->Editor()->text(), Cell(*d, row, column));
        }
        // accept copies the working book into the live book.
        d->accept();
        QCOMPARE(env.book[0].BookName.str(), std::string("ABCDEFG"));
        QCOMPARE(env.book[1].Number.str(), std::string(5, '\xFF'));
        // Only the name's text before its NUL is checked. The bytes after it are not compared.
        QCOMPARE(CutAtNul(env.book[1].BookName.str()), std::string("X"));
    }

    // The number box keeps digits only and stops at 5, so "1a 2-3.456789" gives "12345".
    void editorKeys() {
        Env env;
        auto d = env.Open();
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        Enter(*d, 0, 1);
        QTRY_VERIFY(d->Editor()->hasFocus());
        QTest::keyClicks(d->Editor(), "1a 2-3.456789");
        QCOMPARE(d->Editor()->text(), QString("12345"));
        Enter(*d, 0, 2);
        QTRY_VERIFY(d->Editor()->hasFocus());
        // Clears whatever the name box opened with before typing.
        d->Editor()->clear();
        // The name box upper-cases letters, keeps digits and spaces, drops "\\", "~", "-" and "#",
        // and stops at 7. That gives A, B, C, space, 9, Z, X, and the trailing "yz" is cut.
        QTest::keyClicks(d->Editor(), "ab\\~-c 9z#xyz");
        QCOMPARE(d->Editor()->text(), QString("ABC 9ZX"));
        // The name is still in the open box. accept commits it before copying the book out.
        d->accept();
        QCOMPARE(env.book[0].Number.str(), std::string("12345"));
        QCOMPARE(env.book[0].BookName.str(), std::string("ABC 9ZX"));
    }

    // The dialog works on a copy of the book. The live book changes only on accept.
    void okTakesTheCopyCancelDropsIt() {
        for (bool ok : {true, false}) {
            Env env;
            const CommuBook before = env.book;
            auto d = env.Open();
            // The number "77" is committed to the working copy by leaving its cell.
            Edit(*d, 0, 1, "77");
            Enter(*d, 1, 2);
            d->Editor()->setText("PENDING");  // still in the editor
            // Neither the committed edit nor the open box has touched the live book yet.
            QVERIFY(env.book == before);
            // accept takes both the committed "77" and the uncommitted "PENDING". reject drops
            // both.
            ok ? d->accept() : d->reject();
            if (!ok) {
                QVERIFY(env.book == before);
                continue;
            }
            QCOMPARE(CutAtNul(env.book[0].Number.str()), std::string("77"));
            QCOMPARE(env.book[1].BookName.str(), std::string("PENDING"));
        }
    }

    // A write sorts the live book; the dialog then shows it in that order.
    void showsTheBookAsAWriteSortedIt() {
        // Row 2 has an empty number and row 3 a number with a letter. Their place after the sort
        // is part of what is checked.
        Env env;
        env.book[0] = Entry(0, "300", "A");
        env.book[1] = Entry(1, "20", "B");
        env.book[2] = Entry(2, "", "C");
        env.book[3] = Entry(3, "1X", "D");
        CommImage image;
        // Only the write's side effect on env.book matters here. The image it fills is not
        // examined.
        QVERIFY(SetCommDataByDTMFCommuBook(env.book, image));
        auto d = env.Open();
        QStringList numbers, names;
        // The comma operator appends to both lists in one statement per row.
        for (int r = 0; r < 4; ++r) numbers << Cell(*d, r, 1), names << Cell(*d, r, 2);
        // The expected order puts "20" before "300", followed by the empty and the non-digit
        // numbers in their earlier order.
        QCOMPARE(numbers, QStringList({"20", "300", "", "1X"}));
        QCOMPARE(names, QStringList({"B", "A", "C", "D"}));
    }

    void importBookFiles() {
        CommuBook sample;
        sample[0] = Entry(0, "12", "TAXI");
        // Slot 127 carries Index 99. Since the loaded copy must equal sample exactly, the import
        // keeps each stored Index rather than renumbering.
        sample[127] = Entry(99, "99999", "LAST");
        const std::string good = FileBytes(sample);
        const struct {
            const char* what;
            // With no content, a folder is created at the path, so the chosen name exists but
            // cannot be read as a book.
            std::optional<std::string> content;  // nothing: a folder
            bool chosen;
            bool loaded;
        } cases[] = {
            {"good", good, true, true},
            {"short", good.substr(0, 1791), true, false},
            {"long", good + "x", true, false},
            {"data file", good + std::string(46363 - 1792, '\0'), true, false},
            {"empty", std::string(), true, false},
            {"unreadable", std::nullopt, true, false},
            {"cancelled", good, false, false},
        };
        for (const auto& c : cases) {
            Env env;
            env.book[5] = Entry(5, "5", "FIVE");
            const CommuBook before = env.book;
            const std::string path = env.folder.Path("book.cb");
            if (c.content)
                env.folder.Write("book.cb", *c.content);
            else
                std::filesystem::create_directory(path);
            // In the cancelled case no answer is queued, so the chooser returns no path.
            if (c.chosen) env.files.answers.push_back(path);
            auto d = env.Open();
            // Before importing, the working copy has a committed name in row 0 and an open box on
            // row 2. A failed import must keep both.
            Edit(*d, 0, 2, "OLD");
            Enter(*d, 2, 1);  // a pending edit
            // Import asks for a file to open (save is false), offering the current file name and
            // the ".cb" filter.
            d->CommandInput_Click();
            QVERIFY2(env.files.calls.size() == 1 && !env.files.calls[0].save, c.what);
            QCOMPARE(env.files.calls[0].preset, std::string("new.cb"));
            QCOMPARE(env.files.calls[0].filter, std::string("text 1805 (*.cb)|*.cb"));
            // The chosen path becomes the file name even when the file then fails to load. Only a
            // cancelled choice keeps "new.cb".
            QVERIFY2(env.fileName == (c.chosen ? path : "new.cb"), c.what);
            QVERIFY2(env.book == before, c.what);  // the live book waits for OK
            if (c.loaded) {
                QVERIFY2(env.prompter.shown.empty(), c.what);
                // A good file replaces the whole working copy. That overwrites the "OLD" name and
                // clears row 5, and it closes the open box.
                QVERIFY(d->WorkBook() == sample);
                QCOMPARE(Cell(*d, 0, 2), QString("TAXI"));
                QCOMPARE(Cell(*d, 5, 1), QString());
                QVERIFY(NoEditor(*d));
            } else {
                // A chosen file that fails gives exactly one file error. A cancelled choice shows
                // nothing.
                QVERIFY2(env.prompter.texts() ==
                             (c.chosen ? std::vector<std::string>{kFileError} : std::vector<std::string>{}),
                         c.what);
                QCOMPARE(CutAtNul(d->WorkBook()[0].BookName.str()), std::string("OLD"));
                QCOMPARE(Cell(*d, 5, 2), QString("FIVE"));
            }
            d->accept();  // the dialog stayed open and goes on working
            // After OK the live book is the loaded sample, or otherwise whatever the working copy
            // held.
            QVERIFY2(env.book == (c.loaded ? sample : d->WorkBook()), c.what);
        }
        // A file that is not there is not created.
        Env env;
        // This path does not exist. The import must report the error and must not create the file
        // by opening it.
        env.files.answers.push_back(env.folder.Path("missing.cb"));
        auto d = env.Open();
        d->CommandInput_Click();
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{kFileError});
        QVERIFY(!env.folder.Exists("missing.cb"));
    }

    void exportBookFiles() {
        // The overwrite question names only the file, not its folder.
        const std::string question = "\"book.cb\"file will be Overwrite,Continue?";
        const struct {
            const char* what;
            std::optional<std::string> existing;
            std::vector<Answer> answers;  // to the overwrite question
            bool chosen;
            bool written;
        } cases[] = {
            {"new file", std::nullopt, {}, true, true},
            {"replace a data file", std::string(46363, 'D'), {Answer::Ok}, true, true},
            {"replace refused", std::string(46363, 'D'), {Answer::Cancel}, true, false},
            {"cancelled", std::string(10, 'x'), {}, false, false},
        };
        for (const auto& c : cases) {
            Env env;
            // A full path in the folder, so the test can see that the preset is offered and that
            // no file of that name gets written.
            env.fileName = env.folder.Path("last.cb");
            if (c.existing) env.folder.Write("book.cb", *c.existing);
            if (c.chosen) env.files.answers.push_back(env.folder.Path("book.cb"));
            // Answers to the overwrite question, used in order. The cases without a question queue
            // none.
            env.prompter.answers.assign(c.answers.begin(), c.answers.end());
            auto d = env.Open();
            Enter(*d, 4, 2);
            d->Editor()->setText("PEND");  // committed by the export
            d->CommandOutput_Click();
            QVERIFY2(env.files.calls.size() == 1 && env.files.calls[0].save, c.what);
            QCOMPARE(env.files.calls[0].preset, env.folder.Path("last.cb"));
            // The question is asked only when the chosen file already exists. A cancelled choice
            // asks nothing, even though book.cb is there.
            QCOMPARE(env.prompter.shown.size(), c.answers.size());
            if (!c.answers.empty()) QCOMPARE(env.prompter.shown[0].text, question);
            // A written file holds exactly the working copy's bytes. Otherwise the old content
            // stays, and "<missing>" stands for a file that never appeared.
            QVERIFY2(env.folder.Read("book.cb") ==
                         (c.written ? FileBytes(d->WorkBook()) : c.existing.value_or("<missing>")),
                     c.what);
            // Export writes only to the chosen path, never to the preset or the default name.
            QVERIFY2(!env.folder.Exists("last.cb") && !env.folder.Exists("new.cb"), c.what);
            if (c.written) QCOMPARE(CutAtNul(d->WorkBook()[4].BookName.str()), std::string("PEND"));
        }
        // A file that cannot be written: "file error.", the dialog goes on.
        Env env;
        // The parent folder does not exist, so the write fails.
        env.files.answers.push_back(env.folder.Path("nofolder/book.cb"));
        auto d = env.Open();
        d->CommandOutput_Click();
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{kFileError});
        // The file name still takes the chosen path, as it does on import.
        QCOMPARE(env.fileName, env.folder.Path("nofolder/book.cb"));
        d->accept();
    }

    // The grid shows at least 32 rows; the position column takes no input and
    // looks it; Enter in the box moves on to the next cell (number, name,
    // the next row's number) and never presses OK.
    void gridRowsReadOnlyLookAndEnter() {
        Env env;
        auto d = env.Open();
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QTableView* grid = d->Grid();
        // The row at the last visible pixel being 31 or more means rows 0 to 31 fit on screen.
        QVERIFY(grid->rowAt(grid->viewport()->height() - 1) >= 31);
        const QModelIndex position = grid->model()->index(3, 0);
        QVERIFY(!(grid->model()->flags(position) & Qt::ItemIsEditable));
        // The position column is painted in the window colour, while the number column sets no
        // background of its own.
        QCOMPARE(position.data(Qt::BackgroundRole).value<QBrush>().color(),
                 d->palette().color(QPalette::Window));
        QVERIFY(!grid->model()->index(3, 1).data(Qt::BackgroundRole).isValid());

        Enter(*d, 3, 1);
        QTRY_VERIFY(d->Editor() && d->Editor()->hasFocus());
        QTest::keyClicks(d->Editor(), "42");
        // Return commits "42" and moves to the same row's name cell.
        QTest::keyClick(d->Editor(), Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), grid->model()->index(3, 2));
        QCOMPARE(CutAtNul(d->WorkBook()[3].Number.str()), std::string("42"));
        QTRY_VERIFY(d->Editor() && d->Editor()->hasFocus());
        QTest::keyClicks(d->Editor(), "taxi");
        // Return in the name cell commits "TAXI", upper-cased by the filter, and moves to the next
        // row's number.
        QTest::keyClick(d->Editor(), Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), grid->model()->index(4, 1));
        QCOMPARE(CutAtNul(d->WorkBook()[3].BookName.str()), std::string("TAXI"));
        QVERIFY(d->isVisible());
        // Return was taken by the box, so the dialog neither closed nor accepted.
        QVERIFY(d->result() != QDialog::Accepted);
        QVERIFY(env.book[3].Number.str() != d->WorkBook()[3].Number.str());  // only OK puts it in place
    }
};

QTEST_MAIN(FrmCommuBookTest)
#include "FrmCommuBookTest.moc"
