// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/FrmHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "text/AppFolders.h"
#include "text/Language.h"
#include "ui/common/Language.h"

namespace zephil {

namespace {

// These are text numbers for LangQText. kHelpCaptionText serves as the dialog's tag.
constexpr int kHelpCaptionText = 7501;
constexpr int kHomeText = 7502;
constexpr int kNotFoundText = 7503;

}  // namespace

// Folders are searched in this order: data folder, program folder, then the installed data folder.
// An empty data folder is skipped. cleanPath normalises each path, so a data folder equal to the
// program folder yields one entry, kept at its first position.
QStringList HelpFolders(const QString& dataFolder) {
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList folders;
    for (const QString& base :
         {dataFolder, programFolder, programFolder + QString::fromLatin1(kInstalledDataFolder)}) {
        if (base.isEmpty()) continue;
        const QString folder = QDir::cleanPath(base + QStringLiteral("/help"));
        if (!folders.contains(folder)) folders << folder;
    }
    return folders;
}

// Only the Chinese language index picks guide.zh.html; every other index picks guide.en.html. If
// the chosen file is missing everywhere, the result is "" and there is no fallback to the other
// language.
QString HelpGuideFile(const QStringList& folders, int langIndex) {
    const QString name =
        langIndex == kLangChinese ? QStringLiteral("guide.zh.html") : QStringLiteral("guide.en.html");
    for (const QString& folder : folders) {
        const QFileInfo file(folder + QLatin1Char('/') + name);
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

FrmHelp::FrmHelp(const Texts& texts, const QStringList& folders, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setProperty("tag", kHelpCaptionText);

    txtGuide_ = new QTextBrowser(this);
    txtGuide_->setObjectName(QStringLiteral("txtGuide"));
    // Links to outside addresses open in the system's browser instead of inside the guide.
    txtGuide_->setOpenExternalLinks(true);
    cmdHome_ = new QPushButton(this);
    cmdHome_->setObjectName(QStringLiteral("cmdHome"));
    cmdHome_->setProperty("tag", kHomeText);
    cmdHome_->setAutoDefault(false);
    CommandClose_ = new QPushButton(this);
    CommandClose_->setObjectName(QStringLiteral("CommandClose"));
    CommandClose_->setAutoDefault(false);
    // Home returns to the source set at load. It is disabled when no guide was found.
    connect(cmdHome_, &QPushButton::clicked, txtGuide_, &QTextBrowser::home);
    connect(CommandClose_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHome_);
    buttons->addStretch(1);
    buttons->addWidget(CommandClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtGuide_, 1);
    layout->addLayout(buttons);

    ApplyFormLanguage(this, texts);
    SetCloseCaption(this, texts);
    // The window title comes from ApplyFormLanguage, so this line must follow that call.
    txtGuide_->setAccessibleName(windowTitle());

    guideFile_ = HelpGuideFile(folders, texts.LangIndex());
    // With no guide, the browser shows text 7503 as plain text, followed by each folder searched,
    // one per line, with native separators.
    if (guideFile_.isEmpty()) {
        QString text = LangQText(texts, kNotFoundText);
        for (const QString& folder : folders) text += QLatin1Char('\n') + QDir::toNativeSeparators(folder);
        txtGuide_->setPlainText(text);
        cmdHome_->setEnabled(false);
    } else {
        txtGuide_->setSource(QUrl::fromLocalFile(guideFile_));
    }
    resize(780, 640);
}

}  // namespace zephil
