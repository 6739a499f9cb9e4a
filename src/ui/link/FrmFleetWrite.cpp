// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/FrmFleetWrite.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "base/Prompter.h"
#include "base/TextUtil.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/GridLook.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

// Runs a dialog that writes the same radio data to several ticked serial ports at once through a
// FleetDriver, giving each radio its own identity and optionally appending a CSV log line per
// radio. Build lays out the table and the boxes, and FillPorts lists the ports from the setup
// file. StartWriting checks the boxes, gives each ticked row its identity and hands the radios to
// the driver. The driver's progress, radioFinished and finished signals come back to a lambda,
// ShowResult and Finished. These find the table row through rows_, indexed by the radio's place in
// the started list. Closing during a run aborts first and closes only when finished arrives.
constexpr int kTextTitle = 7401;
// Column order of the table; kColumns counts them and sizes both kHeadings and the table.
enum Column { kColPort, kColDevice, kColDtmf, kColTone5, kColProgress, kColStatus, kColumns };
// Heading text numbers by column; the entry at kColProgress is never read, because Build gives
// that column an empty heading.
constexpr int kHeadings[kColumns] = {7410, 7411, 7412, 7413, 7414, 7414};

// The text with its "%1" filled; a text without one gets the value after it.
QString Arg(const QString& text, const QString& value) {
    // For example, Arg("%1 percent", "40") gives "40 percent", while Arg("Done", "40") gives "Done
    // 40".
    return text.contains(QLatin1String("%1")) ? text.arg(value) : text + QLatin1Char(' ') + value;
}

}  // namespace

FrmFleetWrite::FrmFleetWrite(const RadioData& data, std::string appFolder, const Texts& texts,
                             Prompter& prompter, QString mySetupFile, std::string password, QWidget* parent)
    : QDialog(parent), data_(data), texts_(texts), prompter_(prompter), mySetupFile_(std::move(mySetupFile)) {
    setObjectName(QStringLiteral("FrmFleetWrite"));
    setWindowTitle(T(kTextTitle));
    // The driver is created before Build and FillPorts, and its password is set before any Start
    // can run.
    fleet_ = std::make_unique<FleetDriver>(data_, std::move(appFolder), texts_, S(T(7429)), this);
    fleet_->SetPassword(std::move(password));
    Build();
    FillPorts();
    // Progress names the radio by its index in the started list, and rows_ turns that into the
    // table row. The status uses text 7417 while verifying and 7416 otherwise, with the percent
    // filled in; 40 gives Arg(T(7416), "40").
    connect(fleet_.get(), &FleetDriver::progress, this, [this](int radio, bool verifying, int percent) {
        const int row = rows_[static_cast<std::size_t>(radio)];
        // qobject_cast yields null when the cell holds no progress bar; the bar is then skipped,
        // but the status is still written.
        if (auto* bar = qobject_cast<QProgressBar*>(grid_->cellWidget(row, kColProgress)))
            bar->setValue(percent);
        grid_->item(row, kColStatus)->setText(Arg(T(verifying ? 7417 : 7416), QString::number(percent)));
    });
    // Each finished radio shows its result and appends its log line; the end of the whole run
    // re-enables the controls.
    connect(fleet_.get(), &FleetDriver::radioFinished, this, &FrmFleetWrite::ShowResult);
    connect(fleet_.get(), &FleetDriver::finished, this, &FrmFleetWrite::Finished);
}

FrmFleetWrite::~FrmFleetWrite() = default;

// Looks the number up in the current language through LangQText.
QString FrmFleetWrite::T(int number) const {
    return LangQText(texts_, number);
}

void FrmFleetWrite::Build() {
    // The table starts with no rows; FillPorts sets the row count.
    grid_ = new QTableWidget(0, kColumns, this);
    grid_->setObjectName(QStringLiteral("GridPorts"));
    grid_->setAccessibleName(T(kTextTitle));
    // Whole rows are selected, one at a time, and cells never edit in place; the port tick changes
    // only by clicking it or through itemActivated.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the boxes below; the arrow keys move inside it.
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    ApplyGridRowHeight(grid_);
    QStringList headings;
    // The progress column shows a bar, so its heading stays empty.
    for (int c = 0; c < kColumns; ++c) headings << (c == kColProgress ? QString() : T(kHeadings[c]));
    grid_->setHorizontalHeaderLabels(headings);
    QHeaderView* header = grid_->horizontalHeader();
    // Columns fit their contents, the status column takes the spare width, and the progress column
    // is fixed at 120 pixels so every bar has one size.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kColStatus, QHeaderView::Stretch);
    header->setSectionResizeMode(kColProgress, QHeaderView::Fixed);
    header->resizeSection(kColProgress, 120);

    auto* form = new QGridLayout;
    // Puts a label in column 0 of the given form row and makes the box its buddy, so the label's
    // shortcut focuses the box. The box's accessible name comes from the label's words.
    auto label = [&](const char* name, int text, QWidget* buddy, int row) {
        auto* l = new QLabel(T(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        buddy->setAccessibleName(CaptionWords(T(text)));
        form->addWidget(l, row, 0);
    };
    dtmfFrom_ = new QLineEdit(this);
    dtmfFrom_->setObjectName(QStringLiteral("TextDtmfFrom"));
    // Keys typed here are limited to the digit alphabet of DTMF identities; the 5-Tone box below
    // gets the alphabet of its own kind.
    InstallKeyFilter(dtmfFrom_, DigitsAlphabet(IdentityDigits(IdentityKind::Dtmf)));
    label("LabelDtmfFrom", 7402, dtmfFrom_, 0);
    form->addWidget(dtmfFrom_, 0, 1);
    tone5From_ = new QLineEdit(this);
    tone5From_->setObjectName(QStringLiteral("TextToneFrom"));
    InstallKeyFilter(tone5From_, DigitsAlphabet(IdentityDigits(IdentityKind::FiveTone)));
    label("LabelToneFrom", 7403, tone5From_, 1);
    form->addWidget(tone5From_, 1, 1);
    verify_ = new QCheckBox(T(7404), this);
    verify_->setObjectName(QStringLiteral("CheckVerify"));
    verify_->setAccessibleName(CaptionWords(T(7404)));
    form->addWidget(verify_, 2, 1);
    log_ = new QLineEdit(this);
    log_->setObjectName(QStringLiteral("TextLogFile"));
    // The log defaults to a file in the documents folder, or in the home folder when Qt reports no
    // documents location.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    log_->setText((documents.isEmpty() ? QDir::homePath() : documents) +
                  QStringLiteral("/zephil-fleet-log.csv"));
    label("LabelLogFile", 7405, log_, 3);
    browse_ = new QPushButton(T(7406), this);
    browse_->setObjectName(QStringLiteral("CommandBrowse"));
    connect(browse_, &QPushButton::clicked, this, &FrmFleetWrite::ChooseLogFile);
    auto* logRow = new QHBoxLayout;
    logRow->addWidget(log_, 1);
    logRow->addWidget(browse_);
    form->addLayout(logRow, 3, 1);
    form->setColumnStretch(1, 1);

    start_ = new QPushButton(T(7407), this);
    start_->setObjectName(QStringLiteral("CommandStart"));
    connect(start_, &QPushButton::clicked, this, [this] { StartWriting(); });
    stop_ = new QPushButton(T(7408), this);
    stop_->setObjectName(QStringLiteral("CommandStop"));
    connect(stop_, &QPushButton::clicked, this, &FrmFleetWrite::StopWriting);
    close_ = new QPushButton(T(7409), this);
    close_->setObjectName(QStringLiteral("CommandClose"));
    // Close goes through the overridden reject, so a running write is stopped before the dialog
    // closes.
    connect(close_, &QPushButton::clicked, this, &FrmFleetWrite::reject);
    // Enter inside the table or a box presses no button.
    for (QPushButton* b : {browse_, start_, stop_, close_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addWidget(close_);

    auto* top = new QVBoxLayout(this);
    top->addWidget(grid_, 1);
    top->addLayout(form);
    top->addLayout(buttons);
    InstallEnterMovesOn(this);
    // Starts in the idle state: Start and the boxes are enabled, and Stop is disabled.
    SetRunning(false);
    resize(760, 420);
}

void FrmFleetWrite::FillPorts() {
    // Ports are read afresh from the setup file; the table row number equals the index into
    // ports_, which RowOf and StartWriting rely on.
    ports_ = PortList(mySetupFile_).Ports();
    grid_->setRowCount(static_cast<int>(ports_.size()));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const ComPortEntry& p = ports_[static_cast<std::size_t>(row)];
        auto* port = new QTableWidgetItem(p.text());
        // Only the port cell can be ticked; the other cells can be selected but not ticked or
        // edited.
        port->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        port->setCheckState(Qt::Unchecked);
        grid_->setItem(row, kColPort, port);
        // The device text is the path alone, or the path, two spaces and the description.
        const QString device = p.description.isEmpty() ? p.devicePath : p.devicePath + "  " + p.description;
        const std::initializer_list<std::pair<int, QString>> cells = {
            {kColDevice, device}, {kColDtmf, QString()}, {kColTone5, QString()}, {kColStatus, QString()}};
        for (const auto& [col, text] : cells) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid_->setItem(row, col, item);
        }
        // Each row gets its own bar owned by the table, ranging 0 to 100 with its text hidden. The
        // bar's accessible name repeats the port text, so bars can be told apart.
        auto* bar = new QProgressBar(grid_);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setAccessibleName(p.text());
        grid_->setCellWidget(row, kColProgress, bar);
    }
    // Space in the table ticks the row's port.
    connect(grid_, &QTableWidget::itemActivated, this, [this](QTableWidgetItem* item) {
        QTableWidgetItem* port = grid_->item(item->row(), kColPort);
        port->setCheckState(port->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

int FrmFleetWrite::RowOf(int comNumber) const {
    // Linear search by port number; the first match wins, and its index is also its table row.
    for (std::size_t i = 0; i < ports_.size(); ++i)
        if (ports_[i].number == comNumber) return static_cast<int>(i);
    return -1;
}

void FrmFleetWrite::SetTicked(int row, bool ticked) {
    // The row must exist in the table, because the item is used without a check.
    grid_->item(row, kColPort)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QString FrmFleetWrite::Status(int row) const {
    return grid_->item(row, kColStatus)->text();
}

void FrmFleetWrite::ChooseLogFile() {
    // The language text separates filter entries with '|'. These are turned into Qt's ";;", and
    // only the first entry is offered.
    const QString filter = T(7430).replace(QLatin1Char('|'), QStringLiteral(";;"));
    const QString chosen = QFileDialog::getSaveFileName(this, CaptionWords(T(7405)), log_->text(),
                                                        filter.section(QStringLiteral(";;"), 0, 0), nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty()) log_->setText(chosen);
}

bool FrmFleetWrite::StartWriting() {
    // A second Start while the driver runs does nothing and returns false.
    if (fleet_->Running()) return false;
    std::vector<int> rows;
    // Ticked rows are collected top to bottom; this order sets both the order of the radios and
    // the counting order of the identities.
    for (int row = 0; row < grid_->rowCount(); ++row)
        if (grid_->item(row, kColPort)->checkState() == Qt::Checked) rows.push_back(row);
    if (rows.empty()) {
        prompter_.message(S(T(7425)), Icon::Warning);
        grid_->setFocus();
        return false;
    }
    const int count = static_cast<int>(rows.size());
    // from[0] holds the first DTMF number and from[1] the first 5-Tone number; an empty box leaves
    // its entry unset.
    std::optional<int> from[2];
    const struct {
        QLineEdit* box;
        IdentityKind kind;
    } boxes[2] = {{dtmfFrom_, IdentityKind::Dtmf}, {tone5From_, IdentityKind::FiveTone}};
    for (int b = 0; b < 2; ++b) {
        const QString text = boxes[b].box->text();
        if (text.isEmpty()) continue;
        int first = 0;
        const int digits = IdentityDigits(boxes[b].kind);
        // Checks the text for count radios and writes the starting number into first. When the
        // text is not a number, the message is text 7426 with the digit count. Otherwise it is
        // text 7427 with the text, the count and the digits, filled into %1 to %3 or appended;
        // "95" for 10 radios with 2 digits appends " 95 10 2".
        const IdentityError e = CheckIdentityFrom(S(text), boxes[b].kind, count, first);
        if (e != IdentityError::None) {
            const QString why = e == IdentityError::NotANumber ? Arg(T(7426), QString::number(digits))
                                : T(7427).contains(QLatin1String("%3"))
                                    ? T(7427).arg(text).arg(count).arg(digits)
                                    : T(7427) + QStringLiteral(" %1 %2 %3").arg(text).arg(count).arg(digits);
            prompter_.message(S(why), Icon::Warning);
            // Focus goes to the failing box, and nothing has been started or changed in the table.
            boxes[b].box->setFocus();
            return false;
        }
        from[b] = first;
    }
    // An empty log box means no log: no folder is made, CheckFleetLog is skipped and ShowResult
    // appends nothing.
    const std::string log = S(log_->text().trimmed());
    // The documents folder of the default log may not have been made yet.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Only a log whose folder is exactly the documents folder gets that folder created here.
    if (!log.empty() && !documents.isEmpty() &&
        QFileInfo(Q(log)).absolutePath() == QDir(documents).absolutePath())
        QDir().mkpath(documents);
    std::string error;
    // The log is checked before any radio starts, so a bad path stops the run with text 7428 and
    // the error filled in.
    if (!log.empty() && !CheckFleetLog(log, error)) {
        prompter_.message(S(Arg(T(7428), Q(error))), Icon::Warning);
        log_->setFocus();
        return false;
    }

    // FleetIdentities gives count identities from the two optional starting numbers; identity i
    // goes to the i-th ticked row.
    const std::vector<FleetIdentity> ids = FleetIdentities(from[0], from[1], count);
    std::vector<FleetRadio> radios;
    // rows_ maps radio index to table row for the signal handlers. It is replaced before Start, so
    // this run's signals never read an older map.
    rows_ = rows;
    for (int i = 0; i < count; ++i) {
        const ComPortEntry& p = ports_[static_cast<std::size_t>(rows[static_cast<std::size_t>(i)])];
        const FleetIdentity& id = ids[static_cast<std::size_t>(i)];
        // Each radio carries its device path, port number, port text as its name, and its
        // identity.
        radios.push_back({p.devicePath, p.number, S(p.text()), id});
        const int row = rows[static_cast<std::size_t>(i)];
        grid_->item(row, kColDtmf)->setText(Q(id.dtmf));
        grid_->item(row, kColTone5)->setText(Q(id.tone5));
        // Each started row shows its identity and text 7415, with its bar reset to 0.
        grid_->item(row, kColStatus)->setText(T(7415));
        if (auto* bar = qobject_cast<QProgressBar*>(grid_->cellWidget(row, kColProgress))) bar->setValue(0);
    }
    // Rows outside this run are blanked, so results from an earlier run are not mistaken for this
    // run's.
    for (int row = 0; row < grid_->rowCount(); ++row)
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
            grid_->item(row, kColDtmf)->setText({});
            grid_->item(row, kColTone5)->setText({});
            grid_->item(row, kColStatus)->setText({});
        }
    // Resets the once-per-run guard, so the first log failure of this run is reported again.
    logFailed_ = false;
    fleet_->SetVerify(verify_->isChecked());
    // The log path is stored as a property at start; ShowResult reads it from there, not from the
    // box.
    setProperty("logFile", Q(log));
    // The controls are disabled before the driver starts.
    SetRunning(true);
    fleet_->Start(radios);
    return true;
}

void FrmFleetWrite::StopWriting() {
    // Abort only asks the driver to end; the controls come back when finished arrives and Finished
    // runs.
    fleet_->Abort();
}

QString FrmFleetWrite::ResultText(const FleetRadioResult& r) const {
    switch (r.outcome) {
        case FleetOutcome::Written:
            if (!r.verifyAsked) return T(7418);
            if (r.verified) return T(7419);
            // A negative verifyDifference selects text 7421. A value of 0 or more goes into text
            // 7420 as upper-case hex padded to four digits; 26 gives "0x001A".
            if (r.verifyDifference >= 0)
                return Arg(T(7420),
                           QStringLiteral("0x") +
                               QString::number(r.verifyDifference, 16).toUpper().rightJustified(4, u'0'));
            return T(7421);
        case FleetOutcome::Failed:
            return Arg(T(7422), Q(r.reason));
        case FleetOutcome::Interrupted:
            // An interrupt uses text 7424 once writing had begun, else text 7423.
            return T(r.writeBegun ? 7424 : 7423);
        default:
            // Any other outcome gives an empty status.
            return {};
    }
}

void FrmFleetWrite::ShowResult(int radio) {
    // The table is updated before the log step, so the status shows even when logging fails.
    const int row = rows_[static_cast<std::size_t>(radio)];
    const FleetRadioResult& r = fleet_->Result(radio);
    grid_->item(row, kColStatus)->setText(ResultText(r));
    const QString log = property("logFile").toString();
    // No log path was given at start, so nothing is appended.
    if (log.isEmpty()) return;
    const FleetRadio& p = fleet_->Radio(radio);
    // One log line holds the local time, the port name, the device path, the driver's band-set
    // text, both identities, and the result and verify texts.
    const FleetLogRow line{
        IsoLocalTime(),  p.name,           p.devicePath.toStdString(), fleet_->BandSetText(),
        p.identity.dtmf, p.identity.tone5, FleetResultText(r),         FleetVerifyText(r)};
    std::string error;
    // An append is tried for every radio, but only the first failure of a run shows a message.
    if (!AppendFleetLog(S(log), line, error) && !logFailed_) {
        logFailed_ = true;
        prompter_.message(S(Arg(T(7428), Q(error))), Icon::Warning);
    }
}

void FrmFleetWrite::Finished() {
    SetRunning(false);
    // closeWhenStopped_ is set only by reject during a run, so the dialog closes only after the
    // driver has ended.
    if (closeWhenStopped_) QDialog::reject();
}

void FrmFleetWrite::SetRunning(bool running) {
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    browse_->setEnabled(!running);
    // Everything that feeds a run is disabled while it runs. The table stays enabled, but its
    // ticks are read only at the next Start.
    for (QWidget* w : {static_cast<QWidget*>(dtmfFrom_), static_cast<QWidget*>(tone5From_),
                       static_cast<QWidget*>(verify_), static_cast<QWidget*>(log_)})
        w->setEnabled(!running);
}

void FrmFleetWrite::reject() {
    // Closing while radios are written stops them properly first.
    if (fleet_->Running()) {
        closeWhenStopped_ = true;
        fleet_->Abort();
        return;
    }
    QDialog::reject();
}

}  // namespace zephil
