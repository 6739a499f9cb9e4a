#include "ui/common/Dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace zephil {

OkCancelRow MakeOkCancelRow(QDialog* dialog) {
    OkCancelRow row;
    row.CommandOK = new QPushButton(dialog);
    row.CommandOK->setObjectName(QStringLiteral("CommandOK"));
    row.CommandOK->setDefault(true);
    row.CommandCancel = new QPushButton(dialog);
    row.CommandCancel->setObjectName(QStringLiteral("CommandCancel"));
    QObject::connect(row.CommandOK, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(row.CommandCancel, &QPushButton::clicked, dialog, &QDialog::reject);

    row.layout = new QHBoxLayout;
    row.layout->addStretch(1);
    row.layout->addWidget(row.CommandOK);
    row.layout->addWidget(row.CommandCancel);
    return row;
}

}  // namespace zephil
