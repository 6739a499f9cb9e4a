// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setting > "Licence...": what the user may transmit on, for the grid's marks
// and the question before a write: none (nothing is checked), an amateur
// profile, or a licence sheet of the user's own. OK checks a sheet (a bad line
// is named and the dialog stays) and keeps the choice in the settings file.
#include <QDialog>
#include <optional>
#include <string>

#include "base/Texts.h"
#include "plans/Licence.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zephil {

class FileChooser;

class FrmLicence : public QDialog {
    Q_OBJECT
public:
    FrmLicence(std::string mySetupFile, const UserIo& io, FileChooser& files, QWidget* parent = nullptr);

    // The licence chosen by OK (nothing: none).
    const std::optional<Licence>& Chosen() const { return chosen_; }

    QRadioButton* noneOption() const { return optNone_; }
    QRadioButton* profileOption() const { return optProfile_; }
    QRadioButton* sheetOption() const { return optSheet_; }
    QComboBox* profileList() const { return cboProfile_; }
    QLineEdit* sheetPath() const { return txtSheet_; }

public slots:
    void accept() override;

private:
    void Browse();
    void UpdateEnabled();

    std::string mySetupFile_;
    UserIo io_;
    FileChooser& files_;
    QRadioButton* optNone_;
    QRadioButton* optProfile_;
    QRadioButton* optSheet_;
    QComboBox* cboProfile_;
    QLineEdit* txtSheet_;
    QPushButton* cmdBrowse_;
    std::optional<Licence> chosen_;
};

}  // namespace zephil
