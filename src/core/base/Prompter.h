// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the core asks and tells the user. The Qt program shows message
// boxes; the command line prints; tests script the answers and record the texts.
#include <string>

namespace zephil {

enum class Icon { None, Information, Warning, Question, Critical };
enum class Buttons { Ok, OkCancel, YesNoCancel, YesNo, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows text (UTF-8) with the buttons and icon and returns the button chosen.
    virtual Answer ask(const std::string& text, Buttons buttons, Icon icon,
                       const std::string& title = {}) = 0;

    void message(const std::string& text, Icon icon = Icon::None, const std::string& title = {}) {
        ask(text, Buttons::Ok, icon, title);
    }
};

// The answer of one who is not asked: OK to go on (the command that was
// chosen was the confirmation), No to saving, Cancel to a retry.
inline Answer AutomaticAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel:
            return Answer::Ok;
        case Buttons::YesNoCancel:
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::RetryCancel:
            return Answer::Cancel;
    }
    return Answer::Cancel;
}

// Shows nothing and gives the automatic answer: for texts made where no
// message may appear (a repaint) and for callers that word their own messages.
class SilentPrompter : public Prompter {
public:
    Answer ask(const std::string&, Buttons buttons, Icon, const std::string& = {}) override {
        return AutomaticAnswer(buttons);
    }
};

}  // namespace zephil
