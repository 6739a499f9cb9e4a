// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/FrmKey.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/Texts.h"
#include "image/OptionCodes.h"
#include "ui/common/Binding.h"
#include "ui/common/Dialogs.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/LabelledRows.h"
#include "ui/common/Language.h"

namespace zephil {

namespace {

constexpr int kTextCaption = 5000;
constexpr int kTextQuickKeys = 5007;
constexpr int kTextKeyMode = 5008;

// Two key modes of six keys each make twelve lists and twelve KeyAssign slots; a key's slot is
// mode * 6 + k, so key P3 (k = 2) of the second mode (mode = 1) is Combo1_8 and KeyAssign[8].
constexpr int kKeyModes = 2;
constexpr int kKeysPerMode = 6;
constexpr int kQuickKeys = 4;

// KeyFunctionName and KeyFunctionCode convert between a stored code and a list text in each
// direction; fallbackEntry is the list position shown when a code's name is not among the entries.
Naming KeyNaming(int fallbackEntry) {
    return {[](int code) { return QString::fromStdString(KeyFunctionName(code)); },
            [](const QString& name) { return KeyFunctionCode(name.toStdString()); }, fallbackEntry};
}

}  // namespace

// Every list is bound to work_, the copy of option, so changes made before Cancel never reach
// option_.
FrmKey::FrmKey(OptionRecord& option, const Texts& texts, QWidget* parent)
    : QDialog(parent), option_(option), work_(option) {
    setObjectName(QStringLiteral("FrmKey"));
    setWindowTitle(LangQText(texts, kTextCaption));
    binding_ = new Binding(this);

    const QStringList keyNames = ToQStringList(ProgrammableKeyNames());
    const QStringList quickNames = ToQStringList(QuickKeyNames());
    // A code no list offers shows "NULL" on a programmable key, the first
    // entry ("V/M") on a quick key.
    const int nullEntry = static_cast<int>(keyNames.indexOf(QStringLiteral("NULL")));

    auto* frames = new QHBoxLayout;
    for (int mode = 0; mode < kKeyModes; ++mode) {
        QGroupBox* frame =
            NewRowFrame(this, QStringLiteral("Frame1_%1").arg(mode),
                        LangQText(texts, kTextKeyMode) + QLatin1Char(' ') + QString::number(mode + 1));
        for (int k = 0; k < kKeysPerMode; ++k) {
            // Same index as above, worked for the last key: mode 1, k 5 gives 1 * 6 + 5 = 11, the
            // last of Combo1_0..Combo1_11.
            const int i = mode * kKeysPerMode + k;
            QComboBox* list =
                binding_->AddNamedList(QStringLiteral("Combo1_%1").arg(i),
                                       Field(work_, &OptionRecord::KeyAssign, static_cast<std::size_t>(i)),
                                       keyNames, KeyNaming(nullEntry));
            AddRow(frame,
                   NewRowLabel(this, QStringLiteral("Label1_%1").arg(i), QStringLiteral("P%1").arg(k + 1)),
                   list);
        }
        frames->addWidget(frame);
    }
    QGroupBox* quick = NewRowFrame(this, QStringLiteral("Frame2"), LangQText(texts, kTextQuickKeys));
    for (int i = 0; i < kQuickKeys; ++i) {
        QComboBox* list = binding_->AddNamedList(
            QStringLiteral("Combo2_%1").arg(i),
            Field(work_, &OptionRecord::QuickKey, static_cast<std::size_t>(i)), quickNames, KeyNaming(0));
        AddRow(quick,
               NewRowLabel(this, QStringLiteral("Label2_%1").arg(i), QStringLiteral("P") + QChar(u'A' + i)),
               list);
    }
    auto* quickColumn = new QVBoxLayout;
    quickColumn->addWidget(quick);
    quickColumn->addStretch();
    frames->addLayout(quickColumn);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    SetOKCancelCaptions(this, texts);
    auto* top = new QVBoxLayout(this);
    top->addLayout(frames);
    top->addLayout(buttons.layout);
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Show runs after every list has been added, so each one is filled from work_ in a single
    // pass.
    binding_->Show();
    InstallEnterMovesOn(this);
}

FrmKey::~FrmKey() = default;

void FrmKey::accept() {
    // Store must come first: it writes the lists into work_, and only the two arrays are then
    // copied back, leaving every other field of option_ as it was.
    binding_->Store();
    option_.KeyAssign = work_.KeyAssign;
    option_.QuickKey = work_.QuickKey;
    QDialog::accept();
}

}  // namespace zephil
