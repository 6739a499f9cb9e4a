// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's document: the working data, the file buffer that doubles as
// the snapshot deciding whether the data count as modified, the data file's
// name and untitled flag, and the data file and template loaders.
//
//   event                  DataFileName    untitled  snapshot
//   start-up / New / band  "new.dat"       true      the new default data
//   read from the radio    "new.dat"       true      the data read
//   Open (successful)      chosen path     false     what was read
//   Save (successful)      chosen path     false     what was written
// A refused open and a failed save change none of the three.
#include <span>
#include <string>
#include <utility>

#include "base/Bytes.h"
#include "base/Texts.h"
#include "radio/RadioData.h"

namespace zephil {

// Fixed English text shown for a data file of the wrong length.
inline constexpr const char* kFileDataErrorText = "File Data Error!";

class Workspace {
public:
    // applicationFolder holds the folder "Init" with the templates. Puts new
    // default data in place.
    explicit Workspace(std::string applicationFolder);

    RadioData data;
    // Set while the Initialise command runs New (no reset confirmation).
    bool InitInProgress = false;

    const std::string& ApplicationFolder() const { return appFolder_; }
    const std::string& DataFileName() const { return dataFileName_; }
    bool Untitled() const { return untitled_; }
    // The communication book file of the book dialog ("new.cb" after new data).
    const std::string& CommuBookFileName() const { return bookFileName_; }
    void SetCommuBookFileName(std::string name) { bookFileName_ = std::move(name); }
    // The file buffer: header and 203 channel records, as last read, written or
    // set up.
    const Bytes& FileBuffer() const { return buffer_; }

    // Working data into the file buffer / the file buffer into the working data.
    void TakeSnapshot();
    void ApplySnapshot();
    bool IsModified() const;

    // New default data: record defaults, the five default channels, then the
    // model template or else the fallback template. Untitled "new.dat",
    // unchanged. The caller redraws (and clears the grid's clipboard flag).
    void NewData();
    // After a read from the radio decoded into data: untitled "new.dat", unchanged.
    void DataReadFromRadio();

    // Reads a data file. Shows "File Data Error!" for a file of the wrong
    // length and "file error." for one that cannot be read or holds a band,
    // count or channel number out of place; then nothing changes. On success
    // the file is the snapshot and the working data, DataFileName is path and
    // the data are titled.
    bool ReadDataFile(const std::string& path, const UserIo& io);
    // The same from memory, without messages (what a file would give).
    bool LoadDataFileBytes(std::span<const Byte> bytes);
    // Takes the snapshot of the working data and writes it to path through a
    // temporary file in the same folder, so the old file survives a failure.
    // Success: DataFileName is path, titled, unchanged. Failure: "file error."
    // and nothing changes (the data still count as modified).
    bool WriteDataFile(const std::string& path, const UserIo& io);

    // Template paths below the application folder; the model template path is
    // "" when the model name cannot name a file.
    std::string ModelTemplatePath() const;
    std::string FallbackTemplatePath() const;
    // The template loaders of new data. A file that is missing, shorter than a
    // data file or not applicable leaves the working data as they are and takes
    // the snapshot of them; false then.
    bool LoadTemplate(const std::string& path);
    bool LoadFallbackTemplate(const std::string& path);

private:
    std::string appFolder_;
    std::string dataFileName_;
    std::string bookFileName_;
    bool untitled_ = true;
    Bytes buffer_;
};

}  // namespace zephil
