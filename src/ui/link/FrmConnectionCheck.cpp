// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/FrmConnectionCheck.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Places.h"
#include "text/FileIo.h"
#include "ui/app/AppInfo.h"
#include "ui/common/Language.h"

namespace zephil {

// Each diagnosis becomes a block: its port line if it has one, "(cause number) what", its fix line
// if it has one, and what was tried. Blocks are separated by a blank line. With two or more
// diagnoses a closing line follows: the port of the diagnosis at index answeredAt filled into
// kTextRadioOnPort, or kTextNoRadioOnAnyPort when answeredAt is negative. Example: answeredAt 1
// names the second diagnosis's port. A single diagnosis gets no closing line.
std::string ConnectionCheckText(const ConnectionCheckResult& result, const Texts& texts) {
    std::string s;
    for (const doctor::Diagnosis& d : result.diagnoses) {
        const doctor::DiagnosisText t = doctor::TextOf(d, texts);
        if (!s.empty()) s += "\n";
        if (!d.port.empty()) s += d.port + "\n";
        // The cause is printed as its integer value.
        s += "(" + std::to_string(static_cast<int>(d.cause)) + ") " + t.what + "\n";
        if (!t.fix.empty()) s += t.fix + "\n";
        s += t.tried + "\n";
    }
    if (result.diagnoses.size() > 1)
        s += "\n" +
             (result.answeredAt >= 0 ? FillPlaces(texts.LangText(kTextRadioOnPort),
                                                  {result.diagnoses[std::size_t(result.answeredAt)].port})
                                     : texts.LangText(kTextNoRadioOnAnyPort)) +
             "\n";
    return s;
}

// The system view is taken once, here, and is used by every check and every report.
FrmConnectionCheck::FrmConnectionCheck(const Texts& texts, Prompter& prompter, FileChooser& files,
                                       std::string port, QString settingsFile, QWidget* parent)
    : QDialog(parent),
      texts_(texts),
      prompter_(prompter),
      files_(files),
      port_(std::move(port)),
      settingsFile_(std::move(settingsFile)),
      sys_(ConnectionCheckSystem()) {
    setObjectName(QStringLiteral("FrmConnectionCheck"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(LangQText(texts_, kTextTestConnectionTitle));
    result_ = new QPlainTextEdit(this);
    result_->setObjectName(QStringLiteral("TextResult"));
    result_->setReadOnly(true);
    result_->setAccessibleName(LangQText(texts_, kTextTestConnectionTitle));
    result_->setMinimumSize(560, 260);
    result_->setTabChangesFocus(true);
    again_ = new QPushButton(LangQText(texts_, kTextCheckAgain), this);
    again_->setObjectName(QStringLiteral("CommandAgain"));
    save_ = new QPushButton(LangQText(texts_, kTextSaveReport), this);
    save_->setObjectName(QStringLiteral("CommandReport"));
    close_ = new QPushButton(LangQText(texts_, kTextClose), this);
    close_->setObjectName(QStringLiteral("CommandClose"));
    close_->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(again_);
    row->addWidget(save_);
    row->addStretch(1);
    row->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(result_, 1);
    layout->addLayout(row);
    connect(again_, &QPushButton::clicked, this, &FrmConnectionCheck::Check);
    connect(save_, &QPushButton::clicked, this, &FrmConnectionCheck::SaveReport);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmConnectionCheck::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Checks automatically on the first show only. Check() sets checked_ as well, so an earlier
    // direct call also prevents the automatic one.
    if (checked_) return;
    checked_ = true;
    // Shown first, so the user sees that it is checking.
    QTimer::singleShot(0, this, &FrmConnectionCheck::Check);
}

// All three buttons are disabled while the check runs. The progress text names the port, or "..."
// when every port is checked.
void FrmConnectionCheck::Check() {
    checked_ = true;
    for (QPushButton* b : {again_, save_, close_}) b->setEnabled(false);
    result_->setPlainText(QString::fromStdString(
        FillPlaces(texts_.LangText(kTextChecking), {port_.empty() ? std::string("...") : port_})));
    // last_ is replaced on each run; SaveReport always writes the latest result.
    last_ = CheckConnection(sys_, port_, settingsFile_);
    result_->setPlainText(QString::fromStdString(ConnectionCheckText(last_, texts_)));
    for (QPushButton* b : {again_, save_, close_}) b->setEnabled(true);
    // Focus goes back to Close, the default button.
    close_->setFocus();
}

// A cancelled file choice returns false with no message. Before any check has run, the report is
// built from a default-constructed result.
bool FrmConnectionCheck::SaveReport() {
    const std::optional<std::string> path = files_.ChooseSaveFile("zephil-report.txt", "Text (*.txt)|*.txt");
    if (!path) return false;
    const std::string report =
        doctor::ReportOf(sys_, SystemName(), kProgramVersion, last_.diagnoses, last_.records, texts_);
    if (WriteFileAtomic(*path, report)) return true;
    // Only a failed write is reported to the user, with the path, and it returns false.
    prompter_.ask(FillPlaces(texts_.LangText(kTextReportNotWritten), {*path}), Buttons::Ok, Icon::Critical);
    return false;
}

}  // namespace zephil
