// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/Workspace.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "datafile/DataFile.h"
#include "datafile/DataFileRecords.h"
#include "datafile/DefaultData.h"
#include "datafile/FileCommands.h"
#include "text/FileIo.h"

namespace zephil {

namespace fs = std::filesystem;

namespace {

// At most limit bytes from the start of a regular file; nothing when it
// cannot be opened or read.
std::optional<Bytes> ReadFilePrefix(const std::string& path, std::size_t limit) {
    // The error code keeps is_regular_file from throwing; an empty path, a missing file or a
    // folder all yield nothing.
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(fs::path(path), ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The buffer starts at limit bytes and is cut to gcount afterwards. A short file ends the read
    // with eof and fail but not bad, so it still counts. For example, a 100-byte file with a limit
    // of 200 gives 100 bytes.
    Bytes data(limit);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(limit));
    if (in.bad()) return std::nullopt;
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

// A model name that can stand in a file name of the template folder.
bool UsableInFileName(const std::string& name) {
    // Rejects control characters, DEL, slash, backslash and colon, so the name stays a single
    // entry inside the template folder.
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':';
    });
}

}  // namespace

Workspace::Workspace(std::string applicationFolder) : appFolder_(std::move(applicationFolder)) {
    NewData();
}

void Workspace::TakeSnapshot() {
    zephil::TakeSnapshot(data, buffer_);
}

void Workspace::ApplySnapshot() {
    zephil::ApplySnapshot(buffer_, data);
}

bool Workspace::IsModified() const {
    return zephil::IsModified(data, buffer_);
}

void Workspace::NewData() {
    untitled_ = true;
    dataFileName_ = kNewDataFileName;
    bookFileName_ = kDefaultBookFileName;
    SetDefaultRecords(data);
    AddDefaultChannels(data);
    // New data carry nothing of an earlier file, not even its unused records.
    buffer_ = EmptyDataFileBuffer();
    // Built from data.identity as it stands after the defaults; an empty result skips straight to
    // the fallback template.
    const std::string model = ModelTemplatePath();
    std::error_code ec;
    if (!model.empty() && fs::is_regular_file(fs::path(model), ec))
        LoadTemplate(model);
    else
        LoadFallbackTemplate(FallbackTemplatePath());
}

void Workspace::DataReadFromRadio() {
    untitled_ = true;
    dataFileName_ = kNewDataFileName;
    // Emptying the buffer and then snapshotting makes the radio's data the unmodified state.
    buffer_ = EmptyDataFileBuffer();
    TakeSnapshot();
}

bool Workspace::ReadDataFile(const std::string& path, const UserIo& io) {
    const std::string fileError = io.texts.BiText(BiTextId::FileError);
    std::error_code ec;
    const fs::path p(path);
    if (path.empty() || !fs::is_regular_file(p, ec)) {
        io.prompter.message(fileError);
        return false;
    }
    // The size is checked before reading, so a wrongly sized file shows the length message, not
    // the file error.
    const auto size = fs::file_size(p, ec);
    if (ec) {
        io.prompter.message(fileError);
        return false;
    }
    if (size != kDataFileSize) {
        io.prompter.message(kFileDataErrorText);
        return false;
    }
    // One byte more than a data file is read, so a file that grew after file_size was taken shows
    // up as too long at the next check.
    const auto bytes = ReadFilePrefix(path, kDataFileSize + 1);
    if (!bytes) {
        io.prompter.message(fileError);
        return false;
    }
    if (bytes->size() != kDataFileSize) {  // changed since its size was taken
        io.prompter.message(kFileDataErrorText);
        return false;
    }
    if (!LoadDataFileBytes(*bytes)) {
        io.prompter.message(fileError);
        return false;
    }
    dataFileName_ = path;
    return true;
}

bool Workspace::LoadDataFileBytes(std::span<const Byte> bytes) {
    if (!zephil::ApplySnapshot(bytes, data)) return false;
    // The buffer is replaced only after ApplySnapshot accepted the bytes.
    buffer_.assign(bytes.begin(), bytes.end());
    untitled_ = false;
    return true;
}

bool Workspace::WriteDataFile(const std::string& path, const UserIo& io) {
    // The snapshot goes into a copy; buffer_ changes only after the save succeeds, so after a
    // failed save IsModified still reports the changes.
    Bytes next = buffer_;
    zephil::TakeSnapshot(data, next);
    if (path.empty()) {
        io.prompter.message(io.texts.BiText(BiTextId::FileError));
        return false;
    }
    if (!SaveChosenFile(path, std::string_view(reinterpret_cast<const char*>(next.data()), next.size()), io,
                        io.texts.BiText(BiTextId::FileError)))
        return false;
    buffer_ = std::move(next);
    dataFileName_ = path;
    untitled_ = false;
    return true;
}

std::string Workspace::ModelTemplatePath() const {
    const std::string& model = data.identity.ModelName;
    if (!UsableInFileName(model)) return {};
    // For example, model "AB" with BandIndex 1 gives "AB_1.dat" in the template folder.
    const std::string name = model + "_" + std::to_string(data.identity.BandIndex) + ".dat";
    return (fs::path(appFolder_) / kTemplateFolder / name).string();
}

std::string Workspace::FallbackTemplatePath() const {
    return (fs::path(appFolder_) / kTemplateFolder / kFallbackTemplateName).string();
}

bool Workspace::LoadTemplate(const std::string& path) {
    // A template longer than a data file is read as far as a data file goes.
    const auto bytes = ReadFilePrefix(path, kDataFileSize);
    if (!bytes || !zephil::ApplySnapshot(*bytes, data)) {
        // Snapshotting the untouched data makes them count as unmodified even though no template
        // applied.
        TakeSnapshot();
        return false;
    }
    buffer_ = *bytes;
    return true;
}

bool Workspace::LoadFallbackTemplate(const std::string& path) {
    auto bytes = ReadFilePrefix(path, kDataFileSize);
    // Only a full-length file has its identity rewritten; a shorter one goes to ApplySnapshot
    // unchanged.
    if (bytes && bytes->size() == kDataFileSize) {
        // Whatever band the template was made for, it serves the band being edited.
        DataFileRecords records = DecodeDataFile(*bytes);
        SetOwnIdentity(records, data.identity.BandIndex);
        *bytes = EncodeDataFile(records);
    }
    if (!bytes || !zephil::ApplySnapshot(*bytes, data)) {
        TakeSnapshot();
        return false;
    }
    buffer_ = *bytes;
    // The default channels are laid over the template, and the following snapshot writes them into
    // buffer_, so they don't count as a modification.
    AddDefaultChannels(data);
    TakeSnapshot();
    return true;
}

}  // namespace zephil
