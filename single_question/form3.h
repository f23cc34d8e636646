// SPDX-License-Identifier: MIT
#pragma once

#include "shell/testwindow.h"

#include <array>
#include <span>

namespace single_question {

// Test B, how others see you: two yes-or-no questions, each answer worth a
// score, and the analysis in the slot numbered by the sum of the scores.
class Form3 : public shell::TestWindow
{
public:
    static constexpr tk::TextView Name = u"Form3";

    Form3();

    std::vector<tk::ShownText> shownTexts() const override;

    // Slot n: what a pair of answers scoring n in all says; the sums of one
    // answer alone are odd, and their slots are empty.
    static std::span<const tk::TextView> analyses();

private:
    void bindTest() override;
    void onLoad() override;

    std::array<double, 2> m_scores {}; // per question; 0 until it is answered
};

} // namespace single_question
