// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/FrmOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "base/TextUtil.h"
#include "base/Texts.h"
#include "image/OptionCodes.h"
#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/LabelledRows.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

constexpr int kTextCaption = 1701;
constexpr int kTextPowerOnLabel = 1739;
constexpr int kTextOff = 5303;
constexpr int kTextOn = 5304;
constexpr int kTextMinutes = 5306;
constexpr int kTextSeconds = 5307;
constexpr int kFirstLabelText = 5100;
constexpr int kFirstCheckText = 5200;
constexpr int kFirstFrameText = 5400;
constexpr int kTextVoxOn = 5502;

// Seven one-character boxes hold the power-on text; kPasswordLength caps the digits the password
// box takes.
constexpr int kPowerOnBoxes = 7;
constexpr int kPasswordLength = 6;

// A frame's value is its index in the frames array and also its offset from kFirstFrameText, so
// the frame kFrameOther (6) takes its title from text 5406; kFrames must stay equal to the number
// of values.
enum Frame { kFrameVox, kFrameTail, kFrameWorkMode, kFramePower, kFrameDisplay, kFrameVolume, kFrameOther };
constexpr int kFrames = 7;

// Lists that other controls depend on.
constexpr int kListChannelLock = 0;
// List numbers read by ApplyDependencies, LockChanged and EnableVox; they have to match the index
// fields of the entries OptionLists returns.
constexpr int kListDisplayMode = 1;
constexpr int kListWorkModeA = 2;
constexpr int kListWorkModeB = 5;
// The VOX lists are numbered 32 and 33, outside the run 0..30, and carry their own label text
// numbers.
constexpr int kListVoxDelay = 32;
constexpr int kListVoxLevel = 33;

// ListName(5) gives "Combo1_5", the list of WorkModeB.
QString ListName(int i) {
    return QStringLiteral("Combo1_%1").arg(i);
}

// One list of the dialog: Combo1(index) with Label1(index) in its frame.
struct OptionList {
    int index;
    // Decides which frame's rows this list joins; within a frame, the lists appear in the order
    // the table gives them.
    Frame frame;
    // Pointer to the OptionRecord member that the list reads and writes; it is bound to work_
    // through Field.
    std::int16_t OptionRecord::*field;
    QStringList entries;
    // Passed to Binding::AddList to choose how a list position and the stored value map to each
    // other.
    ValueRule rule = ValueRule::Index;
    // Text number of the label; 0: 5100 + index.
    int label = 0;
};

// Frames in the order they are laid out (and the focus goes through them):
// the left column, the middle column, the right column. The volume frame
// stands on the right, under the power frame, so the three columns are of
// about one height and the dialog has no empty corner.
constexpr Frame kLeftColumn[] = {kFrameWorkMode, kFrameDisplay};
constexpr Frame kMiddleColumn[] = {kFrameOther};
constexpr Frame kRightColumn[] = {kFrameVox, kFrameTail, kFramePower, kFrameVolume};

std::vector<OptionList> OptionLists(const Texts& t, const QStringList& channels) {
    const QString off = LangQText(t, kTextOff);
    const QStringList offOn = TextsByNumber(t, {kTextOff, kTextOn});
    using O = OptionRecord;
    using R = ValueRule;
    // The memory channel lists (3 and 6) offer the names from MemoryChannelList with
    // NumberMinusOne, and the numeric lists pass Number; every other entry keeps the default Index
    // rule.
    return {
        {0, kFrameWorkMode, &O::ChannelLock, TextsByNumber(t, {1796, 1797})},
        {1, kFrameWorkMode, &O::DisplayModeA, TextsByNumber(t, {5300, 5301, 5302})},
        {2, kFrameWorkMode, &O::WorkModeA, TextsByNumber(t, {5326, 5327})},
        {3, kFrameWorkMode, &O::MemChannelA, channels, R::NumberMinusOne},
        {5, kFrameWorkMode, &O::WorkModeB, TextsByNumber(t, {5326, 5327})},
        {6, kFrameWorkMode, &O::MemChannelB, channels, R::NumberMinusOne},
        {7, kFrameDisplay, &O::Backlight, NumberRange(1, 3), R::Number},
        {8, kFrameDisplay, &O::DisplayDirection, TextsByNumber(t, {5340, 5341})},
        {9, kFrameDisplay, &O::MicKeyBrightness, QStringList{off} + NumberRange(1, 31)},
        {10, kFrameVolume, &O::KeyBeep, QStringList{off} + NumberRange(1, 5)},
        {11, kFrameVolume, &O::SpeakerVolume, NumberRange(1, 36), R::Number},
        {12, kFrameVolume, &O::SpeakerSwitch, TextsByNumber(t, {5342, 5343, 5344})},
        {13, kFrameTail, &O::TailElimFreq, TextsByNumber(t, {kTextOff, 5321, 5322})},
        {14, kFrameTail, &O::TailElimMode, TextsByNumber(t, {kTextOff, 5323, 5324, 5325, 5332})},
        {kListVoxDelay,
         kFrameVox,
         &O::VoxDelay,
         {"0.5 S", "1.0 S", "1.5 S", "2.0 S", "2.5 S", "3.0 S", "3.5 S", "4.0 S", "4.5 S"},
         R::Index,
         5501},
        {kListVoxLevel, kFrameVox, &O::VoxLevel, NumberRange(1, 9), R::Index, 5500},
        {15, kFramePower, &O::AutoPowerOn, offOn},
        {16, kFramePower, &O::AutoPowerOff, TextsByNumber(t, {kTextOff, 5333, 5334, 5335})},
        {17, kFramePower, &O::PowerOnReset, offOn},
        {18, kFrameOther, &O::SquelchA, QStringList{off} + NumberRange(1, 9)},
        {19, kFrameOther, &O::SquelchB, QStringList{off} + NumberRange(1, 9)},
        {20, kFrameOther, &O::ScanMode, TextsByNumber(t, {5309, 5310, 5311})},
        {21,
         kFrameOther,
         &O::ScanResume,
         {"5 " + LangQText(t, kTextSeconds), "10 " + LangQText(t, kTextSeconds),
          "15 " + LangQText(t, kTextSeconds)}},
        {22, kFrameOther, &O::MainSubDirection, TextsByNumber(t, {5345, 5346})},
        {23, kFrameOther, &O::ChannelPath, TextsByNumber(t, {5347, 5348})},
        {24, kFrameOther, &O::TOT, QStringList{off} + NumberRange(1, 30, " " + LangQText(t, kTextMinutes))},
        {25, kFrameOther, &O::ToneBurst, TextsByNumber(t, {5315, 5316, 5317, 5318})},
        {26, kFrameOther, &O::ChannelStore, offOn},
        {27, kFrameOther, &O::SqlKeyFunction, TextsByNumber(t, {5319, 5320})},
        {28, kFrameOther, &O::FreqStep, ToQStringList(FreqStepNames())},
        {29, kFrameOther, &O::KnobMode, TextsByNumber(t, {5349, 5350})},
        {30, kFrameOther, &O::TrfEnable, offOn},
    };
}

}  // namespace

// work_ starts as a copy of option; the callback given to Show runs once the controls are filled,
// so the enabled and visible states match the loaded values.
FrmOption::FrmOption(OptionRecord& option, const ChannelList& channels, const Texts& texts, QWidget* parent)
    : QDialog(parent), option_(option), work_(option) {
    setObjectName(QStringLiteral("FrmOption"));
    setWindowTitle(LangQText(texts, kTextCaption));
    binding_ = new Binding(this);
    Build(channels, texts);
    binding_->Show([this] {
        ApplyDependencies();
        ShowPasswordBox();
        EnableVox();
    });
    InstallEnterMovesOn(this);
}

FrmOption::~FrmOption() = default;

void FrmOption::Build(const ChannelList& channels, const Texts& texts) {
    QGroupBox* frames[kFrames];
    for (int i = 0; i < kFrames; ++i)
        frames[i] =
            NewRowFrame(this, QStringLiteral("Frame1_%1").arg(i), LangQText(texts, kFirstFrameText + i));

    const auto lists = OptionLists(texts, ToQStringList(MemoryChannelList(channels)));
    // Adds the lists of frame f in table order, each with its label; lists of other frames are
    // skipped.
    auto addLists = [&](Frame f) {
        for (const OptionList& l : lists) {
            if (l.frame != f) continue;
            // A label of 0 means text 5100 + index, so list 7 uses text 5107; the VOX lists name
            // 5501 and 5500 themselves.
            const QString label = LangQText(texts, l.label ? l.label : kFirstLabelText + l.index);
            QComboBox* combo = binding_->AddList(ListName(l.index), Field(work_, l.field), l.entries, l.rule);
            AddRow(frames[f], NewRowLabel(this, QStringLiteral("Label1_%1").arg(l.index), label), combo);
        }
    };

    // Each frame's own controls before its lists, in the order Tab goes.
    auto buildFrame = [&](Frame f) {
        if (f == kFrameDisplay) {
            // powerOnText_ starts as seven blanks, and each box's setter overwrites one position
            // of it during Store.
            powerOnText_.assign(kPowerOnBoxes, ' ');
            auto* boxes = new QHBoxLayout;
            boxes->setSpacing(2);
            // One 'W' of the dialog font plus 14 pixels, so each box fits one wide character.
            const int width = fontMetrics().horizontalAdvance(QLatin1Char('W')) + 14;
            for (int i = 0; i < kPowerOnBoxes; ++i) {
                const auto at = static_cast<std::size_t>(i);
                TextField field{[this, at] {
                                    // Cut at the first NUL and padded with spaces to seven, so a
                                    // stored "AB" shows 'A', 'B' and five empty boxes; a space
                                    // also shows as an empty box.
                                    std::string text = CutAtNul(work_.PowerOnText.str());
                                    text.resize(kPowerOnBoxes, ' ');
                                    return text[at] == ' ' ? QString() : ByteText(text.substr(at, 1));
                                },
                                [this, at](const QString& box) {
                                    // An empty box stores a space; otherwise only the first byte
                                    // of the first character is kept.
                                    powerOnText_[at] = box.isEmpty() ? ' ' : TextBytes(box.left(1)).front();
                                }};
                QLineEdit* box = binding_->AddText(QStringLiteral("Text1_%1").arg(i), field, NameAlphabet());
                box->setAlignment(Qt::AlignCenter);
                box->setFixedWidth(width);
                boxes->addWidget(box);
            }
            boxes->addStretch();
            AddRow(frames[f],
                   NewRowLabel(this, QStringLiteral("Label2"), LangQText(texts, kTextPowerOnLabel)), boxes);
        } else if (f == kFrameVox) {
            QCheckBox* vox = binding_->AddCheck(QStringLiteral("Check2"), Field(work_, &OptionRecord::VoxOn));
            vox->setText(LangQText(texts, kTextVoxOn));
            AddWideRow(frames[f], vox);
            // Ticking VOX enables or disables the delay and level lists straight away.
            binding_->OnChange(vox, [this] { EnableVox(); });
        } else if (f == kFramePower) {
            QCheckBox* on = binding_->AddCheck(QStringLiteral("Check1_0"),
                                               Field(work_, &OptionRecord::PowerOnPasswordOn));
            on->setText(LangQText(texts, kFirstCheckText));
            on->hide();  // the radio's menu switches the password on
            binding_->OnChange(on, [this] { ShowPasswordBox(); });
            TextField password{
                [this] { return ByteText(CutAtNul(work_.PowerOnPassword.str())); },
                [this](const QString& text) { work_.PowerOnPassword = CutAtNul(TextBytes(text)); }};
            QLineEdit* box =
                binding_->AddText(QStringLiteral("Text2"), password, DigitsAlphabet(kPasswordLength));
            AddRow(frames[f], NewRowLabel(this, QStringLiteral("Label3"), LangQText(texts, kFirstCheckText)),
                   box);
        }
        // Lists come after the frame's own controls, so Tab reaches the boxes and checks first.
        addLists(f);
    };

    // The frames of a column share one label column.
    auto column = [&](const auto& order) {
        auto* v = new QVBoxLayout;
        QList<QGroupBox*> stacked;
        for (Frame f : order) {
            buildFrame(f);
            v->addWidget(frames[f]);
            stacked << frames[f];
        }
        // Aligns the label widths of the frames stacked in one column.
        ShareLabelColumn(stacked);
        v->addStretch();
        return v;
    };
    auto* columns = new QHBoxLayout;
    columns->addLayout(column(kLeftColumn));
    columns->addLayout(column(kMiddleColumn));
    columns->addLayout(column(kRightColumn));
    // Every list is at least as wide as the widest, so lists of one kind
    // (off/on, numbers, modes) are one width wherever they stand.
    int listWidth = 0;
    // First pass finds the widest size hint among all lists; the second makes it the minimum width
    // of every list.
    for (const QComboBox* list : findChildren<QComboBox*>())
        listWidth = std::max(listWidth, list->sizeHint().width());
    for (QComboBox* list : findChildren<QComboBox*>()) list->setMinimumWidth(listWidth);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    SetOKCancelCaptions(this, texts);
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns);
    top->addLayout(buttons.layout);
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Changing the lock goes through LockChanged; changing the display mode only re-applies the
    // dependencies.
    binding_->OnChange(ListName(kListChannelLock), [this] { LockChanged(); });
    binding_->OnChange(ListName(kListDisplayMode), [this] { ApplyDependencies(); });
}

// Writes DisplayModeA into work_ as well as the list, so the value is in the copy even if the list
// does not report a change.
void FrmOption::LockChanged() {
    // Locking sets the display mode every time, also when the list already
    // shows channel numbers from an earlier lock (no change of its entry).
    if (binding_->List(ListName(kListChannelLock))->currentIndex() ==
        static_cast<int>(ChannelLockCode::Locked))
        work_.DisplayModeA = static_cast<std::int16_t>(DisplayModeCode::ChannelNumber);
    // ApplyDependencies must follow so the display list shows the forced mode and is disabled.
    ApplyDependencies();
}

// The lock is read first because it can force the display mode; the display list is read after
// that, so a locked radio also disables both work mode lists.
void FrmOption::ApplyDependencies() {
    QComboBox* display = binding_->List(ListName(kListDisplayMode));
    const bool locked = binding_->List(ListName(kListChannelLock))->currentIndex() ==
                        static_cast<int>(ChannelLockCode::Locked);
    // A locked radio shows channel numbers only.
    if (locked) display->setCurrentIndex(static_cast<int>(DisplayModeCode::ChannelNumber));
    display->setEnabled(!locked);
    // Showing channel numbers leaves no frequency mode to choose.
    const bool numbers = display->currentIndex() == static_cast<int>(DisplayModeCode::ChannelNumber);
    binding_->List(ListName(kListWorkModeA))->setEnabled(!numbers);
    binding_->List(ListName(kListWorkModeB))->setEnabled(!numbers);
}

void FrmOption::ShowPasswordBox() {
    // Check1_0 is hidden but still holds the loaded PowerOnPasswordOn, so the password row shows
    // only for a record that has the password on.
    const bool on = binding_->Check(QStringLiteral("Check1_0"))->isChecked();
    binding_->Text(QStringLiteral("Text2"))->setVisible(on);
    findChild<QLabel*>(QStringLiteral("Label3"))->setVisible(on);
}

void FrmOption::EnableVox() {
    // Delay and level are greyed out while VOX is off; their stored values stay as they are.
    const bool on = binding_->Check(QStringLiteral("Check2"))->isChecked();
    binding_->List(ListName(kListVoxDelay))->setEnabled(on);
    binding_->List(ListName(kListVoxLevel))->setEnabled(on);
}

void FrmOption::accept() {
    // Store fills work_ and, through the box setters, powerOnText_; that string must then replace
    // PowerOnText, because the boxes never write it into work_.
    binding_->Store();
    work_.PowerOnText = powerOnText_;
    // The whole record is replaced, key assignments included; those still hold the values copied
    // when the dialog opened.
    option_ = work_;
    QDialog::accept();
}

}  // namespace zephil
