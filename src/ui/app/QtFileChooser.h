// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open and save dialogs of data files on QFileDialog. The dialogs start in
// the folder last used during this run.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "datafile/FileCommands.h"

namespace zephil {

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget* parent = nullptr) : parent_(parent) {}

    void setParentWidget(QWidget* parent) { parent_ = parent; }

    std::optional<std::string> ChooseOpenFile(const std::string& presetName,
                                              const std::string& filter) override;
    std::optional<std::string> ChooseSaveFile(const std::string& presetName,
                                              const std::string& filter) override;
    // QFileDialog asks before it returns an existing file to save to.
    bool ConfirmsOverwrite() const override { return true; }
    void SetNextCaption(const std::string& caption) override {
        nextCaption_ = QString::fromStdString(caption);
    }

    const QString& LastFolder() const { return lastFolder_; }
    void SetLastFolder(const QString& folder) { lastFolder_ = folder; }

private:
    std::optional<std::string> Choose(bool save, const std::string& presetName, const std::string& filter);

    QPointer<QWidget> parent_;
    QString lastFolder_;
    QString nextCaption_;
};

// "Data File (*.dat)|*.dat" as a QFileDialog name filter: "Data File (*.dat)".
QString QtNameFilter(const std::string& filter);
// The suffix a save dialog adds to a name without one: "dat" for
// "Data File (*.dat)|*.dat", "cb" for "Contact Book (*.cb)|*.cb".
QString DefaultSuffix(const std::string& filter);
// Where a dialog starts: presetName when it names a folder of its own, else
// presetName inside lastFolder (or the home folder).
QString DialogStartPath(const std::string& presetName, const QString& lastFolder);

}  // namespace zephil
