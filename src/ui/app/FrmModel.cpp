// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/FrmModel.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "datafile/Workspace.h"
#include "image/Identity.h"
#include "qt/SettingsStore.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Language.h"

namespace zephil {

namespace {

// Labels end this far left of their lists.
constexpr int kLabelGapTwips = 50;

}  // namespace

FrmModel::FrmModel(Workspace& workspace, const UserIo& io, std::function<void()> onNewData, QWidget* parent)
    : QDialog(parent), workspace_(workspace), io_(io), onNewData_(std::move(onNewData)) {
    setObjectName(QStringLiteral("FrmModel"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(LangQText(io_.texts, 2300));

    label1_0_ = new QLabel(LangQText(io_.texts, 2301), this);
    label1_0_->setObjectName(QStringLiteral("Label1_0"));
    label1_1_ = new QLabel(LangQText(io_.texts, 2302), this);
    label1_1_->setObjectName(QStringLiteral("Label1_1"));
    combo1_0_ = new QComboBox(this);
    combo1_0_->setObjectName(QStringLiteral("Combo1_0"));
    combo1_1_ = new QComboBox(this);
    combo1_1_->setObjectName(QStringLiteral("Combo1_1"));
    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text1_->setContextMenuPolicy(Qt::NoContextMenu);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    commandOK_ = buttons.CommandOK;
    commandCancel_ = buttons.CommandCancel;
    SetOKCancelCaptions(this, io_.texts);

    const RadioIdentity& identity = workspace_.data.identity;
    // The model list holds only the data's own model. It is disabled, so it shows the model and
    // cannot be changed.
    combo1_0_->addItem(QString::fromStdString(identity.ModelDisplayName));
    combo1_0_->setCurrentIndex(0);
    combo1_0_->setEnabled(false);
    for (int i = 0; i < kBandSetCount; ++i) combo1_1_->addItem(QString::fromStdString(BandLabelOf(i)));
    // Connected before the index is set, so later choices update the description.
    connect(combo1_1_, &QComboBox::currentIndexChanged, this, &FrmModel::ShowBandDescription);
    // A band index outside 0..kBandSetCount-1 is shown as the first band set.
    const int band = identity.BandIndex >= 0 && identity.BandIndex < kBandSetCount ? identity.BandIndex : 0;
    combo1_1_->setCurrentIndex(band);
    // Called directly because setCurrentIndex emits no change when the index is already current.
    // The first item added becomes current, so band 0 would otherwise show no description.
    ShowBandDescription(band);

    // The description is two lines; the box is made just wide and high enough.
    const QFontMetrics fm(text1_->font());
    int widest = 0;
    // The width is measured over every band set's description, not just the one shown, so the box
    // keeps one size while the user switches band sets. Descriptions are split at CRLF, the
    // separator they are stored with.
    for (int i = 0; i < kBandSetCount; ++i)
        for (const QString& line : QString::fromStdString(BandDescriptionOf(i)).split(QStringLiteral("\r\n")))
            widest = std::max(widest, fm.horizontalAdvance(line));
    // Room is left for the frame and the document margin on both sides, so the widest line fits
    // without wrapping or scrolling. Scrolling is switched off above.
    const int frame = 2 * (text1_->frameWidth() + static_cast<int>(text1_->document()->documentMargin())) + 4;
    // The height is exactly two lines, matching the two-line descriptions.
    text1_->setFixedSize(widest + frame, 2 * fm.lineSpacing() + frame);

    auto* grid = new QGridLayout;
    // The twips gap is turned into pixels for the screen.
    grid->setHorizontalSpacing(TwipsToPixels(kLabelGapTwips));
    grid->addWidget(label1_0_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(combo1_0_, 0, 1);
    grid->addWidget(label1_1_, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(combo1_1_, 1, 1);
    grid->addWidget(text1_, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmModel::ShowBandDescription(int index) {
    QString text = QString::fromStdString(BandDescriptionOf(index));
    // The stored CRLF line ends become LF before the text is shown.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text1_->setPlainText(text);
}

void FrmModel::accept() {
    const int chosen = combo1_1_->currentIndex();
    RadioIdentity& identity = workspace_.data.identity;
    // Only a valid band set different from the current one asks the question. Choosing the same
    // band set closes the dialog without touching the data.
    if (chosen >= 0 && chosen < kBandSetCount && chosen != identity.BandIndex) {
        const Answer answer =
            io_.prompter.ask(io_.texts.BiText(BiTextId::BandChangeQuestion), Buttons::OkCancel, Icon::Warning,
                             io_.texts.BiText(BiTextId::WarningTitle));
        if (answer == Answer::Ok) {
            // The band set is changed first, and NewData then builds the default data for the new
            // band set. The callback runs last, when the new data are in place.
            SelectBandSet(identity, chosen);
            workspace_.NewData();
            if (onNewData_) onNewData_();
        }
    }
    // Reached after Cancel in the question as well, so the dialog closes either way. In that case
    // the band set and the data stay as they were.
    QDialog::accept();
}

}  // namespace zephil
