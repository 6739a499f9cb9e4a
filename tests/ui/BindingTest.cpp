// SPDX-License-Identifier: GPL-3.0-or-later
// The binding layer on a bare form: a list stores on the user's choice, also
// of the entry it already shows; a list or check box the user never touched
// stores nothing; a name or control that matches no row is reported at once.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "ui/common/Binding.h"

using namespace zephil;

namespace {

struct Record {
    int value = 0;
};

// The user opens the drop-down list and takes entry index with Enter.
void Pick(QComboBox* combo, int index) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

// Collects what the binding reports instead of stopping the test.
struct Reports {
    QStringList seen;
    Binding::MissingRowHandler previous;
    Reports() {
        previous = Binding::SetMissingRowHandler([this](const QString& what) { seen << what; });
    }
    ~Reports() { Binding::SetMissingRowHandler(previous); }
};

}  // namespace

class BindingTest : public QObject {
    Q_OBJECT

private slots:
    // A value outside the list shows the first entry (or the fallback) and
    // stays until the user picks; picking the very entry shown stores its
    // value, for every rule of a list.
    void pickOfTheEntryShownStores() {
        const struct {
            const char* what;
            QStringList entries;
            ValueRule rule;
            int outside;
            int stored;
        } cases[] = {
            {"index", {"a", "b", "c"}, ValueRule::Index, 7, 0},
            {"number", {"1", "2", "3"}, ValueRule::Number, 0, 1},
            {"number - 1", {"3", "5", "12"}, ValueRule::NumberMinusOne, 5, 2},
            {"named", {"10", "20"}, ValueRule::Named, 4, 1},
        };
        for (const auto& c : cases) {
            for (bool pick : {false, true}) {
                QWidget form;
                form.setObjectName(QStringLiteral("Form"));
                Record r{c.outside};
                Binding b(&form);
                QComboBox* list =
                    c.rule == ValueRule::Named
                        ? b.AddNamedList(QStringLiteral("Combo1"), Field(r, &Record::value), c.entries,
                                         {[](int v) { return QString::number(v * 10); },
                                          [](const QString& t) { return t.toInt() / 10; }},
                                         OutsideRule::KeepValue)
                        : b.AddList(QStringLiteral("Combo1"), Field(r, &Record::value), c.entries, c.rule,
                                    OutsideRule::KeepValue);
                int changes = 0;
                b.OnChange(list, [&] { ++changes; });
                b.Show();
                QVERIFY2(b.ShowsOutside(QStringLiteral("Combo1")), c.what);
                QCOMPARE(list->currentIndex(), 0);
                if (pick) Pick(list, 0);
                QVERIFY2(r.value == (pick ? c.stored : c.outside), c.what);  // stored at once
                b.Store();
                QVERIFY2(r.value == (pick ? c.stored : c.outside), c.what);
                QCOMPARE(changes, pick ? 1 : 0);
            }
        }
    }

    // A pick of another entry stores once and tells once.
    void pickOfAnotherEntryTellsOnce() {
        QWidget form;
        Record r{1};
        Binding b(&form);
        QComboBox* list = b.AddList(QStringLiteral("Combo1"), Field(r, &Record::value), {"a", "b", "c"});
        int changes = 0;
        b.OnChange(QStringLiteral("Combo1"), [&] { ++changes; });
        b.Show();
        Pick(list, 2);
        QCOMPARE(r.value, 2);
        QCOMPARE(changes, 1);
    }

    // A check box shows any value but 0 ticked; untouched it stores nothing,
    // clicked it stores 1 or 0.
    void untouchedCheckStoresNothing() {
        for (int value : {2, 255, -1}) {
            for (bool click : {false, true}) {
                QWidget form;
                Record r{value};
                Binding b(&form);
                QCheckBox* box = b.AddCheck(QStringLiteral("Check1"), Field(r, &Record::value));
                b.Show();
                QVERIFY(box->isChecked());
                if (click) box->click();
                b.Store();
                QCOMPARE(r.value, click ? 0 : value);
            }
        }
    }

    // Every door by name or control into the table reports a name that
    // matches no row, or a row of another kind, with the form's name.
    void missingRowIsReported() {
        QWidget form;
        form.setObjectName(QStringLiteral("FrmSome"));
        Record r;
        Binding b(&form);
        b.AddList(QStringLiteral("Combo1"), Field(r, &Record::value), {"a"});
        b.AddCheck(QStringLiteral("Check1"), Field(r, &Record::value));
        b.AddText(QStringLiteral("Text1"), {[] { return QString(); }, {}}, DigitsAlphabet(3));
        QLineEdit stranger;
        stranger.setObjectName(QStringLiteral("Stranger"));
        const auto nothing = [] {};
        const struct {
            const char* what;
            std::function<void()> call;
            const char* reported;
        } cases[] = {
            {"OnChange", [&] { b.OnChange(QStringLiteral("Combo9"), nothing); },
             "OnChange: no control named \"Combo9\" in FrmSome"},
            {"OnEnter", [&] { b.OnEnter(QStringLiteral("Text9"), nothing); },
             "OnEnter: no control named \"Text9\""},
            {"OnLeave", [&] { b.OnLeave(QStringLiteral("Text9"), nothing); },
             "OnLeave: no control named \"Text9\""},
            {"StoreOnlyOnStore", [&] { b.StoreOnlyOnStore(QStringLiteral("Check9")); },
             "StoreOnlyOnStore: no control"},
            {"ShowAgain", [&] { b.ShowAgain(QStringLiteral("Combo9")); }, "ShowAgain: no control"},
            {"ShowsOutside", [&] { b.ShowsOutside(QStringLiteral("Combo9")); }, "ShowsOutside: no control"},
            {"List", [&] { QVERIFY(!b.List(QStringLiteral("Combo9"))); },
             "List: no control named \"Combo9\""},
            {"Check", [&] { QVERIFY(!b.Check(QStringLiteral("Check9"))); }, "Check: no control"},
            {"Text", [&] { QVERIFY(!b.Text(QStringLiteral("Text9"))); }, "Text: no control"},
            {"List of a check box", [&] { QVERIFY(!b.List(QStringLiteral("Check1"))); },
             "List: \"Check1\" in FrmSome is a check box"},
            {"Text of a list", [&] { QVERIFY(!b.Text(QStringLiteral("Combo1"))); },
             "Text: \"Combo1\" in FrmSome is a list"},
            {"OnChange of a control", [&] { b.OnChange(&stranger, nothing); },
             "OnChange: control \"Stranger\" is not in the table of FrmSome"},
            {"OnEnter of a control", [&] { b.OnEnter(&stranger, nothing); }, "OnEnter: control \"Stranger\""},
            {"OnLeave of a control", [&] { b.OnLeave(&stranger, nothing); }, "OnLeave: control \"Stranger\""},
            {"StoreOnlyOnStore of a control", [&] { b.StoreOnlyOnStore(&stranger); },
             "StoreOnlyOnStore: control"},
            // Controls a dialog keeps outside its table, looked up by name.
            {"NamedControl", [&] { QVERIFY(!NamedControl<QLineEdit>(form, QStringLiteral("Text9"))); },
             "no QLineEdit named \"Text9\" in FrmSome"},
            {"NamedControl of another type",
             [&] { QVERIFY(!NamedControl<QCheckBox>(form, QStringLiteral("Combo1"))); },
             "no QCheckBox named \"Combo1\" in FrmSome"},
        };
        for (const auto& c : cases) {
            Reports reports;
            c.call();
            QVERIFY2(reports.seen.size() == 1, c.what);
            QVERIFY2(reports.seen.front().startsWith(QLatin1String(c.reported)),
                     qPrintable(reports.seen.front()));
        }
        // What matches reports nothing.
        Reports reports;
        QVERIFY(b.List(QStringLiteral("Combo1")));
        QVERIFY(b.Check(QStringLiteral("Check1")));
        QVERIFY(b.Text(QStringLiteral("Text1")));
        b.OnChange(b.Check(QStringLiteral("Check1")), nothing);
        b.OnLeave(QStringLiteral("Text1"), nothing);
        QVERIFY(NamedControl<QComboBox>(form, QStringLiteral("Combo1")));
        QVERIFY(reports.seen.isEmpty());
    }
};

QTEST_MAIN(BindingTest)
#include "BindingTest.moc"
