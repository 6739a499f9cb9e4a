// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The embedded information view: the radio's identity and dealer block as
// read from the radio, read-only. Its labels are its own English and Chinese
// texts, not those of the language file.
#include <QDialog>
#include <array>

#include "base/Texts.h"
#include "dealer/EmbeddedInfo.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zephil {

class FrmEMG : public QDialog {
    Q_OBJECT
public:
    FrmEMG(const Texts& texts, const EmbeddedInfo& info, QWidget* parent = nullptr);

    // Fills the controls from the decoded block.
    void ShowByData(const EmbeddedInfo& info);

    // Text1(4) is the several-line maintenance description (a QPlainTextEdit);
    // every other index is a QLineEdit.
    QWidget* Text1(int index) const;
    QString Text1Text(int index) const;
    QComboBox* Combo1(int index) const { return combo1_[static_cast<std::size_t>(index)]; }
    QPlainTextEdit* Text2() const { return text2_; }
    QLabel* Label1(int index) const { return label1_[static_cast<std::size_t>(index)]; }
    QLabel* Label2() const { return label2_; }
    QGroupBox* DealerFrame() const { return frame_; }

private:
    std::array<QLineEdit*, kEmbeddedText1Count> text1_{};
    QPlainTextEdit* text1Description_ = nullptr;
    std::array<QComboBox*, 2> combo1_{};
    QPlainTextEdit* text2_;
    std::array<QLabel*, 15> label1_{};
    QLabel* label2_;
    QGroupBox* frame_;
    QPushButton* commandClose_;
    QPushButton* commandHelp_;
};

}  // namespace zephil
