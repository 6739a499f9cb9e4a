// SPDX-License-Identifier: GPL-3.0-or-later
// The command line tests run with a Qt event loop for the emulator and QProcess.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
