// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/FrmEMG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "image/Identity.h"

namespace zephil {

namespace {

// An English and a Chinese UTF-8 text for one caption; Text() picks between them.
struct Caption {
    const char* en;
    const char* zh;
};

// Label1(0)..Label1(14); Label1(7) is the second line beside the description.
constexpr Caption kLabel1[15] = {
    {"Manufacture Code", "生产批号"},
    {"Radio Type", "机型"},
    {"Frequency", "频段"},
    {"Serial Number", "序列号"},
    {"Producted Date", "出厂日期"},
    {"Maintained Date", "维修日期"},
    {"Maintained", "维修原因"},
    {"Description", ""},
    {"RF FW", "主板固件"},
    {"User Code", "客户代码"},
    {"Dealer Code", "经销商代码"},
    {"Stock Date", "入库时间"},
    {"Sell Date", "销售时间"},
    {"Seller", "经手人"},
    {"LCD FW", "LCD固件"},
};
// Captions for the window title, Label2, the dealer frame and the two buttons.
constexpr Caption kCaption{"Embedded Message", "嵌入信息"};
constexpr Caption kLabel2{"Area Code", "销售区号"};
constexpr Caption kFrame{"Dealer Information", "经销商信息"};
constexpr Caption kClose{"&Close", "关闭(&C)"};
constexpr Caption kHelp{"&Help", "帮助(&H)"};

// Language index 1 selects English; any other index, including 0, selects Chinese.
QString Text(const Caption& c, int langIndex) {
    return QString::fromUtf8(langIndex == 1 ? c.en : c.zh);
}

// Right-aligned, vertically centred, as every row label of the view is.
QLabel* NewLabel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The height fits exactly `lines` lines: line spacing times lines, plus the document margin top
// and bottom, plus the frame on both sides. Example: spacing 16, 4 lines, margin 4, frame 1 gives
// 64 + 8 + 2 = 74 px. The text wraps at the widget width and scrolls only vertically.
QPlainTextEdit* NewTextBlock(QWidget* parent, const QString& name, int lines) {
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setTabChangesFocus(true);
    const QFontMetrics fm(t->font());
    t->setFixedHeight(fm.lineSpacing() * lines + 2 * static_cast<int>(t->document()->documentMargin()) +
                      2 * t->frameWidth());
    return t;
}

}  // namespace

FrmEMG::FrmEMG(const Texts& texts, const EmbeddedInfo& info, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmEMG"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const int lang = texts.LangIndex();

    // Index 4 is skipped, so text1_[4] stays null from the {} initialiser and every loop over
    // text1_ must check for null. That field is the description block, text1Description_.
    for (int i = 0; i < kEmbeddedText1Count; ++i) {
        if (i == 4) continue;
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        text1_[static_cast<std::size_t>(i)] = box;
    }
    text1Description_ = NewTextBlock(this, QStringLiteral("Text1_4"), 4);
    for (int i = 0; i < 2; ++i) {
        // Combo1(0) holds the radio type and Combo1(1) the band list.
        combo1_[static_cast<std::size_t>(i)] = new QComboBox(this);
        combo1_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    }
    text2_ = NewTextBlock(this, QStringLiteral("Text2"), 2);
    // Text2 shows the band ranges line by line, unwrapped.
    text2_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text2_->setReadOnly(true);  // locked, not disabled: the band ranges stay easy to read
    for (std::size_t i = 0; i < label1_.size(); ++i)
        label1_[i] = NewLabel(this, QStringLiteral("Label1_%1").arg(i));
    label2_ = NewLabel(this, QStringLiteral("Label2"));
    frame_ = new QGroupBox(this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    commandClose_ = new QPushButton(this);
    commandClose_->setObjectName(QStringLiteral("CommandClose"));
    commandClose_->setDefault(true);
    commandHelp_ = new QPushButton(this);
    commandHelp_->setObjectName(QStringLiteral("CommandHelp"));
    // The Help button is created with its caption but is never shown.
    commandHelp_->setVisible(false);

    // Read-only: every box and list is disabled, but its text keeps the normal
    // colour: the view is there to be read.
    QPalette readable = palette();
    // Disabled text takes the active colours, for boxes and for combo button text alike.
    readable.setColor(QPalette::Disabled, QPalette::Text, readable.color(QPalette::Active, QPalette::Text));
    readable.setColor(QPalette::Disabled, QPalette::ButtonText,
                      readable.color(QPalette::Active, QPalette::ButtonText));
    // Disables a widget and gives it the readable palette. Text2 is not passed here; it stays
    // enabled and read-only.
    const auto disable = [&](QWidget* w) {
        w->setEnabled(false);
        w->setPalette(readable);
    };
    for (QLineEdit* box : text1_)
        if (box) disable(box);
    disable(text1Description_);
    for (QComboBox* c : combo1_) disable(c);
    // Text1(5) in the dialog's colour.
    QPalette rf = text1_[5]->palette();
    // The Base colour is set for the disabled group too, because that is the group a disabled box
    // draws with. The palette is copied after disable(), so the readable text colours are kept.
    rf.setColor(QPalette::Base, palette().color(QPalette::Window));
    rf.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Window));
    text1_[5]->setPalette(rf);

    // Widths: the band ranges need the widest column.
    const QFontMetrics fm(font());
    // The wide columns fit a sample band range plus 24 px. The narrow ones fit sixteen zeros plus
    // 40 px.
    const int wide = fm.horizontalAdvance(QStringLiteral("UHF{Rx(430 - 440 MHz) Tx(430 - 440 MHz)}")) + 24;
    const int narrow = fm.horizontalAdvance(QStringLiteral("0000000000000000")) + 40;
    // Neither index list contains 4, so every text1_ entry used here exists.
    for (int i : {0, 1, 2, 5, 6, 7, 12}) text1_[static_cast<std::size_t>(i)]->setMinimumWidth(wide);
    text2_->setMinimumWidth(wide);
    for (QComboBox* c : combo1_) c->setMinimumWidth(wide);
    for (int i : {3, 8, 9, 10, 11}) text1_[static_cast<std::size_t>(i)]->setMinimumWidth(narrow);
    text1Description_->setMinimumWidth(narrow);

    // Left column: the radio.
    auto* left = new QGridLayout;
    // A null label leaves column 0 empty, as the Text2 row does.
    const auto addRow = [](QGridLayout* grid, int row, QLabel* label, QWidget* field) {
        if (label) grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    // Label and field indices differ: for example Label1(3) sits beside Text1(1), and Label2 sits
    // beside Text1(0). Keep this mapping when moving rows.
    addRow(left, 0, label1_[1], combo1_[0]);
    addRow(left, 1, label1_[2], combo1_[1]);
    addRow(left, 2, nullptr, text2_);
    addRow(left, 3, label2_, text1_[0]);
    addRow(left, 4, label1_[9], text1_[7]);
    addRow(left, 5, label1_[3], text1_[1]);
    addRow(left, 6, label1_[4], text1_[2]);
    addRow(left, 7, label1_[0], text1_[6]);
    addRow(left, 8, label1_[8], text1_[5]);
    addRow(left, 9, label1_[14], text1_[12]);
    // The stretch row below the fields keeps them packed at the top.
    left->setRowStretch(10, 1);
    left->setColumnStretch(1, 1);

    // Right column: service and dealer.
    auto* service = new QGridLayout;
    addRow(service, 0, label1_[5], text1_[3]);
    auto* descriptionLabels = new QVBoxLayout;
    // The two description labels stack top-aligned beside the four-line block, with no spacing
    // between them.
    label1_[6]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label1_[7]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    descriptionLabels->addWidget(label1_[6]);
    descriptionLabels->addWidget(label1_[7]);
    descriptionLabels->addStretch(1);
    descriptionLabels->setSpacing(0);
    descriptionLabels->setContentsMargins(0, 3, 0, 0);
    service->addLayout(descriptionLabels, 1, 0);
    service->addWidget(text1Description_, 1, 1);
    label1_[6]->setBuddy(text1Description_);
    service->setColumnStretch(1, 1);

    auto* dealer = new QGridLayout(frame_);
    addRow(dealer, 0, label1_[10], text1_[8]);
    addRow(dealer, 1, label1_[11], text1_[9]);
    addRow(dealer, 2, label1_[12], text1_[10]);
    addRow(dealer, 3, label1_[13], text1_[11]);
    dealer->setColumnStretch(1, 1);

    // The service rows line up with the dealer rows inside the frame.
    const QMargins inFrame = dealer->contentsMargins();
    const int border = frame_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, frame_);
    service->setContentsMargins(inFrame.left() + border, 0, inFrame.right() + border, 0);

    auto* right = new QVBoxLayout;
    right->addLayout(service);
    right->addWidget(frame_);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(commandHelp_);
    buttons->addWidget(commandClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog keeps its size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(commandClose_, &QPushButton::clicked, this, &FrmEMG::accept);

    // Form_Load.
    for (int i = 0; i < kBandSetCount; ++i) combo1_[1]->addItem(QString::fromStdString(BandLabelOf(i)));
    setWindowTitle(Text(kCaption, lang));
    for (std::size_t i = 0; i < label1_.size(); ++i) label1_[i]->setText(Text(kLabel1[i], lang));
    label2_->setText(Text(kLabel2, lang));
    frame_->setTitle(Text(kFrame, lang));
    commandClose_->setText(Text(kClose, lang));
    commandHelp_->setText(Text(kHelp, lang));
    // All right-hand labels take the widest size hint among them, so the service and dealer
    // columns have equal label widths.
    int labelWidth = 0;
    for (int i : {5, 6, 7, 10, 11, 12, 13})
        labelWidth = std::max(labelWidth, label1_[static_cast<std::size_t>(i)]->sizeHint().width());
    for (int i : {5, 6, 7, 10, 11, 12, 13}) label1_[static_cast<std::size_t>(i)]->setMinimumWidth(labelWidth);
    ShowByData(info);
}

// Index 4 returns the description block. Other indices outside 0..kEmbeddedText1Count-1 return
// nullptr.
QWidget* FrmEMG::Text1(int index) const {
    if (index == 4) return text1Description_;
    if (index < 0 || index >= kEmbeddedText1Count) return nullptr;
    return text1_[static_cast<std::size_t>(index)];
}

// qobject_cast gives null for a missing or non-line-edit widget, and that gives an empty string.
QString FrmEMG::Text1Text(int index) const {
    if (index == 4) return text1Description_->toPlainText();
    if (auto* box = qobject_cast<QLineEdit*>(Text1(index))) return box->text();
    return {};
}

void FrmEMG::ShowByData(const EmbeddedInfo& info) {
    // Combo1(0) is rebuilt on each call with the radio type as its only entry.
    combo1_[0]->clear();
    combo1_[0]->addItem(QString::fromStdString(info.RadioType));
    combo1_[0]->setCurrentIndex(0);
    // A band index outside the list selects the first band; e.g. BandIndex 9 with 5 entries
    // selects index 0.
    combo1_[1]->setCurrentIndex(info.BandIndex >= 0 && info.BandIndex < combo1_[1]->count() ? info.BandIndex
                                                                                            : 0);
    text2_->setPlainText(
        QString::fromStdString(info.BandDescription).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Every index takes its text from EmbeddedText1. Index 4 goes to the description block.
    for (int i = 0; i < kEmbeddedText1Count; ++i) {
        const QString text = QString::fromStdString(EmbeddedText1(info, i));
        if (i == 4)
            text1Description_->setPlainText(text);
        else
            text1_[static_cast<std::size_t>(i)]->setText(text);
    }
    // setText leaves the cursor at the end, so each box is moved back to show the start of long
    // text.
    for (QLineEdit* box : text1_)
        if (box) box->setCursorPosition(0);
}

}  // namespace zephil
