// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File menu's Print and Export PDF of the channel list (the document
// itself is drawn by qt/ChannelListDocument).
#include <QString>
#include <string>

#include "base/Texts.h"
#include "datafile/FileCommands.h"

class QWidget;

namespace zephil {

class Workspace;

// "Data File (*.dat)|*.dat" for PDF: "PDF File (*.pdf)|*.pdf" in the language in use.
std::string PdfFileFilter(const Texts& texts);
// The name the save dialog starts with: the data file's with ".pdf" for its
// extension ("/a/radio.dat" -> "/a/radio.pdf", "new.dat" -> "new.pdf").
std::string PdfNameFor(const std::string& dataFileName);

// Print: the channel list in a print preview, from which it is printed.
void PrintChannelListWithPreview(const Workspace& ws, const Texts& texts, QWidget* parent);

// Export PDF: asks for the file, asks before an existing file is replaced
// (unless the dialog did), then writes the PDF whole or not at all. True when
// written; a failure is reported ("file error.").
bool ExportChannelListPdf(const Workspace& ws, const UserIo& io, FileChooser& files);

}  // namespace zephil
