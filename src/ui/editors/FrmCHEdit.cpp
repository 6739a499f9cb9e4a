#include "ui/editors/FrmCHEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "image/Formats.h"
#include "radio/RadioData.h"
#include "radio/SignallingFixes.h"
#include "text/CodePage.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

// Text numbers of the dialog.
constexpr int kTextCaption = 1300;
constexpr int kTextOK = 101;
constexpr int kTextCancel = 102;
constexpr int kTextOff = 1206;
constexpr int kTextInvert = 1301;
constexpr int kTextShiftOff = 1210;
constexpr int kPowerTexts[] = {1205, 1221, 1204};
constexpr int kPttIdTexts[] = {1755, 1765, 1766, 1767};
constexpr int kSquelchTexts[] = {1784, 1785, 1786, 1787, 1788};
constexpr int kTextBusyOff = 1755;

// The signalling list's own texts.
const QString kDTMF = QStringLiteral("DTMF");
const QString k2Tone = QStringLiteral("2Tone");
const QString k5Tone = QStringLiteral("5Tone");

constexpr int kNameBoxes = 6;
constexpr int kFirstNameBox = 2;
constexpr int kReceiveBox = 0;
constexpr int kOffsetBox = 1;
constexpr int kTransmitBox = 10;
constexpr int kSquelchList = 9;
constexpr int kFullSquelchList = 11;

// Labels sit 100 twips left of their control.
constexpr int kLabelGap = 100 / 15;

// Shows the item at index, the first item when the index lies outside the list.
void SetListIndex(QComboBox* combo, int index) {
    if (combo->count() == 0) return;
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

int ListIndex(const QComboBox* combo) {
    return std::max(combo->currentIndex(), 0);
}

// The item whose text is the number, else the first item.
void SetListNumber(QComboBox* combo, int number) {
    const int at = combo->findText(QString::number(number));
    SetListIndex(combo, at);
}

int ChosenNumber(const QComboBox* combo) {
    if (combo->currentIndex() < 0) return 0;
    return combo->currentText().toInt();
}

std::int16_t I16(int v) {
    return static_cast<std::int16_t>(v);
}

}  // namespace

ChannelEditorSetup ChannelEditorSetupFor(RadioData& data, bool show2Tone) {
    ChannelEditorSetup setup;
    setup.Show2Tone = show2Tone;
    const auto& twoTone = data.signalling.Tone2.Entries;
    for (std::size_t k = 0; k < twoTone.size(); ++k)
        if (twoTone[k].Empty == 0) setup.TwoToneCodesInUse.push_back(static_cast<int>(k));
    const auto& fiveTone = data.signalling.Tone5.List;
    for (std::size_t k = 0; k < fiveTone.size(); ++k)
        if (fiveTone[k].Empty == 0) setup.FiveToneIdsInUse.push_back(static_cast<int>(k));
    setup.FixMemChannelRefs = [&data] { FixMemChannelRefs(data); };
    return setup;
}

FrmCHEdit::FrmCHEdit(RadioData& data, int channelNo, const UserIo& io, ChannelEditorSetup setup,
                     QWidget* parent)
    : QDialog(parent), data_(data), channelNo_(channelNo), io_(io), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("FrmCHEdit"));
    BuildControls();
    LoadTexts();
    const int at = FindChannelIndex(data_.channels, channelNo_);
    current_ =
        at >= 0 ? data_.channels.UFreData[static_cast<std::size_t>(at)] : DefaultChannelRecord(channelNo_);
    ReserveListColumns();
    ShowRecord();
    const std::string rx = CutAtNul(current_.RxFreq.str());
    if (current_.Present == 1 && !rx.empty() && rx != "FFFFFFFFF")
        EnableAll();
    else
        DisableAllButReceive();
    InstallEnterMovesOn(this);
    text1(kReceiveBox)->setFocus();
}

FrmCHEdit::~FrmCHEdit() {
    // The boxes outlive this part of the dialog; their last focus change must
    // not come here.
    text1(kTransmitBox)->removeEventFilter(this);
    text2_->removeEventFilter(this);
}

void FrmCHEdit::BuildControls() {
    auto line = [this](int index) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(index));
        text1_[index] = box;
        return box;
    };
    auto combo = [this](std::map<int, QComboBox*>& group, const char* name, int index) {
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
        list->setMaxVisibleItems(16);
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        group[index] = list;
        return list;
    };
    auto label = [this](std::map<int, QLabel*>& group, const char* name, int index) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        group[index] = l;
        return l;
    };
    auto check = [this](const QString& name) {
        auto* c = new QCheckBox(this);
        c->setObjectName(name);
        return c;
    };

    // Creation order is the order Tab and Enter go through the fields: the
    // left column, the right column, the check boxes, the buttons.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kLabelGap);
    grid->setVerticalSpacing(6);
    int row = 0;
    grid->addWidget(label(label1_, "Label1", 0), row, 0);
    grid->addWidget(line(kReceiveBox), row, 1);
    ++row;
    grid->addWidget(label(label1_, "Label1", 3), row, 0);
    grid->addWidget(line(kTransmitBox), row, 1);
    ++row;
    grid->addWidget(label(label1_, "Label1", 2), row, 0);
    auto* names = new QHBoxLayout;
    names->setSpacing(2);
    for (int k = 0; k < kNameBoxes; ++k) {
        QLineEdit* box = line(kFirstNameBox + k);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) + 14);
        names->addWidget(box);
    }
    names->addStretch();
    grid->addLayout(names, row, 1, 1, 3);
    ++row;
    grid->addWidget(label(label2_, "Label2", 5), row, 0);
    grid->addWidget(combo(combo1_, "Combo1", 5), row, 1);
    grid->addWidget(combo(combo3_, "Combo3", 0), row, 2);
    grid->addWidget(combo(combo3_, "Combo3", 2), row, 2);
    check2_[0] = check(QStringLiteral("Check2_0"));
    grid->addWidget(check2_[0], row, 3);
    ++row;
    grid->addWidget(label(label2_, "Label2", 10), row, 0);
    grid->addWidget(combo(combo1_, "Combo1", 10), row, 1);
    grid->addWidget(combo(combo3_, "Combo3", 1), row, 2);
    grid->addWidget(combo(combo3_, "Combo3", 3), row, 2);
    check2_[1] = check(QStringLiteral("Check2_1"));
    grid->addWidget(check2_[1], row, 3);
    ++row;
    label3_ = new QLabel(this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label3_, row, 0);
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    grid->addWidget(text2_, row, 1);
    ++row;
    grid->addWidget(label(label2_, "Label2", 4), row, 0);
    grid->addWidget(combo(combo1_, "Combo1", 4), row, 1);
    for (int k = 0; k < 3; ++k) grid->addWidget(combo(combo4_, "Combo4", k), row, 2);

    // Right column.
    constexpr int kRightLabel = 5;
    constexpr int kRightList = 6;
    grid->setColumnMinimumWidth(4, 16);
    const int rightRows[][2] = {{1, 0}, {2, 1}, {13, 2}, {7, 3}, {8, 4}, {9, 5}};
    for (const auto& [index, r] : rightRows) {
        grid->addWidget(label(label2_, "Label2", index), r, kRightLabel);
        QComboBox* list = combo(combo1_, "Combo1", index);
        grid->addWidget(list, r, kRightList);
    }
    grid_ = grid;

    check1_ = check(QStringLiteral("Check1"));
    check6_ = check(QStringLiteral("Check6"));
    check4_[0] = check(QStringLiteral("Check4_0"));
    check4_[1] = check(QStringLiteral("Check4_1"));
    auto* checks = new QHBoxLayout;
    checks->setSpacing(24);
    for (QCheckBox* c : {check1_, check6_, check4_[0], check4_[1]}) checks->addWidget(c);
    checks->addStretch();

    commandOK_ = new QPushButton(this);
    commandOK_->setObjectName(QStringLiteral("CommandOK"));
    commandCancel_ = new QPushButton(this);
    commandCancel_->setObjectName(QStringLiteral("CommandCancel"));
    // Cancel leaves without checking the frequencies: a click on it must not
    // take the focus from the transmit box first.
    commandCancel_->setFocusPolicy(Qt::TabFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(commandOK_);
    buttons->addWidget(commandCancel_);

    // Controls the window keeps without showing them.
    label(label1_, "Label1", 1)->hide();
    line(kOffsetBox)->hide();
    combo2_ = new QComboBox(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->hide();
    label(label2_, "Label2", 0)->hide();
    for (int index : {0, 3, 6, 11, 12, 14}) combo(combo1_, "Combo1", index)->hide();
    check5_ = check(QStringLiteral("Check5"));
    check3_ = check(QStringLiteral("Check3"));
    check7_ = check(QStringLiteral("Check7"));
    for (QCheckBox* c : {check5_, check3_, check7_}) c->hide();

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(8);
    top->addLayout(checks);
    top->addSpacing(8);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Key filters.
    InstallKeyFilter(text1(kReceiveBox), DigitsAndPointAlphabet(9));
    InstallKeyFilter(text1(kTransmitBox), AsciiAlphabet(9));
    InstallKeyFilter(text1(kOffsetBox), DigitsAndPointAlphabet(9));
    for (int k = 0; k < kNameBoxes; ++k) InstallKeyFilter(text1(kFirstNameBox + k), NameAlphabet());
    InstallKeyFilter(text2_, DigitsAndPointAlphabet(5));
    const int freqWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000.000000")) + 12;
    text1(kReceiveBox)->setFixedWidth(freqWidth);
    text1(kTransmitBox)->setFixedWidth(freqWidth);
    text2_->setFixedWidth(freqWidth);
    text1(kTransmitBox)->installEventFilter(this);
    text2_->installEventFilter(this);

    connect(text1(kReceiveBox), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (loading_) return;
        if (text.isEmpty())
            DisableAllButReceive();
        else
            EnableAll();
    });
    connect(combo1(5), &QComboBox::currentIndexChanged, this, [this] { OnToneTypeChosen(true); });
    connect(combo1(10), &QComboBox::currentIndexChanged, this, [this] { OnToneTypeChosen(false); });
    connect(combo1(4), &QComboBox::currentIndexChanged, this, [this] { OnSignallingChosen(); });
    connect(combo1(7), &QComboBox::currentIndexChanged, this, [this] { OnPttIdChosen(true); });
    connect(combo1(8), &QComboBox::currentIndexChanged, this, [this] { OnPttIdChosen(false); });
    connect(check4_[0], &QCheckBox::toggled, this, [this] { OnReverseTalkAroundChanged(true); });
    connect(check4_[1], &QCheckBox::toggled, this, [this] { OnReverseTalkAroundChanged(false); });
    connect(commandOK_, &QPushButton::clicked, this, &FrmCHEdit::accept);
    connect(commandCancel_, &QPushButton::clicked, this, &FrmCHEdit::reject);
}

void FrmCHEdit::LoadTexts() {
    const Texts& t = io_.texts;
    auto text = [&t](int n) { return Q(t.LangText(n)); };
    setWindowTitle(text(kTextCaption) + QStringLiteral("--- CH ") + Q(ChannelLabel(channelNo_)));
    commandOK_->setText(text(kTextOK));
    commandCancel_->setText(text(kTextCancel));

    label1_[0]->setText(text(1101));
    label1_[1]->setText(text(1102));
    label1_[2]->setText(text(1103));
    label1_[3]->setText(text(1140));
    const std::pair<int, int> labels2[] = {{0, 1104}, {1, 1106}, {2, 1109}, {4, 1110},
                                           {7, 1743}, {8, 1744}, {9, 1745}, {13, 1717}};
    for (const auto& [index, n] : labels2) label2_[index]->setText(text(n));
    label2_[5]->setText(text(1107) + " " + text(1112));
    label2_[10]->setText(text(1107) + " " + text(1113));
    label3_->setText(text(1160));
    check1_->setText(text(1105));
    check6_->setText(text(1111));
    check4_[0]->setText(text(1207));
    check4_[1]->setText(text(1114));
    check5_->setText(text(1213));
    check3_->setText(text(1116));
    check7_->setText(text(1142));
    for (auto& [index, c] : check2_) c->setText(text(kTextInvert));

    auto fill = [](QComboBox* combo, const QStringList& items) {
        combo->clear();
        combo->addItems(items);
    };
    auto fromCore = [](const std::vector<std::string>& names) {
        QStringList items;
        for (const auto& n : names) items << Q(n);
        return items;
    };
    fill(combo2_, {text(kTextShiftOff), "+", "-", "TX"});
    fill(combo1(0), fromCore(StepNames()));
    fill(combo1(1), fromCore(BandwidthNames()));
    QStringList power;
    for (int n : kPowerTexts) power << text(n);
    fill(combo1(2), power);
    const QStringList toneTypes = {text(kTextOff), "CTCSS", "DCS"};
    fill(combo1(5), toneTypes);
    fill(combo1(10), toneTypes);
    QStringList ctcss = fromCore(CTCSSNames());
    ctcss << QStringLiteral("Define");
    fill(combo3_[0], ctcss);
    fill(combo3_[1], ctcss);
    const QStringList dcs = fromCore(DCSCodes());
    fill(combo3_[2], dcs);
    fill(combo3_[3], dcs);
    QStringList signalling = {text(kTextOff), kDTMF};
    if (setup_.Show2Tone) signalling << k2Tone;
    signalling << k5Tone;
    fill(combo1(4), signalling);
    QStringList memories;
    for (int m = 1; m <= 16; ++m) memories << QStringLiteral("M%1").arg(m);
    fill(combo4_[0], memories);
    QStringList twoTone;
    for (int n : setup_.TwoToneCodesInUse) twoTone << QString::number(n);
    fill(combo4_[1], twoTone);
    QStringList fiveTone;
    for (int n : setup_.FiveToneIdsInUse) fiveTone << QString::number(n);
    fill(combo4_[2], fiveTone);
    QStringList ptt;
    for (int n : kPttIdTexts) ptt << text(n);
    fill(combo1(7), ptt);
    fill(combo1(8), ptt);
    QStringList squelch;
    for (int n : kSquelchTexts) squelch << text(n);
    fill(combo1(kFullSquelchList), squelch);
    fill(combo1(13), {text(kTextBusyOff), "Repeater", "Busy"});
}

void FrmCHEdit::ReserveListColumns() {
    // The tone, code and invert controls come and go with the choices: their
    // columns keep their width so that the window does not jump.
    int lists = 0;
    for (auto& [i, c] : combo3_) lists = std::max(lists, c->sizeHint().width());
    for (auto& [i, c] : combo4_) lists = std::max(lists, c->sizeHint().width());
    int invert = 0;
    for (auto& [i, c] : check2_) invert = std::max(invert, c->sizeHint().width());
    grid_->setColumnMinimumWidth(2, lists);
    grid_->setColumnMinimumWidth(3, invert);
    // Lists of one column share one width.
    for (const auto& column : {std::vector<int>{5, 10, 4}, std::vector<int>{1, 2, 13, 7, 8, 9}}) {
        int width = 0;
        // The squelch list may grow to the full list.
        for (int i : column)
            width = std::max(width, combo1(i == kSquelchList ? kFullSquelchList : i)->sizeHint().width());
        for (int i : column) combo1(i)->setMinimumWidth(width);
    }
}

void FrmCHEdit::ShowRecord() {
    loading_ = true;
    const FreData& r = current_;
    for (auto& [i, c] : combo3_) c->hide();
    for (auto& [i, c] : check2_) c->hide();
    for (auto& [i, c] : combo4_) c->hide();

    const QString rx = r.Present == 1 ? Q(DigitsToFreqText(r.RxFreq.str(), io_)) : QString();
    text1(kReceiveBox)->setText(rx);
    const QString offset = Q(DigitsToFreqText(r.TxFreq.str(), io_));
    text1(kOffsetBox)->setText(offset);
    SetListIndex(combo2_, r.ShiftDir);
    const auto rxValue = ParseNumber(S(rx));
    const auto offsetValue = ParseNumber(S(offset));
    QString tx;
    switch (combo2_->currentIndex()) {
        case 1:
        case 2:
            if (rxValue)
                tx = Q(FormatNumber(
                    *rxValue + (combo2_->currentIndex() == 1 ? 1 : -1) * offsetValue.value_or(0.0),
                    "#0.00000"));
            break;
        case 3:
            if (offsetValue) tx = Q(FormatNumber(*offsetValue, "#0.00000"));
            break;
        default:
            if (rxValue) tx = Q(FormatNumber(*rxValue, "#0.00000"));
            break;
    }
    text1(kTransmitBox)->setText(tx);
    FollowIfWithoutShift();

    const QString name = Q(GbkToUtf8(CutAtNul(r.Name.str())));
    for (int k = 0; k < kNameBoxes; ++k)
        text1(kFirstNameBox + k)->setText(k < name.size() ? QString(name.at(k)).trimmed() : QString());

    SetListIndex(combo1(0), r.StepIndex);
    SetListIndex(combo1(1), r.Bandwidth);
    SetListIndex(combo1(2), r.TxPower);
    SetListIndex(combo1(5), r.RxToneType);
    SetListIndex(combo1(10), r.TxToneType);
    SetListIndex(combo1(7), r.DTMFPTTID);
    SetListIndex(combo1(8), r.FiveTonePTTID);
    SetListIndex(combo1(13), r.BusyLock);
    const QString signalling = r.OptSignal == 1   ? kDTMF
                               : r.OptSignal == 2 ? k2Tone
                               : r.OptSignal == 3 ? k5Tone
                                                  : "";
    SetListIndex(combo1(4), signalling.isEmpty() ? 0 : combo1(4)->findText(signalling));

    SetListIndex(combo3_[0], r.RxCTCSS);
    SetListIndex(combo3_[1], r.TxCTCSS);
    SetListIndex(combo3_[2], r.RxDCS & 511);
    SetListIndex(combo3_[3], r.TxDCS & 511);
    check2_[0]->setChecked((r.RxDCS & 512) != 0);
    check2_[1]->setChecked((r.TxDCS & 512) != 0);
    SetListIndex(combo4_[0], r.DTMFCode);
    SetListNumber(combo4_[1], r.TwoToneCode);
    SetListNumber(combo4_[2], r.FiveToneID);

    check1_->setChecked(r.TxInhibit != 0);
    check6_->setChecked(r.ScanAdd != 0);
    check4_[0]->setChecked(r.Reverse != 0);
    check4_[1]->setChecked(r.TalkAround != 0);
    check5_->setChecked(r.Scrambler != 0);
    text2_->setText(Q(FormatNumber(r.UserCTCSS / 10.0, "#0.0")));

    const QString chosen = combo1(4)->currentText();
    if (chosen == kDTMF) combo4_[0]->show();
    if (chosen == k5Tone) combo4_[2]->show();
    for (int side = 0; side < 2; ++side) {
        const int type = combo1(side == 0 ? 5 : 10)->currentIndex();
        if (type == 1) combo3_[side]->show();
        if (type == 2) {
            combo3_[side + 2]->show();
            check2_[side]->show();
        }
    }

    RebuildSquelchList();
    const int squelch = combo1(kSquelchList)->findText(combo1(kFullSquelchList)->itemText(r.SquelchMode));
    SetListIndex(combo1(kSquelchList), squelch);
    loading_ = false;
}

void FrmCHEdit::DisableAllButReceive() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == text1(kReceiveBox)) continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            w->setEnabled(false);
    }
}

void FrmCHEdit::EnableAll() {
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            w->setEnabled(true);
    // Memory channels only are scanned; the relay slot and split channels have
    // no talk-around.
    check6_->setEnabled(channelNo_ >= 1 && channelNo_ <= kMemoryChannelCount);
    check4_[1]->setEnabled(channelNo_ != kChannelTRF && combo2_->currentIndex() != 3);
}

void FrmCHEdit::OnToneTypeChosen(bool receive) {
    if (loading_) return;
    const int side = receive ? 0 : 1;
    const int type = combo1(receive ? 5 : 10)->currentIndex();
    combo3_[side]->hide();
    combo3_[side + 2]->hide();
    check2_[side]->hide();
    if (type == 1) {
        combo3_[side]->setCurrentIndex(0);
        combo3_[side]->show();
    } else if (type == 2) {
        combo3_[side + 2]->setCurrentIndex(0);
        check2_[side]->setChecked(false);
        combo3_[side + 2]->show();
        check2_[side]->show();
    }
    RebuildSquelchList();
}

void FrmCHEdit::OnSignallingChosen() {
    if (loading_) return;
    for (auto& [i, c] : combo4_) c->hide();
    const QString chosen = combo1(4)->currentText();
    QComboBox* codes = chosen == kDTMF ? combo4_[0] : chosen == k5Tone ? combo4_[2] : nullptr;
    if (codes) {
        if (codes->count() > 0) codes->setCurrentIndex(0);
        codes->show();
    }
    RebuildSquelchList();
}

void FrmCHEdit::OnPttIdChosen(bool dtmf) {
    if (loading_) return;
    QComboBox* chosen = combo1(dtmf ? 7 : 8);
    QComboBox* other = combo1(dtmf ? 8 : 7);
    if (chosen->currentIndex() > 0) other->setCurrentIndex(0);
}

void FrmCHEdit::OnReverseTalkAroundChanged(bool reverse) {
    if (loading_) return;
    QCheckBox* changed = check4_[reverse ? 0 : 1];
    QCheckBox* other = check4_[reverse ? 1 : 0];
    if (changed->isChecked()) other->setChecked(false);
    RebuildSquelchList();
}

void FrmCHEdit::RebuildSquelchList() {
    QComboBox* squelch = combo1(kSquelchList);
    const QComboBox* full = combo1(kFullSquelchList);
    const QString kept = squelch->currentText();
    const int toneType = check4_[0]->isChecked() ? combo1(10)->currentIndex() : combo1(5)->currentIndex();
    const bool tone = toneType > 0;
    const bool signalling = combo1(4)->currentIndex() > 0;
    QStringList items = {full->itemText(0)};
    if (tone && signalling)
        items << full->itemText(1) << full->itemText(2) << full->itemText(3) << full->itemText(4);
    else if (tone)
        items << full->itemText(1);
    else if (signalling)
        items << full->itemText(2);
    const QSignalBlocker block(squelch);
    squelch->clear();
    squelch->addItems(items);
    SetListIndex(squelch, squelch->findText(kept));
}

QString FrmCHEdit::TransmitFallbackDigits(bool typedIsNumber, const std::string& rx) const {
    // With a shift the record keeps the offset, not a frequency: what stands
    // for the stored transmit frequency is the one the channel transmits on.
    if (current_.ShiftDir == 1 || current_.ShiftDir == 2) {
        SilentPrompter quiet;
        return Q(FreqTextToDigits(TxDisplayText(current_, UserIo{quiet, io_.texts})));
    }
    // A text that is no frequency at all stands for the frequency the channel
    // transmits on now: without a shift (or new) that is its receive frequency.
    if (!typedIsNumber && (current_.Present != 1 || current_.ShiftDir == 0)) return Q(FreqTextToDigits(rx));
    return Q(current_.TxFreq.str());
}

void FrmCHEdit::LeaveTransmitBox() {
    if (leaving_) return;
    leaving_ = true;
    const BandLimitTable& limits = data_.identity.BandLimits;
    const std::string rx = TxFreqChecked(S(text1(kReceiveBox)->text()), current_.RxFreq.str(), limits, io_);
    text1(kReceiveBox)->setText(Q(rx));
    // An empty transmit box means transmitting on the receive frequency; so
    // does a box that still shows the receive frequency of a channel without
    // shift, which thus stays without shift when only its receive frequency
    // changed.
    std::string typed = S(text1(kTransmitBox)->text().trimmed());
    if (typed.empty() || (followingTx_ && text1(kTransmitBox)->text() == *followingTx_)) typed = rx;
    const std::string tx =
        TxFreqChecked(typed, S(TransmitFallbackDigits(ParseNumber(typed).has_value(), rx)), limits, io_);
    text1(kTransmitBox)->setText(Q(tx));
    const auto r = ParseNumber(rx);
    const auto t = ParseNumber(tx);
    if (r && t) {
        if (SameBand(*r, *t, limits)) {
            const QString rxText = Q(FormatNumber(*r, "#0.00000"));
            const QString txText = Q(FormatNumber(*t, "#0.00000"));
            combo2_->setCurrentIndex(rxText == txText ? 0 : *r > *t ? 2 : 1);
            text1(kOffsetBox)->setText(Q(FormatNumber(std::fabs(*t - *r), "#0.00000")));
        } else {
            combo2_->setCurrentIndex(3);
            text1(kOffsetBox)->setText(Q(tx));
        }
    }
    FollowIfWithoutShift();
    if (!text1(kReceiveBox)->text().isEmpty()) EnableAll();
    leaving_ = false;
}

void FrmCHEdit::FollowIfWithoutShift() {
    if (combo2_->currentIndex() <= 0)
        followingTx_ = text1(kTransmitBox)->text();
    else
        followingTx_.reset();
}

bool FrmCHEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Focus lost to another window or a pop-up is not leaving the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == text1(kTransmitBox) && !text1(kReceiveBox)->text().trimmed().isEmpty())
                LeaveTransmitBox();
            else if (watched == text2_)
                text2_->setText(Q(CheckUserCTCSS(S(text2_->text()))));
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool FrmCHEdit::OtherMemoryChannelExists() const {
    const ChannelList& list = data_.channels;
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i) {
        const int n = list.UFreData[static_cast<std::size_t>(i)].ChannelNo;
        if (n != channelNo_ && n >= 1 && n <= kMemoryChannelCount) return true;
    }
    return false;
}

void FrmCHEdit::accept() {
    text2_->setText(Q(CheckUserCTCSS(S(text2_->text()))));
    const bool exists = ChannelExists(data_.channels, channelNo_);
    // Only an empty receive box removes the channel; a mistyped one is
    // corrected like any other frequency.
    if (text1(kReceiveBox)->text().trimmed().isEmpty()) {
        if (channelNo_ > kMemoryChannelCount) {
            io_.prompter.message(kVfoNullMessage);
            text1(kReceiveBox)->setFocus();
            return;
        }
        if (exists) {
            if (!OtherMemoryChannelExists()) {
                io_.prompter.message(kLastChannelMessage);
                text1(kReceiveBox)->setFocus();
                return;
            }
            DeleteChannel(data_.channels, channelNo_);
        }
    } else {
        LeaveTransmitBox();
        if (exists)
            ModifyUFreData(channelNo_);
        else
            AddNewUFreData(channelNo_);
    }
    if (setup_.FixMemChannelRefs) setup_.FixMemChannelRefs();
    QDialog::accept();
}

void FrmCHEdit::ModifyUFreData(int channel) {
    const int at = FindChannelIndex(data_.channels, channel);
    if (at < 0) return;
    FreData& entry = data_.channels.UFreData[static_cast<std::size_t>(at)];
    current_ = entry;
    ChannelData_Save();
    entry = current_;
}

void FrmCHEdit::AddNewUFreData(int channel) {
    current_.ChannelNo = I16(channel);
    ChannelData_Save();
    AddChannel(data_.channels, current_);
}

void FrmCHEdit::ChannelData_Save() {
    const BandLimitTable& limits = data_.identity.BandLimits;
    FreData& r = current_;
    r.Present = 1;

    const std::string rx = TxFreqChecked(S(text1(kReceiveBox)->text()), r.RxFreq.str(), limits, io_);
    text1(kReceiveBox)->setText(Q(rx));
    r.RxFreq = FreqTextToDigits(rx);

    int direction = ListIndex(combo2_);
    const std::string offsetText = S(text1(kOffsetBox)->text());
    const std::string tx = direction == 3 ? TxFreqChecked(offsetText, r.RxFreq.str(), limits, io_)
                                          : OffsetFromTx(offsetText, rx, direction, limits, io_);
    text1(kOffsetBox)->setText(Q(tx));
    combo2_->setCurrentIndex(direction);
    r.ShiftDir = I16(direction);
    r.TxFreq = FreqTextToDigits(tx);

    QString name;
    for (int k = 0; k < kNameBoxes; ++k) {
        const QString box = text1(kFirstNameBox + k)->text();
        name += box.isEmpty() ? QStringLiteral(" ") : box;
    }
    r.Name = Utf8ToGbkFitting(S(name), FixedText<6>::size());

    r.StepIndex = I16(ListIndex(combo1(0)));
    r.Bandwidth = I16(ListIndex(combo1(1)));
    r.TxPower = I16(ListIndex(combo1(2)));
    r.RxToneType = I16(ListIndex(combo1(5)));
    r.TxToneType = I16(ListIndex(combo1(10)));
    r.DTMFPTTID = I16(ListIndex(combo1(7)));
    r.FiveTonePTTID = I16(ListIndex(combo1(8)));
    r.BusyLock = I16(ListIndex(combo1(13)));
    r.SquelchMode = I16(std::max(combo1(kFullSquelchList)->findText(combo1(kSquelchList)->currentText()), 0));
    const QString signalling = combo1(4)->currentText();
    r.OptSignal = I16(signalling == kDTMF ? 1 : signalling == k2Tone ? 2 : signalling == k5Tone ? 3 : 0);

    r.RxCTCSS = I16(ListIndex(combo3_[0]));
    r.TxCTCSS = I16(ListIndex(combo3_[1]));
    auto dcs = [](const QComboBox* list, const QCheckBox* inverted) {
        if (list->currentIndex() < 0) return 0;
        return list->currentIndex() + (inverted->isChecked() ? 512 : 0);
    };
    r.RxDCS = I16(dcs(combo3_[2], check2_[0]));
    r.TxDCS = I16(dcs(combo3_[3], check2_[1]));
    r.DTMFCode = I16(ListIndex(combo4_[0]));
    r.TwoToneCode = I16(ChosenNumber(combo4_[1]));
    r.FiveToneID = I16(ChosenNumber(combo4_[2]));

    r.TxInhibit = check1_->isChecked() ? 1 : 0;
    r.Reverse = check4_[0]->isChecked() ? 1 : 0;
    r.TalkAround = check4_[1]->isChecked() ? 1 : 0;
    r.ScanAdd = check6_->isChecked() ? 1 : 0;
    r.Scrambler = check5_->isChecked() ? 1 : 0;
    r.UserCTCSS = UserCTCSSValue(S(text2_->text()));
}

}  // namespace zephil
