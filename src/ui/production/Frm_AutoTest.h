// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frm_AutoTest: the factory's production export dialog (fixed Chinese texts).
// The check boxes choose the setting groups whose blocks are marked; the
// channels are always taken. Export asks for the file, encodes the data as a
// write does and writes the ".EPM" file; an encoder that fails keeps the
// dialog open with nothing written.
//
// Controls: "Check1_0" (channels, ticked and disabled), "Check1_4" (whole-unit
// functions), "Check1_6" (DTMF), "Check1_8" (5-Tone), "Check1_10" (book),
// "Command1" (export), "Command2" (cancel).
#include <QDialog>

#include "base/Texts.h"
#include "production/ProductionExport.h"

class QCheckBox;
class QPushButton;

namespace zephil {

class FileChooser;
struct RadioData;

// The message of a file that cannot be opened or written.
inline constexpr char kExportFileError[] = "错误！文件无法操作！";
// The save dialog's filter.
inline constexpr char kExportFileFilter[] = "电调生产频 (*.EPM)|*.EPM";

class Frm_AutoTest : public QDialog {
    Q_OBJECT
public:
    Frm_AutoTest(RadioData& data, const UserIo& io, FileChooser& files, QWidget* parent = nullptr);
    ~Frm_AutoTest() override;

    // True from opening until the dialog closes.
    bool ExportRunning() const { return exportRunning_; }
    ExportGroups Groups() const;
    QCheckBox* Check1(int index) const;

    // The export button.
    void Command1_Click();

    void done(int result) override;

private:
    RadioData& data_;
    UserIo io_;
    FileChooser& files_;
    bool exportRunning_ = false;
};

}  // namespace zephil
