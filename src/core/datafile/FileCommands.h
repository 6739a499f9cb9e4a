// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file commands New, Open, Save, Save As and Initialise with their
// questions and messages. They run against a prompter and a file chooser, so
// the main window wires them to its menus and the command line to its own
// dialogs.
#include <optional>
#include <string>
#include <string_view>

#include "base/Texts.h"
#include "datafile/Workspace.h"

namespace zephil {

// The open and save dialogs of data files.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // presetName: the file name (or path) the dialog starts with; filter:
    // "<type name> (*.dat)|*.dat". The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseOpenFile(const std::string& presetName,
                                                      const std::string& filter) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const std::string& presetName,
                                                      const std::string& filter) = 0;
    // True when the save dialog itself asks before an existing file is chosen,
    // so the caller need not ask again.
    virtual bool ConfirmsOverwrite() const { return false; }
    // The caption of the next dialog only ("Export PDF"); the others keep the
    // toolkit's own.
    virtual void SetNextCaption(const std::string& caption) { (void)caption; }
};

// The dialogs of a conversation without windows (the command line, a fleet
// write): none opens, each is as if cancelled.
class NoFileDialogs : public FileChooser {
public:
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override { return {}; }
};

// Whether a window may save to path: a pipe, a device or another file that
// is not a regular one (nor a link to one, nor a folder, which the save
// refuses) is refused with a message naming it, as its open would hold the
// window until another program reads it.
bool CheckSaveTarget(const std::string& path, const UserIo& io);

// Writes a file chosen in a window: CheckSaveTarget, then the save, which
// opens no pipe or device even when one takes the name meanwhile. A failure
// shows failText, says when the file-size limit (ulimit -f) was reached, and
// names the backup copy beside the file when one is left holding its old
// content.
bool SaveChosenFile(const std::string& path, std::string_view data, const UserIo& io,
                    const std::string& failText);

// "Data File (*.dat)|*.dat" in the current language.
std::string DataFileFilter(const Texts& texts);

struct CommandOutcome {
    // The command went through (false: cancelled, refused or failed).
    bool done = false;
    // The working data were replaced as a whole or DataFileName changed: the
    // window redraws the channel grid and its title (ShowListByData).
    bool redraw = false;
};

// The "save first?" question before modified working data are replaced (New,
// a read from the radio) or dropped (closing the window): MSG 9001, warning
// icon, Yes/No/Cancel. Yes runs Save. done: the caller may go on (not
// modified, No, or saved); Cancel, or Yes without the data being saved, stops
// it, so unsaved work is never dropped behind the user's back.
CommandOutcome OfferSaveModified(Workspace& ws, const UserIo& io, FileChooser& files);

// New: a modified data set is first offered for saving (MSG 9001, Yes/No/
// Cancel); unless InitInProgress, "All data will be reset." is confirmed; then
// new default data. Answering Yes and then not saving stops the command.
CommandOutcome CommandNew(Workspace& ws, const UserIo& io, FileChooser& files);
// Initialise: New without the reset confirmation.
CommandOutcome CommandInitialise(Workspace& ws, const UserIo& io, FileChooser& files);
// Open: a modified data set is first offered for saving ("File has been
// modify,save it now?"), then the open dialog and the file is read.
CommandOutcome CommandOpen(Workspace& ws, const UserIo& io, FileChooser& files);
// Open of a file already named (command line, recent files, a dropped file):
// the same question first, then the file is read.
CommandOutcome CommandOpenFile(Workspace& ws, const UserIo& io, FileChooser& files, const std::string& path);
// Save: an untitled data set goes to Save As; otherwise "\"<name>\"file will be
// Overwrite,Continue?" (OK/Cancel) and the file is written.
CommandOutcome CommandSave(Workspace& ws, const UserIo& io, FileChooser& files);
// Save As: the save dialog with DataFileName preset, then the file is written.
CommandOutcome CommandSaveAs(Workspace& ws, const UserIo& io, FileChooser& files);

}  // namespace zephil
