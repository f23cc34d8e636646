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
    QStringView intro {};
    tk::Control<tk::Label> questionLabel {}; // none where the window asks no question
    QStringView question {};
    tk::Control<tk::Label> analysisLabel {};
    std::span<const tk::Control<tk::OptionButton>> options {};
    std::span<const QStringView> analyses {}; // one per option, in option order
};

class ChoiceTest : public shell::TestWindow
{
    Q_OBJECT
public:
    ChoiceTest(tk::Program &program, const ChoiceTestData &data);

    QList<tk::ShownText> shownTexts() const override;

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
