// SPDX-License-Identifier: MIT
#pragma once

#include "shell/testwindow.h"

namespace multi_step {

// Where an answer of the flowchart leads: on to another question, or to one
// of the personality types, which ends the test.
struct Successor
{
    enum class Kind { Question, Type };
    Kind kind;
    int number; // question 1..QuestionCount or type 1..TypeCount
};

struct FlowAnswer
{
    tk::TextView caption;
    Successor next;
};

// One question of the flowchart with its two answers, for Option1 and Option2.
struct FlowQuestion
{
    tk::TextView text;
    FlowAnswer answers[2];
};

inline constexpr int QuestionCount = 40;
inline constexpr int TypeCount = 4;

// Question n is flowchart[n - 1], type t is personalityTypes[t - 1].
extern const FlowQuestion flowchart[QuestionCount];
extern const tk::TextView personalityTypes[TypeCount];

// Test I: a flowchart of yes-or-no questions that ends at a personality type.
class Form10 : public shell::TestWindow
{
public:
    static constexpr tk::TextView Name = u"Form10";

    Form10();

    std::vector<tk::ShownText> shownTexts() const override;

private:
    void bindTest() override;
    void onLoad() override;
    void answer(int index);
    void showQuestion();

    int m_question = 1; // the question on screen, or answered last once a type shows
};

} // namespace multi_step
