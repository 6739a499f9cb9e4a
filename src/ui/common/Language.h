// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gives windows their language texts. A widget's text number lives in its
// dynamic property "tag", a tool tip's number in "tipTag"; menu entries are
// designed with the number as their text and keep it in "tag" after the first
// pass, so the window can be given another language later.
#include <QString>

#include "base/Texts.h"

class QWidget;

namespace zephil {

// LangText(number) as a QString.
QString LangQText(const Texts& texts, int number);
// The same, or fallback when the language file has no such text.
QString LangQText(const Texts& texts, int number, const char* fallback);
// OPTION text number as a QString.
QString OptionQText(const Texts& texts, int number);

// The form's title from its tag, its font from texts 20 (name) and 21 (size),
// then every control of the form in order: labels, menu entries, tab pages
// (page "tag" and "tipTag"), tool bar actions ("tipTag"), and other controls
// (text from "tag" > 0, tool tip from "tipTag" > 0 or a numeric tool tip).
// Whatever does not apply to a control is skipped silently.
void ApplyFormLanguage(QWidget* form, const Texts& texts);

// The form's buttons named "CommandOK" and "CommandCancel" get texts 101 and 102.
void SetOKCancelCaptions(QWidget* form, const Texts& texts);
// "CommandClose" and "CommandHelp" get the built-in captions.
void SetCloseHelpCaptions(QWidget* form, const Texts& texts);
void SetCloseCaption(QWidget* form, const Texts& texts);

}  // namespace zephil
