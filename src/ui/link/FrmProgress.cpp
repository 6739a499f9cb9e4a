// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/FrmProgress.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace zephil {

// Shows a percent bar with a caption and a label that the user cannot close: reject and closeEvent
// do nothing until Finish sets finishing_. ProgressWindow creates one delete-on-close window per
// ShowProgress, application modal over the owner, and forwards percentages to it. It ends the
// window through Finish, and its QPointer becomes null once the window is deleted.
FrmProgress::FrmProgress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmProgress"));
    // A fixed dialog without control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setRange(0, 100);
    progressBar1_->setTextVisible(false);
    progressBar1_->setMinimumWidth(320);
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    // Room for "100%" so the label does not move while the value grows.
    label2_->setMinimumWidth(label2_->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(label1_);
    row->addWidget(label2_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progressBar1_);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Starts with an empty caption and label at 0%, so the window is in a defined state before any
    // Load.
    Load({}, {});
}

void FrmProgress::Load(const QString& caption, const QString& label) {
    setWindowTitle(caption);
    label1_->setText(label);
    SetProgressValue(0);
}

void FrmProgress::SetProgressValue(int percent) {
    // Values outside 0 to 100 are clamped; 130 shows 100% and -5 shows 0%.
    const int v = std::clamp(percent, 0, 100);
    progressBar1_->setValue(v);
    label2_->setText(QString::number(v) + QLatin1Char('%'));
}

void FrmProgress::Finish() {
    finishing_ = true;
    // finishing_ is set before done, so the reject and closeEvent overrides let this close
    // through.
    done(Accepted);
}

void FrmProgress::reject() {
    if (finishing_) QDialog::reject();
}

void FrmProgress::closeEvent(QCloseEvent* event) {
    if (finishing_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

ProgressWindow::~ProgressWindow() {
    CloseProgress();
}

void ProgressWindow::ShowProgress(const std::string& title, const std::string& label) {
    // A window still open is finished first, so each sink has at most one progress window.
    CloseProgress();
    auto* window = new FrmProgress(owner_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Load(QString::fromStdString(title), QString::fromStdString(label));
    window->setWindowModality(Qt::ApplicationModal);
    // show, not exec: the call returns at once and no nested event loop runs.
    window->show();
    window_ = window;
}

void ProgressWindow::SetProgressValue(int percent) {
    if (window_) window_->SetProgressValue(percent);
}

void ProgressWindow::CloseProgress() {
    if (!window_) return;
    FrmProgress* window = window_;
    // window_ is cleared before Finish, so calls made while the window is closing find no window.
    window_ = nullptr;
    window->Finish();
}

}  // namespace zephil
