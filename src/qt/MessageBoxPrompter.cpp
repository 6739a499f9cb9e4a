// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/MessageBoxPrompter.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "qt/TitleWidth.h"

namespace zephil {

namespace {

QMessageBox::Icon ToQt(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::None:
            break;
    }
    // Icon::None and any value outside the enum get no icon.
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton escapeButton;
};

// Each set gives the buttons, the one Enter picks and the one Escape picks. Escape picks Cancel
// where there is one, No for YesNo, and Ok for Ok alone.
ButtonSet ToQt(Buttons buttons) {
    using B = QMessageBox;
    switch (buttons) {
        case Buttons::Ok:
            return {B::Ok, B::Ok, B::Ok};
        case Buttons::OkCancel:
            return {B::Ok | B::Cancel, B::Ok, B::Cancel};
        case Buttons::YesNoCancel:
            return {B::Yes | B::No | B::Cancel, B::Yes, B::Cancel};
        case Buttons::YesNo:
            return {B::Yes | B::No, B::Yes, B::No};
        case Buttons::RetryCancel:
            return {B::Retry | B::Cancel, B::Retry, B::Cancel};
    }
    // Any value outside the enum gets a lone Ok.
    return {B::Ok, B::Ok, B::Ok};
}

Answer FromQt(int button, QMessageBox::StandardButton escape) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Retry:
            return Answer::Retry;
        default:
            // A result that is none of these buttons counts as the escape button, so closing a
            // YesNo box answers No. The recursion ends because the second call passes Ok.
            return FromQt(escape, QMessageBox::Ok);
    }
}

}  // namespace

Answer MessageBoxPrompter::ask(const std::string& text, Buttons buttons, Icon icon,
                               const std::string& title) {
    ButtonSet set = ToQt(buttons);
    // The request for Cancel as default holds for one box only and is cleared even when that box
    // has no Cancel.
    if (cancelDefaultNext_ && (set.buttons & QMessageBox::Cancel)) set.defaultButton = QMessageBox::Cancel;
    cancelDefaultNext_ = false;
    QString caption = QString::fromStdString(title);
    // A box with no title gets the application's name as its caption.
    if (caption.isEmpty()) caption = QCoreApplication::applicationName();
    QString body = QString::fromStdString(text);
    // Windows-style line breaks become single newlines.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));

    QMessageBox box(ToQt(icon), caption, body, set.buttons, parent_.data());
    // Plain text, so a message that looks like markup is shown as written.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(set.defaultButton);
    box.setEscapeButton(set.escapeButton);
    box.setObjectName(QStringLiteral("PrompterBox"));
    KeepTitleVisible(&box);
    const int result = box.exec();
    return FromQt(result, set.escapeButton);
}

}  // namespace zephil
