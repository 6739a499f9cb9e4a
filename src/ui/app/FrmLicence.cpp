// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/FrmLicence.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "datafile/FileCommands.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

constexpr int kTextTitle = 7825;
constexpr int kTextNone = 7826;
constexpr int kTextProfile = 7827;
constexpr int kTextSheet = 7828;
constexpr int kTextBrowse = 7829;
constexpr int kTextSheetFilter = 7830;
constexpr int kTextUnusable = 7831;
constexpr int kTextNoSheet = 7844;

}  // namespace

FrmLicence::FrmLicence(std::string mySetupFile, const UserIo& io, FileChooser& files, QWidget* parent)
    : QDialog(parent), mySetupFile_(std::move(mySetupFile)), io_(io), files_(files) {
    setObjectName(QStringLiteral("FrmLicence"));
    const Texts& texts = io_.texts;
    setWindowTitle(LangQText(texts, kTextTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    optNone_ = new QRadioButton(LangQText(texts, kTextNone), this);
    optNone_->setObjectName(QStringLiteral("optNone"));
    optProfile_ = new QRadioButton(LangQText(texts, kTextProfile), this);
    optProfile_->setObjectName(QStringLiteral("optProfile"));
    optSheet_ = new QRadioButton(LangQText(texts, kTextSheet), this);
    optSheet_->setObjectName(QStringLiteral("optSheet"));
    cboProfile_ = new QComboBox(this);
    cboProfile_->setObjectName(QStringLiteral("cboProfile"));
    // The list and the path box are read out under their radio buttons' captions, since neither
    // has a label of its own.
    cboProfile_->setAccessibleName(LabelName(optProfile_->text()));
    // Each item shows the profile's title in the current language and carries the profile's name
    // as data. Lookups such as findData and accept go by that name, never by the title.
    for (const Licence& l : LicenceProfiles()) cboProfile_->addItem(Q(l.Title(texts.LangIndex())), Q(l.name));
    txtSheet_ = new QLineEdit(this);
    txtSheet_->setObjectName(QStringLiteral("txtSheet"));
    txtSheet_->setAccessibleName(LabelName(optSheet_->text()));
    txtSheet_->setMinimumWidth(320);
    cmdBrowse_ = new QPushButton(LangQText(texts, kTextBrowse), this);
    cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
    // Without this, Enter in the dialog could press Browse instead of moving on or accepting.
    cmdBrowse_->setAutoDefault(false);
    grid->addWidget(optNone_, 0, 0, 1, 3);
    grid->addWidget(optProfile_, 1, 0);
    grid->addWidget(cboProfile_, 1, 1, 1, 2);
    grid->addWidget(optSheet_, 2, 0);
    grid->addWidget(txtSheet_, 2, 1);
    grid->addWidget(cmdBrowse_, 2, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CommandOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CommandCancel"));
    layout->addWidget(buttons);
    SetOKCancelCaptions(this, texts);
    connect(buttons, &QDialogButtonBox::accepted, this, &FrmLicence::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cmdBrowse_, &QPushButton::clicked, this, &FrmLicence::Browse);
    // The enabled states follow whichever option is on. An exclusive switch emits toggled for the
    // option turned off and for the one turned on, and both calls end in the same state.
    for (QRadioButton* b : {optNone_, optProfile_, optSheet_})
        connect(b, &QRadioButton::toggled, this, &FrmLicence::UpdateEnabled);
    InstallEnterMovesOn(this);

    // The choice as it stands.
    const std::string choice = ReadLicenceChoice(mySetupFile_);
    // An empty stored choice means no licence. A stored string that names a profile selects that
    // profile. Anything else is taken as the path of a sheet and shown in the path box.
    if (choice.empty()) {
        optNone_->setChecked(true);
    } else if (const auto profile = FindLicenceProfile(choice)) {
        optProfile_->setChecked(true);
        cboProfile_->setCurrentIndex(cboProfile_->findData(Q(profile->name)));
    } else {
        optSheet_->setChecked(true);
        txtSheet_->setText(Q(choice));
    }
    // Sets the enabled states from the option checked above.
    UpdateEnabled();
}

void FrmLicence::UpdateEnabled() {
    cboProfile_->setEnabled(optProfile_->isChecked());
    txtSheet_->setEnabled(optSheet_->isChecked());
    cmdBrowse_->setEnabled(optSheet_->isChecked());
}

void FrmLicence::Browse() {
    // The chooser opens at the path already typed. Cancelling leaves the box as it was.
    const auto path = files_.ChooseOpenFile(S(txtSheet_->text()), S(LangQText(io_.texts, kTextSheetFilter)));
    if (path) txtSheet_->setText(Q(*path));
}

void FrmLicence::accept() {
    std::string choice;
    // Cleared first, so choosing none leaves Chosen() empty and a refused sheet leaves no licence
    // from an earlier OK.
    chosen_.reset();
    if (optProfile_->isChecked()) {
        choice = S(cboProfile_->currentData().toString());
        chosen_ = FindLicenceProfile(choice);
    } else if (optSheet_->isChecked()) {
        // A path made only of spaces counts as empty and keeps the dialog open.
        choice = S(txtSheet_->text().trimmed());
        if (choice.empty()) {
            io_.prompter.message(S(LangQText(io_.texts, kTextNoSheet)), Icon::Warning);
            txtSheet_->setFocus();
            return;
        }
        // A bad sheet is named at once, with its line, not at the next write.
        std::string error;
        // The sheet is read here, so an unusable file is reported with LoadLicence's error text
        // while the user can still correct the path.
        chosen_ = LoadLicence(choice, error);
        if (!chosen_) {
            io_.prompter.message(S(LangQText(io_.texts, kTextUnusable).arg(Q(choice), Q(error))),
                                 Icon::Warning);
            txtSheet_->setFocus();
            return;
        }
    }
    // None writes an empty string, which ReadLicenceChoice reads back as none. If the write fails,
    // the dialog stays open.
    if (!WriteLicenceChoice(mySetupFile_, choice)) {
        io_.prompter.message(io_.texts.BiText(BiTextId::FileError), Icon::Warning);
        return;
    }
    QDialog::accept();
}

}  // namespace zephil
