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

}  // namespace zephil
