// SPDX-License-Identifier: GPL-3.0-or-later
// "Add Repeaters Near": the list follows the place and the filters, asks
// which town when a name is ambiguous, reads the user's directory files and
// remembers the place on OK.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "DirectoryFixture.h"
#include "ScriptedPrompter.h"
#include "datafile/FileCommands.h"
#include "directory/Nearby.h"
#include "text/FileIo.h"
#include "text/Language.h"
#include "ui/app/FrmNearby.h"

using namespace zephil;

namespace {

// Tests the nearby-repeaters dialog against a directory fixture written as a file into a temporary
// data folder. A second folder holds the remembered place. dialog turns off the shipped directory
// and adds the fixture file, so the rows come from the fixture alone. Tests then set the place box
// and filters and read the table one column at a time. Texts come from the resources folder under
// ZEPHIL_SOURCE_DIR.
struct Env {
    QTemporaryDir data;      // no shipped directory: the fixture is added as a file
    QTemporaryDir settings;  // the remembered place
    LanguageTexts texts{qEnvironmentVariable("ZEPHIL_SOURCE_DIR").toStdString() + "/resources"};
    NoFileDialogs files;
    ChannelList channels;
    RadioIdentity identity;
    std::string fixture;
    Env() {
        QDir(settings.path()).mkpath("language");
        // Band set 1 decides which fixture repeater falls outside the band set.
        SelectBandSet(identity, 1);
        fixture = data.path().toStdString() + "/vt.json";
        WriteFileAtomic(fixture, test::kFixtureJson);
    }
    std::unique_ptr<FrmNearby> dialog() {
        auto d = std::make_unique<FrmNearby>(texts, data.path().toStdString(), settings.path().toStdString(),
                                             channels, identity, files);
        // The shipped directory is turned off before the fixture is added, so the rows hold only
        // fixture entries.
        d->findChild<QCheckBox*>("chkShipped")->setChecked(false);
        d->AddDirectoryFile(fixture);
        return d;
    }
};

// Collects the display text of one column, row by row.
QStringList Column(const QTableView* view, int column) {
    QStringList v;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        v << view->model()->index(r, column).data().toString();
    return v;
}

}  // namespace

class FrmNearbyTest : public QObject {
    Q_OBJECT
private slots:
    void theListFollowsThePlaceAndTheFilters() {
        Env env;
        auto d = env.dialog();
        QTableView* rows = d->rowsView();
        d->placeBox()->setText(test::kFixturePlace);
        QCOMPARE(Column(rows, 0), (QStringList{"W1AAA", "W1BBB", "N1CCC", "W1FFF", "W1SPR", "N1HHH"}));
        QCOMPARE(Column(rows, 3).at(3), QStringLiteral("? (DCS without its code)"));
        // Six rows plus three left out make up the fixture's nine repeaters.
        QCOMPARE(
            d->SummaryText(),
            QStringLiteral("6 repeaters; left out: 1 outside the band set, 1 not operational, 1 not open"));
        // A limit of 2 keeps the first two rows. It is set back to 0 before the next checks, so
        // the list is no longer cut to two.
        d->findChild<QSpinBox*>("spnLimit")->setValue(2);
        QCOMPARE(Column(rows, 0), (QStringList{"W1AAA", "W1BBB"}));
        d->findChild<QSpinBox*>("spnLimit")->setValue(0);
        d->findChild<QCheckBox*>("chkOperational")->setChecked(false);
        QVERIFY(Column(rows, 0).contains("W1EEE"));
        QVERIFY(!Column(rows, 0).contains("KB1GGG"));
        // Typing: each key shows the list of the place so far; a name not yet a place shows none.
        d->placeBox()->clear();
        QTest::keyClicks(d->placeBox(), "Bellows");
        QCOMPARE(Column(rows, 0).first(), QStringLiteral("N1CCC"));
        QVERIFY(d->PlaceStatus().startsWith("Bellows Falls, VT"));
        d->placeBox()->setText("Springfield");
        // An ambiguous name lists the towns, shows no rows and disables OK until one is chosen.
        QCOMPARE(d->PlaceStatus(), QStringLiteral("Which one? Springfield, MA; Springfield, VT"));
        QCOMPARE(rows->model()->rowCount(), 0);
        QVERIFY(!d->findChild<QPushButton*>("CommandOK")->isEnabled());
        d->placeBox()->setText("FN42");
        // A grid locator is accepted as a place. The 7 rows are one more than the earlier 6,
        // because the operational filter is still off.
        QCOMPARE(rows->model()->rowCount(), 7);  // not-operational ones included now
    }

    void leavesOutChannelsAlreadyThereAndRemembersThePlace() {
        Env env;
        Directory dir;
        ReadDirectoryFile(dir, env.fixture);
        // A channel for W1AAA makes the dialog leave that repeater out as already there, until
        // chkExisting is unchecked.
        AddChannel(env.channels, RepeaterChannel(dir.repeaters[1], DefaultChannelRecord(3), "W1AAA", false));
        {
            auto d = env.dialog();
            d->placeBox()->setText(test::kFixturePlace);
            QCOMPARE(Column(d->rowsView(), 0).first(), QStringLiteral("W1BBB"));
            QCOMPARE(d->choice().Count(LeftOutReason::AlreadyThere), 1);
            d->findChild<QCheckBox*>("chkExisting")->setChecked(false);
            QCOMPARE(Column(d->rowsView(), 0).first(), QStringLiteral("W1AAA"));
            // Accept stores the place. The dialog is destroyed at the end of the block before the
            // place is read back.
            d->accept();
        }
        QCOMPARE(QString::fromStdString(RememberedPlace(env.settings.path().toStdString())),
                 QString(test::kFixturePlace));
        auto again = env.dialog();
        QCOMPARE(again->placeBox()->text(), QString(test::kFixturePlace));
    }

    void namesTheFilesItCannotRead() {
        Env env;
        auto d = env.dialog();
        const std::string bad = env.data.path().toStdString() + "/bad.json";
        // Record 1 has an output frequency of 0, so it is rejected and named with its file in the
        // source label. The repeater count stays at the fixture's 9.
        WriteFileAtomic(bad, "[{\"outputFrequency\": 0, \"inputFrequency\": 1}]");
        d->AddDirectoryFile(bad);
        const QString source = d->findChild<QLabel*>("lblSource")->text();
        QVERIFY2(source.contains("bad.json, record 1: outputFrequency 0.000000 is not a frequency"),
                 qPrintable(source));
        QCOMPARE(d->directory().repeaters.size(), std::size_t(9));
    }
};

QTEST_MAIN(FrmNearbyTest)
#include "FrmNearbyTest.moc"
