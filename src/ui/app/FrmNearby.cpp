// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/FrmNearby.h"

#include <QCheckBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

#include "datafile/FileCommands.h"
#include "ui/common/GridLook.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

constexpr int kTextTitle = 7601;
constexpr int kTextPlace = 7602;
constexpr int kTextPlaceHint = 7603;
constexpr int kTextRadius = 7604;
constexpr int kTextAnyDistance = 7605;
constexpr int kTextNearest = 7606;
constexpr int kTextAll = 7607;
constexpr int kTextOperational = 7608;
constexpr int kTextOpen = 7609;
constexpr int kTextExisting = 7610;
constexpr int kTextWithoutTone = 7611;
constexpr int kTextShipped = 7612;
constexpr int kTextAddFile = 7613;
constexpr int kTextDirectoryFiles = 7614;
// One heading per list column. Its size is the model's column count, so adding a column means
// adding its text here and a case in NearbyModel::data.
constexpr int kTextColumns[] = {7615, 7616, 7617, 7618, 7619, 7620, 7621, 7622};
constexpr int kTextSummaryLeftOut = 7623;
constexpr int kTextSummary = 7624;
constexpr int kTextTimeZone = 7625;
constexpr int kTextWhichOne = 7626;
constexpr int kTextSource = 7627;
constexpr int kTextNoPositions = 7628;
constexpr int kTextUnreadable = 7629;
constexpr int kTextBands = 7630;
constexpr int kTextNoPlace = 7631;
constexpr int kTextAbout = 7634;
constexpr int kTextLeftOut = 7635;  // 7635..7641 in the order of LeftOutReason
constexpr int kTextPrecise = 7642;
constexpr int kTextNear = 7643;
constexpr int kTextNoPosition = 7644;
constexpr int kTextNotAPlace = 7645;

constexpr int kDefaultLimit = 20;

// The reasons in the order the summary names them.
constexpr LeftOutReason kReasons[] = {
    LeftOutReason::Band,   LeftOutReason::NotOperational, LeftOutReason::NotOpen, LeftOutReason::NoPosition,
    LeftOutReason::Radius, LeftOutReason::AlreadyThere,   LeftOutReason::Limit};

// Maps each reason to its text, counting up from kTextLeftOut in the order of LeftOutReason. A
// value outside the enum falls through the switch and gets the first reason's text.
int ReasonText(LeftOutReason r) {
    switch (r) {
        case LeftOutReason::Band:
            return kTextLeftOut;
        case LeftOutReason::NotOperational:
            return kTextLeftOut + 1;
        case LeftOutReason::NotOpen:
            return kTextLeftOut + 2;
        case LeftOutReason::NoPosition:
            return kTextLeftOut + 3;
        case LeftOutReason::Radius:
            return kTextLeftOut + 4;
        case LeftOutReason::AlreadyThere:
            return kTextLeftOut + 5;
        case LeftOutReason::Limit:
            return kTextLeftOut + 6;
    }
    return kTextLeftOut;
}

// A position is one of three kinds: missing, precise, or approximate. An approximate one is
// described by kImprecisePositionKm in the user's unit, and also names the city when one is
// recorded.
QString PositionText(const Texts& texts, const Repeater& r, DistanceUnit unit) {
    if (!r.hasPosition) return LangQText(texts, kTextNoPosition);
    if (r.precise) return LangQText(texts, kTextPrecise);
    const QString about = Q(DistanceText(kImprecisePositionKm, unit));
    return r.city.empty() ? LangQText(texts, kTextAbout).arg(about)
                          : LangQText(texts, kTextNear).arg(Q(r.city), about);
}

}  // namespace

// --- the list -------------------------------------------------------------------

NearbyModel::NearbyModel(const Texts& texts, QObject* parent) : QAbstractTableModel(parent), texts_(texts) {}

// The model keeps only pointers to the window's directory and choice. Each Refresh calls this
// again to reset the view after those change.
void NearbyModel::Show(const Directory* dir, const NearbyChoice* choice, DistanceUnit unit) {
    beginResetModel();
    dir_ = dir;
    choice_ = choice;
    unit_ = unit;
    endResetModel();
}

int NearbyModel::rowCount(const QModelIndex& parent) const {
    // With no choice shown yet the list is empty. As a flat table it has no child rows.
    return parent.isValid() || !choice_ ? 0 : static_cast<int>(choice_->rows.size());
}

int NearbyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::size(kTextColumns));
}

QVariant NearbyModel::data(const QModelIndex& index, int role) const {
    // The row check also covers a reset that has not reached the view yet.
    if (!choice_ || !dir_ || !index.isValid() || index.row() >= rowCount()) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const NearbyRow& row = choice_->rows[static_cast<std::size_t>(index.row())];
    // A row refers to its repeater by index into the directory it was chosen from, so the choice
    // must be rebuilt whenever the directory is.
    const Repeater& r = dir_->repeaters[static_cast<std::size_t>(row.index)];
    // Only the cells shown are made: the list follows every key typed.
    switch (index.column()) {
        case 0:
            return Q(r.callsign);
        case 1:
        case 2: {
            // The receive and transmit cells come from a single CellsOf call, so both columns use
            // the same formatting.
            const NearbyCells c = CellsOf(*dir_, row, unit_);
            return Q(index.column() == 1 ? c.rx : c.tx);
        }
        case 3:
            return Q(RepeaterTonesText(r.tones));
        case 4:
            // Rows without a distance, typically those found without a place, leave the distance
            // and bearing cells empty.
            return row.hasDistance ? Q(DistanceText(row.km, unit_)) : QString();
        case 5:
            return row.hasDistance
                       ? Q(CompassPoint(row.bearing) + " " + DecimalText(row.bearing, 0) + "\xC2\xB0")
                       : QString();
        case 6:
            return PositionText(texts_, r, unit_);
        case 7:
            // The town is shown as "city, state", or just the city when no state is recorded. With
            // no city the cell is empty.
            return r.city.empty() ? QString() : Q(r.state.empty() ? r.city : r.city + ", " + r.state);
        default:
            return {};
    }
}

QVariant NearbyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers, other roles and out-of-range sections get Qt's default header data.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(std::size(kTextColumns)))
        return QAbstractTableModel::headerData(section, orientation, role);
    return LangQText(texts_, kTextColumns[section]);
}

// --- the window ----------------------------------------------------------------

FrmNearby::FrmNearby(const Texts& texts, const std::string& dataFolder, const std::string& settingsFolder,
                     const ChannelList& channels, const RadioIdentity& identity, FileChooser& files,
                     QWidget* parent)
    : QDialog(parent),
      texts_(texts),
      dataFolder_(dataFolder),
      settingsFolder_(settingsFolder),
      channels_(channels),
      bands_(identity.BandLimits),
      bandText_(identity.BandText),
      files_(files),
      unit_(DistanceUnitOfEnvironment()) {
    setObjectName(QStringLiteral("FrmNearby"));
    setWindowTitle(LangQText(texts_, kTextTitle));
    auto* layout = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    auto* lblPlace = new QLabel(LangQText(texts_, kTextPlace), this);
    lblPlace->setObjectName(QStringLiteral("lblPlaceCaption"));
    txtPlace_ = new QLineEdit(this);
    txtPlace_->setObjectName(QStringLiteral("txtPlace"));
    txtPlace_->setPlaceholderText(LangQText(texts_, kTextPlaceHint));
    txtPlace_->setMinimumWidth(420);
    lblPlace->setBuddy(txtPlace_);
    grid->addWidget(lblPlace, 0, 0, Qt::AlignRight);
    grid->addWidget(txtPlace_, 0, 1, 1, 5);
    lblPlace_ = new QLabel(this);
    lblPlace_->setObjectName(QStringLiteral("lblPlace"));
    lblPlace_->setWordWrap(true);
    grid->addWidget(lblPlace_, 1, 1, 1, 5);

    auto* lblRadius = new QLabel(LangQText(texts_, kTextRadius), this);
    lblRadius->setObjectName(QStringLiteral("lblRadius"));
    spnRadius_ = new QSpinBox(this);
    spnRadius_->setObjectName(QStringLiteral("spnRadius"));
    // A radius of 0 displays the "any distance" text and means no radius limit. The range goes up
    // to 5000 in the unit shown in the suffix.
    spnRadius_->setRange(0, 5000);
    spnRadius_->setSingleStep(10);
    spnRadius_->setSpecialValueText(LangQText(texts_, kTextAnyDistance));
    spnRadius_->setSuffix(unit_ == DistanceUnit::Miles ? QStringLiteral(" mi") : QStringLiteral(" km"));
    lblRadius->setBuddy(spnRadius_);
    auto* lblLimit = new QLabel(LangQText(texts_, kTextNearest), this);
    lblLimit->setObjectName(QStringLiteral("lblLimit"));
    spnLimit_ = new QSpinBox(this);
    spnLimit_->setObjectName(QStringLiteral("spnLimit"));
    spnLimit_->setRange(0, 100000);
    // A limit of 0 displays the "all" text. The list starts at kDefaultLimit nearest rows.
    spnLimit_->setSpecialValueText(LangQText(texts_, kTextAll));
    spnLimit_->setValue(kDefaultLimit);
    lblLimit->setBuddy(spnLimit_);
    grid->addWidget(lblRadius, 2, 0, Qt::AlignRight);
    grid->addWidget(spnRadius_, 2, 1);
    grid->addWidget(lblLimit, 2, 2, Qt::AlignRight);
    grid->addWidget(spnLimit_, 2, 3);
    grid->setColumnStretch(5, 1);
    layout->addLayout(grid);

    auto* checks = new QGridLayout;
    auto check = [this](const char* name, int text, bool on) {
        auto* c = new QCheckBox(LangQText(texts_, text), this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        return c;
    };
    chkOperational_ = check("chkOperational", kTextOperational, true);
    chkOpen_ = check("chkOpen", kTextOpen, true);
    chkExisting_ = check("chkExisting", kTextExisting, true);
    // This box is not connected to Refresh, so it never changes the list. Callers read it
    // afterwards through withoutTone().
    chkWithoutTone_ = check("chkWithoutTone", kTextWithoutTone, false);
    checks->addWidget(chkOperational_, 0, 0);
    checks->addWidget(chkOpen_, 0, 1);
    checks->addWidget(chkExisting_, 1, 0);
    checks->addWidget(chkWithoutTone_, 1, 1);
    checks->setColumnStretch(2, 1);
    layout->addLayout(checks);

    auto* source = new QHBoxLayout;
    chkShipped_ = check("chkShipped", kTextShipped, true);
    cmdAddFile_ = new QPushButton(LangQText(texts_, kTextAddFile), this);
    cmdAddFile_->setObjectName(QStringLiteral("cmdAddFile"));
    cmdAddFile_->setAutoDefault(false);
    source->addWidget(chkShipped_);
    source->addWidget(cmdAddFile_);
    source->addStretch(1);
    layout->addLayout(source);
    lblSource_ = new QLabel(this);
    lblSource_->setObjectName(QStringLiteral("lblSource"));
    lblSource_->setWordWrap(true);
    layout->addWidget(lblSource_);

    grdRows_ = new QTableView(this);
    grdRows_->setObjectName(QStringLiteral("grdRepeaters"));
    model_ = new NearbyModel(texts_, this);
    grdRows_->setModel(model_);
    grdRows_->setAccessibleName(LangQText(texts_, kTextTitle));
    grdRows_->verticalHeader()->setVisible(false);
    ApplyGridRowHeight(grdRows_);
    grdRows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRows_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRows_->setTabKeyNavigation(false);
    grdRows_->setWordWrap(false);
    grdRows_->horizontalHeader()->setStretchLastSection(true);
    grdRows_->setMinimumSize(760, 300);
    // The widths follow the first rows only: the list changes with every key.
    grdRows_->horizontalHeader()->setResizeContentsPrecision(40);
    // Enter in the list moves to the next row in the same column and stays put on the last row.
    KeepEnterInGrid(grdRows_, [this] {
        const QModelIndex at = grdRows_->currentIndex();
        if (at.row() + 1 < model_->rowCount())
            grdRows_->setCurrentIndex(model_->index(at.row() + 1, at.column()));
    });
    layout->addWidget(grdRows_, 1);

    lblSummary_ = new QLabel(this);
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));
    lblSummary_->setWordWrap(true);
    layout->addWidget(lblSummary_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdOK_ = buttons->button(QDialogButtonBox::Ok);
    cmdOK_->setObjectName(QStringLiteral("CommandOK"));
    cmdOK_->setText(LangQText(texts_, 101));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CommandCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(LangQText(texts_, 102));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    InstallEnterMovesOn(this);

    // Every option that changes the query rebuilds the list. Only the shipped-directory box
    // rereads the files.
    connect(txtPlace_, &QLineEdit::textChanged, this, &FrmNearby::Refresh);
    for (QSpinBox* s : {spnRadius_, spnLimit_})
        connect(s, &QSpinBox::valueChanged, this, &FrmNearby::Refresh);
    for (QCheckBox* c : {chkOperational_, chkOpen_, chkExisting_})
        connect(c, &QCheckBox::toggled, this, &FrmNearby::Refresh);
    // Switching the shipped directory on or off requires rereading all files, so it goes through
    // Reload, not just Refresh.
    connect(chkShipped_, &QCheckBox::toggled, this, &FrmNearby::Reload);
    connect(cmdAddFile_, &QPushButton::clicked, this, [this] {
        const auto path =
            files_.ChooseOpenFile({}, texts_.LangText(kTextDirectoryFiles) + " (*.json *.csv)|*.json;*.csv");
        if (path) AddDirectoryFile(*path);
    });

    // Reload reads the files and fills the town completer before the remembered place goes in.
    // Setting the place text triggers Refresh through textChanged only when the text differs, so
    // the explicit Refresh afterwards covers an empty remembered place.
    Reload();
    txtPlace_->setText(Q(RememberedPlace(settingsFolder_)));
    Refresh();
    resize(980, 640);
    txtPlace_->setFocus();
}

bool FrmNearby::withoutTone() const {
    return chkWithoutTone_->isChecked();
}

void FrmNearby::AddDirectoryFile(const std::string& path) {
    // An added file stays in the list for the dialog's lifetime, and every later Reload reads it
    // again.
    extraFiles_.push_back(path);
    Reload();
}

void FrmNearby::Reload() {
    // The directory is rebuilt from nothing each time. The choice still indexes the old repeaters
    // until the Refresh at the end of this method rebuilds it.
    dir_ = Directory{};
    if (chkShipped_->isChecked()) ReadDirectoryFile(dir_, dataFolder_ + kShippedDirectoryFile);
    for (const std::string& f : extraFiles_) ReadDirectoryFile(dir_, f);
    QStringList lines;
    for (const DirectoryFile& f : dir_.files) {
        const QString name = Q(f.origin.empty() ? f.name : f.origin);
        // A file without an origin gets a short line with its record count and file name. A file
        // with an origin is shown by origin, with its count, date and licence.
        lines << (f.origin.empty()
                      ? LangQText(texts_, kTextSummary).arg(f.records) + QStringLiteral(": ") + name
                      : LangQText(texts_, kTextSource)
                            .arg(QString::number(f.records), name, Q(f.date), Q(f.licence)));
        // A file that has records but no positions is flagged, since its repeaters cannot be
        // placed by distance.
        if (f.records > 0 && !f.hasPositions) lines << LangQText(texts_, kTextNoPositions).arg(Q(f.name));
    }
    // Unreadable entries are reported as one line: how many there were and the text of the first.
    if (!dir_.problems.empty())
        lines << LangQText(texts_, kTextUnreadable)
                     .arg(QString::number(dir_.problems.size()), Q(dir_.problems.front().Text()));
    lines << LangQText(texts_, kTextBands).arg(Q(bandText_));
    lblSource_->setText(lines.join(QLatin1Char('\n')));
    FillTownCompleter();
    Refresh();
}

void FrmNearby::FillTownCompleter() {
    // A std::set removes duplicate towns and keeps them sorted. Only repeaters with both a city
    // and a position count, so every suggestion can be resolved to a point.
    std::set<std::string> towns;
    for (const Repeater& r : dir_.repeaters)
        if (!r.city.empty() && r.hasPosition)
            towns.insert(r.state.empty() ? r.city : r.city + ", " + r.state);
    QStringList list;
    for (const std::string& t : towns) list << Q(t);
    auto* completer = new QCompleter(list, txtPlace_);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    // The old completer is a child of the line edit. Without this it would stay alive after each
    // reload, and deleteLater lets setCompleter detach it first.
    if (QCompleter* old = txtPlace_->completer()) old->deleteLater();
    txtPlace_->setCompleter(completer);
}

QString FrmNearby::PlaceStatus() const {
    return lblPlace_->text();
}

QString FrmNearby::SummaryText() const {
    return lblSummary_->text();
}

void FrmNearby::Refresh() {
    query_.bands = bands_;
    query_.operationalOnly = chkOperational_->isChecked();
    query_.openOnly = chkOpen_->isChecked();
    query_.existing = chkExisting_->isChecked() ? &channels_ : nullptr;
    query_.limit = spnLimit_->value();
    query_.radiusKm.reset();
    // The radius is always given to the query in kilometres. For example, 50 mi becomes 50 ×
    // kKmPerMile km, while a value in km passes through unchanged.
    if (spnRadius_->value() > 0)
        query_.radiusKm = spnRadius_->value() * (unit_ == DistanceUnit::Miles ? kKmPerMile : 1.0);
    // The place is cleared before each lookup, so a text that no longer resolves leaves no earlier
    // place behind.
    query_.at.reset();
    const QString text = txtPlace_->text().trimmed();
    QString status;
    if (text.isEmpty()) {
        // With no text typed, the time zone supplies a rough place. Its label is shown from after
        // its first space; for a label with no space, find returns npos and npos + 1 is 0, so the
        // whole label is shown.
        if (auto zone = TimeZonePlace()) {
            query_.at = zone;
            status =
                LangQText(texts_, kTextTimeZone)
                    .arg(Q(zone->label.substr(zone->label.find(' ') + 1)), Q(DecimalText(zone->roughKm, 0)));
        } else {
            status = LangQText(texts_, kTextNoPlace);
        }
    } else {
        // There are three outcomes: one place, a list of candidate names to choose between, or an
        // error. Only the first sets a place for the query.
        const PlaceChoice place = ResolvePlace(S(text), dir_);
        if (place.place) {
            query_.at = place.place;
            status = Q(place.place->label + "  (" + PointText(place.place->point) + ")");
            // A place with a rough extent, rather than a point, also shows how far off it may be,
            // in the user's unit.
            if (place.place->roughKm > 0)
                status += QStringLiteral("  ") +
                          LangQText(texts_, kTextAbout).arg(Q(DistanceText(place.place->roughKm, unit_)));
        } else if (!place.choices.empty()) {
            QStringList choices;
            for (const std::string& c : place.choices) choices << Q(c);
            status = LangQText(texts_, kTextWhichOne).arg(choices.join(QStringLiteral("; ")));
        } else {
            status = LangQText(texts_, kTextNotAPlace).arg(Q(place.error));
        }
    }
    lblPlace_->setText(status);
    // A name that is not a place yet (still being typed) shows no list.
    choice_ = query_.at || text.isEmpty() ? ChooseNearby(dir_, query_) : NearbyChoice{};
    model_->Show(&dir_, &choice_, unit_);
    QStringList left;
    // Each reason with a nonzero count adds "n reason" to the summary, in the order of kReasons.
    // For example, three rows out of band and two beyond the radius give the row count followed by
    // "3 …, 2 …".
    for (const LeftOutReason r : kReasons)
        if (const int n = choice_.Count(r); n > 0)
            left << QString::number(n) + QLatin1Char(' ') + LangQText(texts_, ReasonText(r));
    lblSummary_->setText(
        left.isEmpty() ? LangQText(texts_, kTextSummary).arg(choice_.rows.size())
                       : LangQText(texts_, kTextSummaryLeftOut)
                             .arg(QString::number(choice_.rows.size()), left.join(QStringLiteral(", "))));
    // OK needs at least one row to hand back.
    cmdOK_->setEnabled(!choice_.rows.empty());
    // Column widths are refitted to each new list, within the row sample set above.
    grdRows_->resizeColumnsToContents();
}

void FrmNearby::accept() {
    const QString text = txtPlace_->text().trimmed();
    // Only a typed text that resolved to a place in the last Refresh is remembered. Neither the
    // time-zone fallback nor an unresolved name is saved.
    if (!text.isEmpty() && query_.at) RememberPlace(settingsFolder_, S(text));
    QDialog::accept();
}

}  // namespace zephil
