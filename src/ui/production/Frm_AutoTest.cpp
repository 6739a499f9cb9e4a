// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/production/Frm_AutoTest.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "datafile/FileCommands.h"
#include "text/FileIo.h"

namespace zephil {

namespace {

// Pairs a box's number with its fixed caption; the number becomes the object name
// "Check1_<index>", which is the key Check1() looks the box up by.
struct GroupBox {
    int index;
    const char* caption;
};

// The shown check boxes, in order; box 0 (channels) cannot be cleared.
constexpr GroupBox kGroupBoxes[] = {
    {0, "信道"}, {4, "整机功能"}, {6, "DTMF"}, {8, "5Tone"}, {10, "通讯簿"},
};

// The names keep the numbering with gaps (0, 4, 6, 8, 10), because Check1() and Groups() find the
// boxes only through these names.
QString BoxName(int index) {
    return QStringLiteral("Check1_%1").arg(index);
}

}  // namespace

// exportRunning_ starts true and only done() clears it, so ExportRunning() answers true for as
// long as the dialog is open.
Frm_AutoTest::Frm_AutoTest(RadioData& data, const UserIo& io, FileChooser& files, QWidget* parent)
    : QDialog(parent), data_(data), io_(io), files_(files), exportRunning_(true) {
    setObjectName(QStringLiteral("Frm_AutoTest"));
    setWindowTitle(QString::fromUtf8("电调生产频设置"));

    auto* boxes = new QGridLayout;
    int at = 0;
    for (const GroupBox& g : kGroupBoxes) {
        auto* box = new QCheckBox(QString::fromUtf8(g.caption), this);
        box->setObjectName(BoxName(g.index));
        box->setChecked(true);
        // The five boxes fill a three-column grid in table order: at 0..2 land in row 0, at 3 and
        // 4 (groups 8 and 10) in row 1.
        boxes->addWidget(box, at / 3, at % 3);
        ++at;
    }
    // Box 0 was ticked in the loop and is disabled here; Groups() never reads it, so the channels
    // always go into the export.
    Check1(0)->setEnabled(false);

    auto* export_ = new QPushButton(QString::fromUtf8("导出"), this);
    export_->setObjectName(QStringLiteral("Command1"));
    export_->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    connect(export_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(export_);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(boxes);
    top->addSpacing(8);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
}

Frm_AutoTest::~Frm_AutoTest() = default;

// Looks the box up by object name, so an index without an entry in kGroupBoxes answers nullptr.
QCheckBox* Frm_AutoTest::Check1(int index) const {
    return findChild<QCheckBox*>(BoxName(index));
}

ExportGroups Frm_AutoTest::Groups() const {
    // The four clearable boxes, in table order 4, 6, 8, 10, fill the fields of ExportGroups in
    // that order.
    return {Check1(4)->isChecked(), Check1(6)->isChecked(), Check1(8)->isChecked(), Check1(10)->isChecked()};
}

void Frm_AutoTest::Command1_Click() {
    // The ticks are read before the file dialog opens.
    const ExportGroups groups = Groups();
    const auto path = files_.ChooseSaveFile("", kExportFileFilter);
    // Without a file the encoders, which change the live data, do not run.
    if (!path || path->empty()) {
        io_.prompter.message(kExportFileError);
        reject();
        return;
    }
    // An encoder that fails has shown its message; a partly encoded image is
    // no file for the factory, and an earlier good file must stay.
    const auto file = BuildProductionFile(data_, groups, io_);
    // Returning without accept() or reject() keeps the dialog open for another try.
    if (!file) return;
    if (!SaveChosenFile(*path, *file, io_, kExportFileError)) {
        reject();
        return;
    }
    accept();
}

void Frm_AutoTest::done(int result) {
    // accept(), reject() and closing the window all end here, so every way out clears the flag
    // before the base class closes the dialog.
    exportRunning_ = false;
    QDialog::done(result);
}

}  // namespace zephil
