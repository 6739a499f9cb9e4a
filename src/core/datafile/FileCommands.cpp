// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/FileCommands.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "text/FileIo.h"

namespace zephil {

namespace {

// The file name part of a path (after the last "/" or "\").
std::string FileNamePart(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    // A path without a separator is its own file name; a path ending in a separator gives an empty
    // name.
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The save question asked before data are replaced. False when the command
// must stop: Cancel, or Yes without the data being saved.
bool OfferSave(Workspace& ws, const UserIo& io, FileChooser& files, const std::string& question,
               CommandOutcome& outcome) {
    // Unmodified data need no question, and the command may go on.
    if (!ws.IsModified()) return true;
    switch (io.prompter.ask(question, Buttons::YesNoCancel, Icon::Warning)) {
        case Answer::Yes: {
            // Save may itself turn into Save As and change DataFileName, so its redraw is carried
            // into the caller's outcome even when the caller's command stops later.
            const CommandOutcome saved = CommandSave(ws, io, files);
            outcome.redraw = outcome.redraw || saved.redraw;
            return saved.done;
        }
        case Answer::No:
            return true;
        // Cancel, and any other answer the prompter returns, stops the command.
        default:
            return false;
    }
}

constexpr std::string_view kSaveFirstKey = "9001";
constexpr int kTextNotRegular = 7550;
constexpr int kTextBackupLeft = 7551;
constexpr int kTextSizeLimitReached = 7553;

std::string WithName(std::string text, const std::string& name) {
    // Only the first "%1" is replaced; a text without one comes back unchanged.
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

}  // namespace

CommandOutcome OfferSaveModified(Workspace& ws, const UserIo& io, FileChooser& files) {
    CommandOutcome outcome;
    // done here means only that the caller may go on, not that anything was saved.
    outcome.done = OfferSave(ws, io, files, io.texts.MsgText(kSaveFirstKey), outcome);
    return outcome;
}

bool CheckSaveTarget(const std::string& path, const UserIo& io) {
    // A folder is left to the save, which refuses it as a file error.
    std::error_code ec;
    if (IsRegularOrNew(path) || std::filesystem::is_directory(path, ec)) return true;
    io.prompter.message(WithName(io.texts.LangText(kTextNotRegular), FileNamePart(path)));
    return false;
}

bool SaveChosenFile(const std::string& path, std::string_view data, const UserIo& io,
                    const std::string& failText) {
    if (!CheckSaveTarget(path, io)) return false;
    SaveOptions options;
    options.regularOnly = true;
    const SaveResult result = SaveFiles({{path, data}}, options);
    if (result.ok) return true;
    std::string text = failText;
    // Not a full disk: the limit of this process (ulimit -f), which a user may raise.
    if (result.error == EFBIG) text += "\n" + io.texts.LangText(kTextSizeLimitReached);
    // backupLeft is empty when no backup copy was left behind.
    if (!result.backupLeft.empty())
        text += "\n" + WithName(io.texts.LangText(kTextBackupLeft), result.backupLeft);
    io.prompter.message(text);
    return false;
}

std::string DataFileFilter(const Texts& texts) {
    return texts.BiText(BiTextId::DataFileNode) + " (*.dat)|*.dat";
}

CommandOutcome CommandNew(Workspace& ws, const UserIo& io, FileChooser& files) {
    CommandOutcome outcome = OfferSaveModified(ws, io, files);
    if (!outcome.done) return outcome;
    // The offer's "may go on" must not read as New having run when the reset question is declined;
    // any redraw from a Save As in the offer is kept.
    outcome.done = false;
    // InitInProgress is set only around CommandInitialise, which skips this confirmation.
    if (!ws.InitInProgress && io.prompter.ask(io.texts.BiText(BiTextId::NewDataQuestion), Buttons::OkCancel,
                                              Icon::Warning) != Answer::Ok)
        return outcome;
    ws.NewData();
    // The whole data set was replaced, so the window redraws.
    return {true, true};
}

CommandOutcome CommandInitialise(Workspace& ws, const UserIo& io, FileChooser& files) {
    // The flag is set only for this one call and cleared right after, so a later New asks again.
    ws.InitInProgress = true;
    const CommandOutcome outcome = CommandNew(ws, io, files);
    ws.InitInProgress = false;
    return outcome;
}

CommandOutcome CommandOpen(Workspace& ws, const UserIo& io, FileChooser& files) {
    CommandOutcome outcome;
    // A stop here returns any redraw that a Save As in the offer requested.
    if (!OfferSave(ws, io, files, io.texts.BiText(BiTextId::ModifiedAtOpen), outcome)) return outcome;
    const auto path =
        files.ChooseOpenFile(ws.Untitled() ? std::string() : ws.DataFileName(), DataFileFilter(io.texts));
    if (!path) return outcome;
    // A failed read reports done false.
    if (!ws.ReadDataFile(*path, io)) return outcome;
    return {true, true};
}

CommandOutcome CommandOpenFile(Workspace& ws, const UserIo& io, FileChooser& files, const std::string& path) {
    CommandOutcome outcome;
    if (!OfferSave(ws, io, files, io.texts.BiText(BiTextId::ModifiedAtOpen), outcome)) return outcome;
    if (!ws.ReadDataFile(path, io)) return outcome;
    return {true, true};
}

CommandOutcome CommandSave(Workspace& ws, const UserIo& io, FileChooser& files) {
    // Untitled data have no file to overwrite, so they skip the question and go straight to Save
    // As.
    if (ws.Untitled()) return CommandSaveAs(ws, io, files);
    const std::string question =
        "\"" + FileNamePart(ws.DataFileName()) + "\"" + io.texts.BiText(BiTextId::OverwriteQuestion);
    // Declining returns done false and no redraw.
    if (io.prompter.ask(question, Buttons::OkCancel, Icon::Question) != Answer::Ok) return {};
    // The name does not change, so no redraw is needed.
    return {ws.WriteDataFile(ws.DataFileName(), io), false};
}

CommandOutcome CommandSaveAs(Workspace& ws, const UserIo& io, FileChooser& files) {
    const auto path = files.ChooseSaveFile(ws.DataFileName(), DataFileFilter(io.texts));
    if (!path) return {};
    // Captured before the write so that redraw is true only when the write changed DataFileName,
    // e.g. after saving under a new path.
    const std::string before = ws.DataFileName();
    if (!ws.WriteDataFile(*path, io)) return {};
    return {true, ws.DataFileName() != before};
}

}  // namespace zephil
