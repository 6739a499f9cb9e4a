// SPDX-License-Identifier: GPL-3.0-or-later
// The function settings dialog: each list shows its field and stores the
// entry picked, values outside a list stay until the user picks, the
// dependencies between lists, the power-on and password boxes, OK and Cancel.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "ActiveWindow.h"
#include "ScriptedPrompter.h"
#include "image/Channel.h"
#include "image/CommData.h"
#include "image/Option.h"
#include "image/OptionCodes.h"
#include "ui/common/Binding.h"
#include "ui/editors/FrmOption.h"

using namespace zephil;
using zephil::test::ShowActive;

namespace {

struct Env {
    OptionRecord option;
    ChannelList channels;
    test::NumberTexts texts;

    // Memory channels 3, 5 and 12.
    Env() {
        for (int n : {12, 3, 5}) AddChannel(channels, NewChannelRecord(n, "435.00000"));
    }
};

template <class T>
T* Get(QWidget& dialog, const QString& name) {
    T* w = dialog.findChild<T*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
}
QComboBox* List(QWidget& d, int i) {
    return Get<QComboBox>(d, QStringLiteral("Combo1_%1").arg(i));
}
QLineEdit* Box(QWidget& d, const char* name) {
    return Get<QLineEdit>(d, QLatin1String(name));
}

// Types each character as the keyboard would (any character, not only ASCII).
void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

using Set = std::function<void(OptionRecord&)>;
using Value = std::function<int(const OptionRecord&)>;

}  // namespace

class FrmOptionTest : public QObject {
    Q_OBJECT

private slots:
    void textsAndLists() {
        Env env;
        FrmOption d(env.option, env.channels, env.texts);
        QCOMPARE(d.windowTitle(), QString("text 1701"));
        QCOMPARE(Get<QLabel>(d, "Label1_0")->text(), QString("text 5100"));
        QCOMPARE(Get<QLabel>(d, "Label1_30")->text(), QString("text 5130"));
        QCOMPARE(Get<QLabel>(d, "Label1_32")->text(), QString("text 5501"));
        QCOMPARE(Get<QLabel>(d, "Label1_33")->text(), QString("text 5500"));
        QCOMPARE(Get<QLabel>(d, "Label2")->text(), QString("text 1739"));
        QCOMPARE(Get<QGroupBox>(d, "Frame1_0")->title(), QString("text 5400"));
        QCOMPARE(Get<QGroupBox>(d, "Frame1_6")->title(), QString("text 5406"));
        QCOMPARE(Get<QCheckBox>(d, "Check2")->text(), QString("text 5502"));
        QCOMPARE(Get<QPushButton>(d, "CommandOK")->text(), QString("text 101"));
        QCOMPARE(Get<QPushButton>(d, "CommandCancel")->text(), QString("text 102"));
        QVERIFY(!d.findChild<QComboBox*>("Combo1_4"));  // never shown, bound to nothing
        QVERIFY(Get<QCheckBox>(d, "Check1_0")->isHidden());

        const struct {
            int list;
            QStringList first;  // leading entries
            int count;
            QString last;
        } cases[] = {
            {3, {"3", "5", "12"}, 3, "12"},
            {7, {"1", "2", "3"}, 3, "3"},
            {9, {"text 5303", "1"}, 32, "31"},
            {11, {"1", "2"}, 36, "36"},
            {14, {"text 5303", "text 5323"}, 5, "text 5332"},
            {21, {"5 text 5307", "10 text 5307"}, 3, "15 text 5307"},
            {24, {"text 5303", "1 text 5306"}, 31, "30 text 5306"},
            {28, {"2.5K", "5K"}, 9, "50K"},
            {32, {"0.5 S"}, 9, "4.5 S"},
            {33, {"1"}, 9, "9"},
        };
        for (const auto& c : cases) {
            QComboBox* list = List(d, c.list);
            QCOMPARE(list->count(), c.count);
            for (int i = 0; i < c.first.size(); ++i) QCOMPARE(list->itemText(i), c.first[i]);
            QCOMPARE(list->itemText(list->count() - 1), c.last);
            QVERIFY(!list->isEditable());
        }
        // No memory channel at all: the list offers "1".
        ChannelList none;
        FrmOption empty(env.option, none, env.texts);
        QCOMPARE(List(empty, 6)->count(), 1);
        QCOMPARE(List(empty, 6)->itemText(0), QString("1"));
    }

    // Open with a value, check the entry shown; OK without touching the list
    // keeps the value; picking an entry stores the value it stands for.
    void listsShowKeepAndStore() {
        const struct {
            const char* what;
            int list;
            Set set;
            int shown;
            bool outside;
            int pick;
            Value value;
            int stored;
        } cases[] = {
            {"lock", 0, [](auto& o) { o.ChannelLock = 1; }, 1, false, 0,
             [](auto& o) { return o.ChannelLock; }, 0},
            {"channel A", 3, [](auto& o) { o.MemChannelA = 4; }, 1, false, 2,
             [](auto& o) { return o.MemChannelA; }, 11},
            {"channel A not in list", 3, [](auto& o) { o.MemChannelA = 6; }, 0, true, 1,
             [](auto& o) { return o.MemChannelA; }, 4},
            {"backlight 0", 7, [](auto& o) { o.Backlight = 0; }, 0, true, 2,
             [](auto& o) { return o.Backlight; }, 3},
            {"backlight 2", 7, [](auto& o) { o.Backlight = 2; }, 1, false, 0,
             [](auto& o) { return o.Backlight; }, 1},
            {"volume", 11, [](auto& o) { o.SpeakerVolume = 36; }, 35, false, 4,
             [](auto& o) { return o.SpeakerVolume; }, 5},
            {"volume 0", 11, [](auto& o) { o.SpeakerVolume = 0; }, 0, true, 1,
             [](auto& o) { return o.SpeakerVolume; }, 2},
            {"key beep", 10, [](auto& o) { o.KeyBeep = 5; }, 5, false, 0, [](auto& o) { return o.KeyBeep; },
             0},
            {"TOT outside", 24, [](auto& o) { o.TOT = 31; }, 0, true, 30, [](auto& o) { return o.TOT; }, 30},
            {"step", 28, [](auto& o) { o.FreqStep = 8; }, 8, false, 2, [](auto& o) { return o.FreqStep; }, 2},
            {"TRF", 30, [](auto& o) { o.TrfEnable = 1; }, 1, false, 0, [](auto& o) { return o.TrfEnable; },
             0},
            {"VOX delay", 32, [](auto& o) { o.VoxDelay = 200; }, 0, true, 3,
             [](auto& o) { return o.VoxDelay; }, 3},
            {"squelch B", 19, [](auto& o) { o.SquelchB = 9; }, 9, false, 1,
             [](auto& o) { return o.SquelchB; }, 1},
        };
        for (const auto& c : cases) {
            for (bool pick : {false, true}) {
                Env env;
                c.set(env.option);
                const OptionRecord before = env.option;
                FrmOption d(env.option, env.channels, env.texts);
                QVERIFY2(List(d, c.list)->currentIndex() == c.shown, c.what);
                QCOMPARE(d.Table().ShowsOutside(QStringLiteral("Combo1_%1").arg(c.list)), c.outside);
                if (pick) List(d, c.list)->setCurrentIndex(c.pick);
                d.accept();
                QVERIFY2(c.value(env.option) == (pick ? c.stored : c.value(before)), c.what);
            }
        }
    }

    void cancelDropsEveryChange() {
        Env env;
        env.option.Backlight = 0;
        const OptionRecord before = env.option;
        FrmOption d(env.option, env.channels, env.texts);
        List(d, 7)->setCurrentIndex(2);
        List(d, 0)->setCurrentIndex(1);
        Get<QCheckBox>(d, "Check2")->setChecked(true);
        Box(d, "Text2")->setText("42");
        QCOMPARE(d.WorkOption().Backlight, 3);  // the copy takes changes at once
        d.reject();
        QVERIFY(env.option == before);
    }

    void channelLockAndDisplayMode() {
        {
            // Locked at opening: display mode shown as channel number and
            // disabled, its stored value kept.
            Env env;
            env.option.ChannelLock = 1;
            env.option.DisplayModeA = 2;
            FrmOption d(env.option, env.channels, env.texts);
            QCOMPARE(List(d, 1)->currentIndex(), 1);
            QVERIFY(!List(d, 1)->isEnabled());
            QVERIFY(!List(d, 2)->isEnabled());
            QVERIFY(!List(d, 5)->isEnabled());
            d.accept();
            QCOMPARE(env.option.DisplayModeA, 2);
        }
        {
            // Locking in the open dialog sets the display mode; unlocking
            // enables it again and keeps it.
            Env env;
            FrmOption d(env.option, env.channels, env.texts);
            QVERIFY(List(d, 1)->isEnabled());
            QVERIFY(List(d, 2)->isEnabled());
            List(d, 0)->setCurrentIndex(1);
            QCOMPARE(d.WorkOption().DisplayModeA, 1);
            QCOMPARE(d.WorkOption().ChannelLock, 1);
            QVERIFY(!List(d, 1)->isEnabled());
            QVERIFY(!List(d, 5)->isEnabled());
            List(d, 0)->setCurrentIndex(0);
            QVERIFY(List(d, 1)->isEnabled());
            QCOMPARE(List(d, 1)->currentIndex(), 1);
            List(d, 1)->setCurrentIndex(2);
            QVERIFY(List(d, 2)->isEnabled());
            QVERIFY(List(d, 5)->isEnabled());
            d.accept();
            QCOMPARE(env.option.ChannelLock, 0);
            QCOMPARE(env.option.DisplayModeA, 2);
        }
        {
            Env env;
            env.option.DisplayModeA = 1;
            FrmOption d(env.option, env.channels, env.texts);
            QVERIFY(List(d, 1)->isEnabled());
            QVERIFY(!List(d, 2)->isEnabled());
            QVERIFY(!List(d, 5)->isEnabled());
        }
    }

    void voxTickEnablesItsLists() {
        Env env;
        env.option.VoxOn = 1;
        env.option.VoxLevel = 4;
        env.option.VoxDelay = 7;
        FrmOption d(env.option, env.channels, env.texts);
        auto* vox = Get<QCheckBox>(d, "Check2");
        QVERIFY(vox->isChecked());
        QVERIFY(List(d, 32)->isEnabled() && List(d, 33)->isEnabled());
        vox->setChecked(false);
        QVERIFY(!List(d, 32)->isEnabled() && !List(d, 33)->isEnabled());
        d.accept();
        QCOMPARE(env.option.VoxOn, 0);
        QCOMPARE(env.option.VoxLevel, 4);
        QCOMPARE(env.option.VoxDelay, 7);

        Env off;
        FrmOption d2(off.option, off.channels, off.texts);
        QVERIFY(!List(d2, 32)->isEnabled());
        Get<QCheckBox>(d2, "Check2")->setChecked(true);
        QVERIFY(List(d2, 32)->isEnabled());
        d2.accept();
        QCOMPARE(off.option.VoxOn, 1);
    }

    void passwordBox() {
        for (int on : {0, 1}) {
            Env env;
            env.option.PowerOnPasswordOn = static_cast<std::int16_t>(on);
            env.option.PowerOnPassword = "123";
            FrmOption d(env.option, env.channels, env.texts);
            QLineEdit* box = Box(d, "Text2");
            QCOMPARE(box->text(), QString("123"));
            QCOMPARE(box->isVisibleTo(&d), on == 1);
            QCOMPARE(box->maxLength(), 6);
            // Hidden or not, its text goes back on OK.
            box->setText("98765");
            d.accept();
            QCOMPARE(env.option.PowerOnPassword.str(), std::string("98765 "));
            QCOMPARE(int(env.option.PowerOnPasswordOn), on);
        }
    }

    // Only digits go into the password box; characters 127 and above are
    // refused too (the radio's keypad could not enter them at power-on).
    void passwordBoxFilter() {
        Env env;
        env.option.PowerOnPasswordOn = 1;
        FrmOption d(env.option, env.channels, env.texts);
        QVERIFY(ShowActive(d));
        QLineEdit* box = Box(d, "Text2");
        box->setFocus();
        Type(box, QString::fromUtf8("1a -2\u00e9\u00ff\u007f\u00803\u4e2d4567"));
        QCOMPARE(box->text(), QString("123456"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("12345"));
        d.accept();
        QCOMPARE(env.option.PowerOnPassword.str(), std::string("12345 "));
    }

    // A password a data file brought with characters above 127 is shown and
    // written back as it was.
    void loadedPasswordKeptByteForByte() {
        Env env;
        env.option.PowerOnPassword = std::string(
            "1\xE9\xFF"
            "2",
            4);
        FrmOption d(env.option, env.channels, env.texts);
        QCOMPARE(Box(d, "Text2")->text().size(), 4);
        d.accept();
        QCOMPARE(env.option.PowerOnPassword.str(), std::string("1\xE9\xFF"
                                                               "2  ",
                                                               6));
    }

    void powerOnBoxes() {
        Env env;
        env.option.PowerOnText = "AB C";
        FrmOption d(env.option, env.channels, env.texts);
        QStringList shown;
        for (int i = 0; i < 7; ++i) shown << Box(d, qPrintable(QString("Text1_%1").arg(i)))->text();
        QCOMPARE(shown, QStringList({"A", "B", "", "C", "", "", ""}));

        QVERIFY(ShowActive(d));
        QLineEdit* third = Box(d, "Text1_2");
        third->setFocus();
        QTRY_VERIFY(third->hasFocus());
        // Refused: blank, punctuation, characters 127 and above, Chinese.
        for (const char* typed : {" ", "~", "\\", ".", "\u007f", "\u0080", "\u00e9", "\u00ff", "\u4e2d"}) {
            Type(third, QString::fromUtf8(typed));
            QVERIFY2(third->text().isEmpty() && third->hasFocus(), typed);
        }
        QTest::keyClicks(third, "x");  // small letters become capitals, focus moves on
        QCOMPARE(third->text(), QString("X"));
        QVERIFY(Box(d, "Text1_3")->hasFocus());
        QTest::keyClicks(Box(d, "Text1_3"), "-");
        QCOMPARE(Box(d, "Text1_3")->text(), QString("-"));
        QVERIFY(Box(d, "Text1_4")->hasFocus());
        Box(d, "Text1_0")->clear();  // an empty box stores a blank
        Box(d, "Text1_6")->setText("9");
        d.accept();
        QCOMPARE(env.option.PowerOnText.str(), std::string(" BX-  9 "));
    }

    void loadedPowerOnTextKeptByteForByte() {
        Env env;
        env.option.PowerOnText = std::string("A\xB0\xA1Z", 4);
        FrmOption d(env.option, env.channels, env.texts);
        d.accept();
        QCOMPARE(env.option.PowerOnText.str(), std::string("A\xB0\xA1Z    ", 8));
        // The new-data text (a NUL) shows empty boxes and goes back as blanks.
        Env fresh;
        FrmOption d2(fresh.option, fresh.channels, fresh.texts);
        QVERIFY(Box(d2, "Text1_0")->text().isEmpty());
        d2.accept();
        QCOMPARE(fresh.option.PowerOnText.str(), std::string(8, ' '));
    }

    void enterMovesOn() {
        Env env;
        FrmOption d(env.option, env.channels, env.texts);
        QVERIFY(ShowActive(d));
        List(d, 0)->setFocus();
        QTRY_VERIFY(List(d, 0)->hasFocus());
        QTest::keyClick(List(d, 0), Qt::Key_Return);
        QVERIFY(List(d, 1)->hasFocus());
        QVERIFY(d.isVisible());
    }

    // A value outside a list shows the first entry; the user picking that
    // very entry (no change of the entry shown) stores its value.
    void pickOfTheEntryShownStores() {
        const struct {
            const char* what;
            int list;
            Set set;
            Value value;
            int stored;
        } cases[] = {
            {"channel A 6 of channels 3, 5, 12", 3, [](auto& o) { o.MemChannelA = 6; },
             [](auto& o) { return o.MemChannelA; }, 2},
            {"backlight 0", 7, [](auto& o) { o.Backlight = 0; }, [](auto& o) { return o.Backlight; }, 1},
            {"volume 0", 11, [](auto& o) { o.SpeakerVolume = 0; }, [](auto& o) { return o.SpeakerVolume; },
             1},
            {"TOT 31", 24, [](auto& o) { o.TOT = 31; }, [](auto& o) { return o.TOT; }, 0},
            {"VOX delay 200", 32, [](auto& o) { o.VoxDelay = 200; }, [](auto& o) { return o.VoxDelay; }, 0},
        };
        for (const auto& c : cases) {
            Env env;
            c.set(env.option);
            env.option.VoxOn = 1;
            FrmOption d(env.option, env.channels, env.texts);
            QComboBox* list = List(d, c.list);
            QCOMPARE(list->currentIndex(), 0);
            list->showPopup();
            list->view()->setCurrentIndex(list->view()->model()->index(0, 0));
            QTest::keyClick(list->view(), Qt::Key_Return);
            d.accept();
            QVERIFY2(c.value(env.option) == c.stored, c.what);
        }
    }

    // Locking sets the display mode to channel numbers every time, also when
    // the list still shows them from the lock the dialog opened with.
    void lockingAgainSetsTheDisplayMode() {
        Env env;
        env.option.ChannelLock = 1;
        env.option.DisplayModeA = 0;
        FrmOption d(env.option, env.channels, env.texts);
        QCOMPARE(List(d, 1)->currentIndex(), 1);
        List(d, 0)->setCurrentIndex(0);
        QCOMPARE(d.WorkOption().DisplayModeA, 0);
        List(d, 0)->setCurrentIndex(1);
        d.accept();
        QCOMPARE(env.option.ChannelLock, 1);
        QCOMPARE(env.option.DisplayModeA, 1);
    }

    // A check box the user did not touch stores nothing, as a list does.
    void untouchedCheckBoxesStoreNothing() {
        Env env;
        env.option.VoxOn = 2;
        env.option.PowerOnPasswordOn = 255;
        FrmOption d(env.option, env.channels, env.texts);
        QVERIFY(Get<QCheckBox>(d, "Check2")->isChecked());
        d.accept();
        QCOMPARE(env.option.VoxOn, 2);
        QCOMPARE(env.option.PowerOnPasswordOn, 255);
    }

    // Every list of the dialog: pick its first and its last entry, OK, and
    // read the image byte (or bit) the radio gets. The table is written from
    // the image layout and the lists' entries, not from the dialog's code, so
    // two fields exchanged, a list one entry short or an index stored as a
    // number all show. Nothing else of the image may change, except where
    // the dialog itself ties two lists together.
    void everyListReachesItsImageByte() {
        struct Case {
            int list;
            int address;
            int bit;  // -1: the whole byte
            int first;
            int last;
            int also = -1;  // an address the pick changes too
        };
        // Memory channels 3, 5 and 12 (Env): the channel lists store number - 1.
        const Case cases[] = {
            {0, 0x321B, 4, 0, 1, 0x3202},  // channel lock; locked shows channel numbers
            {1, 0x3202, -1, 0, 2},         // display mode A
            {2, 0x3261, -1, 0, 1},         // work mode A
            {3, 0x3260, -1, 2, 11},        // memory channel A
            {5, 0x3268, -1, 0, 1},         // work mode B
            {6, 0x3267, -1, 2, 11},        // memory channel B
            {7, 0x320D, -1, 1, 3},         // backlight, the number itself
            {8, 0x3211, -1, 0, 1},         // display direction
            {9, 0x3212, -1, 0, 31},        // microphone key brightness
            {10, 0x3200, -1, 0, 5},        // key beep
            {11, 0x3206, -1, 1, 36},       // speaker volume, the number itself
            {12, 0x3213, -1, 0, 2},        // speaker switch
            {13, 0x3219, -1, 0, 2},        // tail elimination frequency
            {14, 0x3218, -1, 0, 4},        // tail elimination method
            {15, 0x320A, -1, 0, 1},        // automatic power-on
            {16, 0x320F, -1, 0, 3},        // automatic power-off
            {17, 0x321B, 2, 0, 1},         // reset at power-on
            {18, 0x3204, -1, 0, 9},        // squelch A
            {19, 0x3205, -1, 0, 9},        // squelch B
            {20, 0x3208, -1, 0, 2},        // scan mode
            {21, 0x3209, -1, 0, 2},        // scan resume
            {22, 0x320B, -1, 0, 1},        // main/sub direction
            {23, 0x320C, -1, 0, 1},        // channel path
            {24, 0x320E, -1, 0, 30},       // time-out timer
            {25, 0x3210, -1, 0, 3},        // pilot tone
            {26, 0x321B, 3, 0, 1},         // channel storage
            {27, 0x321B, 5, 0, 1},         // SQL key function
            {28, 0x3201, -1, 0, 8},        // frequency step
            {29, 0x321B, 0, 0, 1},         // knob mode
            {30, 0x321B, 1, 0, 1},         // TRF
            {32, 0x321E, -1, 0, 8},        // VOX delay, index
            {33, 0x321D, -1, 0, 8},        // VOX level, index
        };
        QCOMPARE(int(std::size(cases)), 32);
        const auto imageOf = [](const OptionRecord& o) {
            CommImage image;
            InitCommData(image);
            const bool ok = SetCommDataByOption(o, 0, image);
            if (!ok) qFatal("the option record does not encode");
            return image.CommData;
        };
        for (const Case& c : cases) {
            for (bool last : {false, true}) {
                Env env;
                env.option.VoxOn = 1;  // the VOX lists are open
                const auto before = imageOf(env.option);
                FrmOption d(env.option, env.channels, env.texts);
                QComboBox* list = List(d, c.list);
                const int pick = last ? list->count() - 1 : 0;
                list->setCurrentIndex(pick == 0 ? 1 : 0);  // a pick, even of the entry shown
                list->setCurrentIndex(pick);
                d.accept();
                const auto after = imageOf(env.option);
                const QByteArray what = QStringLiteral("Combo1_%1 entry %2").arg(c.list).arg(pick).toUtf8();
                const int want = last ? c.last : c.first;
                const auto at = static_cast<std::size_t>(c.address);
                const int got = c.bit < 0 ? after[at] : (after[at] >> c.bit) & 1;
                QVERIFY2(got == want,
                         what + " stores " + QByteArray::number(got) + ", not " + QByteArray::number(want));
                for (std::size_t a = 0; a < after.size(); ++a) {
                    if (static_cast<int>(a) == c.also) continue;
                    const int mask = a == at ? (c.bit < 0 ? 0 : ~(1 << c.bit) & 0xFF) : 0xFF;
                    QVERIFY2((after[a] & mask) == (before[a] & mask),
                             what + " changes the byte at " + QByteArray::number(int(a), 16));
                }
            }
        }
    }
};

QTEST_MAIN(FrmOptionTest)
#include "FrmOptionTest.moc"
