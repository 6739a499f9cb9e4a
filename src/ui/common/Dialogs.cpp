// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

#include "qt/TitleWidth.h"
#include "text/Language.h"

namespace zephil {

OkCancelRow MakeOkCancelRow(QDialog* dialog) {
    OkCancelRow row;
    // Captions are not set here; the buttons come without text.
    row.CommandOK = new QPushButton(dialog);
    row.CommandOK->setObjectName(QStringLiteral("CommandOK"));
    // As the default button, OK is pressed by Enter in the dialog.
    row.CommandOK->setDefault(true);
    row.CommandCancel = new QPushButton(dialog);
    row.CommandCancel->setObjectName(QStringLiteral("CommandCancel"));
    // Connected to the slots, so a dialog's own accept() and reject() run.
    QObject::connect(row.CommandOK, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(row.CommandCancel, &QPushButton::clicked, dialog, &QDialog::reject);

    // The layout has no parent; it is owned once the caller adds it to a layout of the dialog.
    row.layout = new QHBoxLayout;
    row.layout->addStretch(1);
    row.layout->addWidget(row.CommandOK);
    row.layout->addWidget(row.CommandCancel);
    // Dialogs of this kind are small; their title must still show whole.
    KeepTitleVisible(dialog);
    return row;
}

bool UseQtTranslations(int langIndex) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    const QString name = QStringLiteral("QtTranslations");
    // Deleting the translator installed before uninstalls it, so repeated calls leave at most one
    // Qt translator in place.
    delete app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);  // removes itself
    // Any language other than Chinese keeps Qt's built-in English.
    if (langIndex != kLangChinese) return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(name);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A failed load installs nothing and leaves the standard dialogs English.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace zephil
