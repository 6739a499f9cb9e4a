// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user guide in a window of its own: the HTML guide delivered with the
// program (help/guide.en.html or help/guide.zh.html), in the language in use.
#include <QDialog>
#include <QStringList>

#include "base/Texts.h"

class QTextBrowser;
class QPushButton;

namespace zephil {

// Where the guide may be: the data folder, the program's folder and the share
// folder of an installed copy, each with "/help".
QStringList HelpFolders(const QString& dataFolder);
// The guide of the language in the first folder that holds it; "" when none does.
QString HelpGuideFile(const QStringList& folders, int langIndex);

class FrmHelp : public QDialog {
    Q_OBJECT
public:
    FrmHelp(const Texts& texts, const QStringList& folders, QWidget* parent = nullptr);

    QTextBrowser* txtGuide() const { return txtGuide_; }
    // The guide shown; "" when none was found.
    const QString& GuideFile() const { return guideFile_; }

private:
    QTextBrowser* txtGuide_;
    QPushButton* cmdHome_;
    QPushButton* CommandClose_;
    QString guideFile_;
};

}  // namespace zephil
