// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

namespace zephil {

// Keeps only the text before the first '|', which is the part QFileDialog shows; a filter without
// '|' comes back whole. For example, "Data File (*.dat)|*.dat" becomes "Data File (*.dat)".
QString QtNameFilter(const std::string& filter) {
    const QString f = QString::fromStdString(filter);
    const qsizetype bar = f.indexOf(QLatin1Char('|'));
    return bar < 0 ? f : f.left(bar);
}

// Takes the letters and digits after the last "*.", stopping at the first other character. With no
// "*." the result is empty, and the dialog then adds no suffix. "*.*" also gives an empty suffix,
// because '*' ends the run at once.
QString DefaultSuffix(const std::string& filter) {
    const QString f = QString::fromStdString(filter);
    const qsizetype star = f.lastIndexOf(QLatin1String("*."));
    if (star < 0) return {};
    QString suffix = f.mid(star + 2);
    const qsizetype end = suffix.indexOf(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return end < 0 ? suffix : suffix.left(end);
}

// A preset that carries a folder (absolute, or containing '/') is used as it stands and lastFolder
// is ignored. A bare name is joined to lastFolder, or to the home folder when lastFolder is empty:
// "radio.dat" with "/tmp/x" gives "/tmp/x/radio.dat". An empty preset gives the folder itself.
QString DialogStartPath(const std::string& presetName, const QString& lastFolder) {
    const QString preset = QString::fromStdString(presetName);
    const QFileInfo info(preset);
    if (!preset.isEmpty() && (info.isAbsolute() || preset.contains(QLatin1Char('/')))) return preset;
    const QString folder = lastFolder.isEmpty() ? QDir::homePath() : lastFolder;
    return preset.isEmpty() ? folder : QDir(folder).filePath(preset);
}

std::optional<std::string> QtFileChooser::ChooseOpenFile(const std::string& presetName,
                                                         const std::string& filter) {
    return Choose(false, presetName, filter);
}

std::optional<std::string> QtFileChooser::ChooseSaveFile(const std::string& presetName,
                                                         const std::string& filter) {
    return Choose(true, presetName, filter);
}

std::optional<std::string> QtFileChooser::Choose(bool save, const std::string& presetName,
                                                 const std::string& filter) {
    QFileDialog dialog(parent_);
    // std::exchange empties the caption, so a caption from SetNextCaption titles one dialog only.
    if (!nextCaption_.isEmpty()) dialog.setWindowTitle(std::exchange(nextCaption_, QString()));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QtNameFilter(filter));
    if (save) dialog.setDefaultSuffix(DefaultSuffix(filter));
    const QFileInfo start(DialogStartPath(presetName, lastFolder_));
    // An existing folder opens with nothing selected. Anything else, such as a file or a name not
    // yet on disk, opens in its parent folder with the name filled in.
    if (start.isDir()) {
        dialog.setDirectory(start.absoluteFilePath());
    } else {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    // Set only after a file is accepted, so a cancelled dialog leaves the next start folder
    // unchanged.
    lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen.toStdString();
}

}  // namespace zephil
