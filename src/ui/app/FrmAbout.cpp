// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/FrmAbout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/AppInfo.h"
#include "ui/common/Language.h"

namespace zephil {

frmAbout::frmAbout(const Texts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    // Removes the title bar's context-help button, the one Qt adds to dialogs by default.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // lblDescription, lblDisclaimer and cmdOK are given a "tag" number here but no text. The
    // dialog's own caption is set the same way. ApplyFormLanguage runs further down, only after
    // every tag has been set.
    setProperty("tag", 5052);

    picIcon_ = new QLabel(this);
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    picIcon_->setPixmap(ApplicationIcon().pixmap(48, 48));
    picIcon_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblTitle_ = new QLabel(QString::fromLatin1(kProgramTitle), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblVersion_ = new QLabel(this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblDescription_ = new QLabel(this);
    lblDescription_->setObjectName(QStringLiteral("lblDescription"));
    lblDescription_->setProperty("tag", 2101);
    lblDescription_->setWordWrap(true);
    lblDisclaimer_ = new QLabel(this);
    lblDisclaimer_->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer_->setProperty("tag", 2100);
    lblDisclaimer_->setWordWrap(true);

    cmdOK_ = new QPushButton(this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setProperty("tag", 101);
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    // Texts and the font of the language; the title stands out.
    ApplyFormLanguage(this, texts);
    // The version label has no tag. Its text is built here from text 2200, a space, then
    // kProgramVersion.
    lblVersion_->setText(LangQText(texts, 2200) + QLatin1Char(' ') + QString::fromLatin1(kProgramVersion));
    // The font is read after ApplyFormLanguage, so the title grows from the language's font. A 9
    // pt font, for example, becomes 14.4 pt.
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    lblTitle_->setFont(titleFont);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle_);
    text->addWidget(lblVersion_);
    text->addSpacing(8);
    text->addWidget(lblDescription_);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon_);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer_, 1);
    bottom->addSpacing(12);
    bottom->addWidget(cmdOK_, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addWidget(line);
    layout->addLayout(bottom);
    setMinimumWidth(420);
    // The dialog's size is fixed at its size hint, widened to at least 460 pixels wide; the height
    // stays the hint's. A 430×210 hint gives 460×210, while a 500-wide hint stays at 500.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

}  // namespace zephil
