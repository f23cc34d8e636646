// SPDX-License-Identifier: MIT
#pragma once

#include "shell/testwindow.h"

#include <span>

namespace single_question {

// A choice test: an introduction (and on some windows a question), a frame
// of options, and an analysis label that shows analysis k when option k is
// chosen. The windows of the family differ only in this.
struct ChoiceTestData
{
    const tk::WindowDesign &design;
    tk::Control<tk::CommandButton> endTest {};
    tk::Control<tk::Label> introLabel {};
    tk::TextView intro {};
    tk::Control<tk::Label> questionLabel {}; // none where the window asks no question
    tk::TextView question {};
    tk::Control<tk::Label> analysisLabel {};
    std::span<const tk::Control<tk::OptionButton>> options {};
    std::span<const tk::TextView> analyses {}; // one per option, in option order
};

class ChoiceTest : public shell::TestWindow
{
public:
    explicit ChoiceTest(const ChoiceTestData &data);

    std::vector<tk::ShownText> shownTexts() const override;

private:
    void bindTest() override;
    void onLoad() override;

    const ChoiceTestData &m_data;
};

// Tests C, D, E and F.
extern const ChoiceTestData form4;
extern const ChoiceTestData form5;
extern const ChoiceTestData form6;
extern const ChoiceTestData form7;

} // namespace single_question
