// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/ChannelListPrint.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "datafile/Workspace.h"
#include "qt/ChannelListDocument.h"
#include "text/FileIo.h"

namespace zephil {

namespace {

constexpr int kTextPdfFile = 1095;
constexpr int kTextPreviewCaption = 7506;
constexpr int kTextExportCaption = 7507;

// The date and time are taken at the call, so each heading shows when that print or export began.
ChannelListHeading HeadingOf(const Workspace& ws) {
    return {ws.DataFileName(), QDateTime::currentDateTime()};
}

}  // namespace

std::string PdfFileFilter(const Texts& texts) {
    return texts.LangText(kTextPdfFile) + " (*.pdf)|*.pdf";
}

std::string PdfNameFor(const std::string& dataFileName) {
    const QString name = QString::fromStdString(dataFileName);
    const QFileInfo info(name);
    // A name without a suffix is kept whole, or else only the last suffix goes:
    // "lists/club.v2.dat" gives the base "club.v2" and the result "lists/club.v2.pdf".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // The folder is everything up to and including the last '/'; with no slash the result is a
    // bare file name.
    const QString folder = slash < 0 ? QString() : name.left(slash + 1);
    return (folder + base + QStringLiteral(".pdf")).toStdString();
}

void PrintChannelListWithPreview(const Workspace& ws, const Texts& texts, QWidget* parent) {
    // High resolution for printing; landscape orientation and the document name are set before the
    // preview takes the printer.
    QPrinter printer(QPrinter::HighResolution);
    // The printer's own paper; without a printer, that of the user's locale.
    if (QPrinterInfo::defaultPrinter().isNull())
        printer.setPageSize(
            QPageSize(PaperOfEnvironment() == ListPaper::Letter ? QPageSize::Letter : QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromStdString(PdfNameFor(ws.DataFileName())));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("ChannelListPreview"));
    preview.setWindowTitle(QString::fromStdString(texts.LangText(kTextPreviewCaption)) +
                           QStringLiteral(" - ") +
                           QFileInfo(QString::fromStdString(ws.DataFileName())).fileName());
    // Made once, so every repaint the preview asks for shows the same time.
    const ChannelListHeading heading = HeadingOf(ws);
    // Captures by reference, which holds because exec() blocks until the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { PrintChannelList(ws.data, heading, texts, *target); });
    preview.exec();
}

bool ExportChannelListPdf(const Workspace& ws, const UserIo& io, FileChooser& files) {
    // The caption applies to the next chooser dialog, the one opened below.
    files.SetNextCaption(io.texts.LangText(kTextExportCaption));
    const auto path = files.ChooseSaveFile(PdfNameFor(ws.DataFileName()), PdfFileFilter(io.texts));
    if (!path) return false;
    // Asks a second time only when the chooser does not confirm overwriting itself.
    if (!files.ConfirmsOverwrite() && QFileInfo::exists(QString::fromStdString(*path))) {
        const std::string question = "\"" +
                                     QFileInfo(QString::fromStdString(*path)).fileName().toStdString() +
                                     "\"" + io.texts.BiText(BiTextId::OverwriteQuestion);
        if (io.prompter.ask(question, Buttons::OkCancel, Icon::Question) != Answer::Ok) return false;
    }
    if (!CheckSaveTarget(*path, io)) return false;
    // Paper follows the user's locale here, not a printer; an empty result counts as failure.
    const QByteArray pdf = ChannelListPdf(ws.data, HeadingOf(ws), io.texts, PaperOfEnvironment());
    if (pdf.isEmpty()) {
        io.prompter.message(io.texts.BiText(BiTextId::FileError));
        return false;
    }
    return SaveChosenFile(*path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), io,
                          io.texts.BiText(BiTextId::FileError));
}

}  // namespace zephil
