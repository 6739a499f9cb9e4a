// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of the 5-Tone and special-call dialogs share: new signalling
// data with an own identity, control lookup, typing, the digits of a code.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>

#include "ScriptedPrompter.h"
#include "radio/RadioData.h"

namespace zephil::test {

struct FiveToneEnv {
    RadioData data;
    ScriptedPrompter prompter;
    NumberTexts texts;
    UserIo io{prompter, texts};

    explicit FiveToneEnv(const char* id = "12345") {
        SetDefaultSignalRecord(data.signalling);
        data.signalling.Tone5.ID = id;
        data.signalling.Tone5.IDLength = std::uint8_t(std::string(id).size());
    }
    Tone5Code& Entry(int k) { return data.signalling.Tone5.List[std::size_t(k)]; }
    // List entry k used with these digits (Count their length).
    void Use(int k, const char* digits, int standard = 0, int length = 70, const char* name = "") {
        Tone5Code& e = Entry(k);
        e.Empty = 0;
        e.Digits = digits;
        e.Count = std::uint8_t(std::string(digits).size());
        e.Standard = std::uint8_t(standard);
        e.ToneLength = std::uint8_t(length);
        e.Name = name;
    }
};

template <class T>
T* Get(QWidget& dialog, const QString& name) {
    T* w = dialog.findChild<T*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
}

// Types each character as the keyboard would.
inline void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

inline std::string Digits(const Tone5Code& c) {
    return c.Digits.str().substr(0, c.Count);
}

}  // namespace zephil::test
