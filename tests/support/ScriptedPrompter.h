#pragma once
// A prompter for tests: records every message shown and answers from a queue.
// With the queue empty it answers the safe button (Ok, Cancel) so that an
// unexpected question never changes data.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/Prompter.h"
#include "base/Texts.h"

namespace zephil::test {

struct Shown {
    std::string text;
    Buttons buttons;
    Icon icon;
    std::string title;
};

class ScriptedPrompter : public Prompter {
public:
    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string& title) override {
        shown.push_back({text, buttons, icon, title});
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }
    std::deque<Answer> answers;
    std::vector<Shown> shown;
};

// Texts for tests that do not read a language file: "text N", "msg K", "option N".
class NumberTexts : public Texts {
public:
    explicit NumberTexts(int lang = 1) : lang_(lang) {}
    int LangIndex() const override { return lang_; }
    std::string LangText(int n) const override {
        if (n > 10000) return BuiltInNumberedText(n, lang_);
        return "text " + std::to_string(n);
    }
    std::string MsgText(std::string_view k) const override { return "msg " + std::string(k); }
    std::string OptionText(int n) const override { return "option " + std::to_string(n); }

private:
    int lang_;
};

}  // namespace zephil::test
