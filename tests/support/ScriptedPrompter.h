// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A prompter for tests: records every message shown (text, buttons, icon)
// and answers from a queue. With the queue empty it answers the safe button
// (Ok, Cancel) so that an unexpected question never changes data. A scripted
// answer that is none of the buttons shown is not given: the safe button is,
// and the text goes to misfits, so a question whose buttons changed (OK/Cancel
// to Yes/No) cannot pass unseen.
#include <deque>
#include <map>
#include <string>
#include <utility>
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

inline bool AnswerFits(Answer a, Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return a == Answer::Ok;
        case Buttons::OkCancel:
            return a == Answer::Ok || a == Answer::Cancel;
        case Buttons::YesNoCancel:
            return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
        case Buttons::YesNo:
            return a == Answer::Yes || a == Answer::No;
        case Buttons::RetryCancel:
            return a == Answer::Retry || a == Answer::Cancel;
    }
    return false;
}

inline Answer SafeAnswer(Buttons buttons) {
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

class ScriptedPrompter : public Prompter {
public:
    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string& title) override {
        shown.push_back({text, buttons, icon, title});
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            if (AnswerFits(a, buttons)) return a;
            misfits.push_back(text);
        }
        return SafeAnswer(buttons);
    }
    // What was shown as (buttons, icon), in order.
    std::vector<std::pair<Buttons, Icon>> kinds() const {
        std::vector<std::pair<Buttons, Icon>> out;
        for (const auto& s : shown) out.emplace_back(s.buttons, s.icon);
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }
    std::deque<Answer> answers;
    std::vector<Shown> shown;
    // Texts of questions whose scripted answer was none of their buttons.
    std::vector<std::string> misfits;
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
