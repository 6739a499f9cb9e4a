// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window of a read or a write. It is shown modal to the
// application but never runs an event loop of its own: the exchange goes on on
// the program's event loop behind it. It has no close button; only the end of
// the exchange closes it.
#include <QDialog>
#include <QPointer>
#include <string>

#include "link/LinkIo.h"

class QLabel;
class QProgressBar;

namespace zephil {

class FrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit FrmProgress(QWidget* parent = nullptr);

    QProgressBar* ProgressBar1() const { return progressBar1_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }

    // Caption, label, bar at 0 and "0%".
    void Load(const QString& caption, const QString& label);
    void SetProgressValue(int percent);
    // Closes the window for good (the end of the exchange).
    void Finish();

public slots:
    // Escape and the window manager's close do not end an exchange.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* progressBar1_;
    QLabel* label1_;
    QLabel* label2_;
    bool finishing_ = false;
};

// The exchange's progress sink: one FrmProgress per read or write, centred on
// and modal over owner.
class ProgressWindow : public ProgressSink {
public:
    explicit ProgressWindow(QWidget* owner = nullptr) : owner_(owner) {}
    ~ProgressWindow() override;

    void ShowProgress(const std::string& title, const std::string& label) override;
    void SetProgressValue(int percent) override;
    void CloseProgress() override;

    // The window while it is open, else nullptr.
    FrmProgress* Window() const { return window_; }

private:
    QPointer<QWidget> owner_;
    QPointer<FrmProgress> window_;
};

}  // namespace zephil
