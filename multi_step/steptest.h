// SPDX-License-Identifier: MIT
#pragma once

#include "shell/testwindow.h"

#include <span>

namespace multi_step {

inline constexpr tk::TextView ContinueCaption = u"繼續";

// One step of a step test: its question, the line that says what the
// question measures, and one caption and one analysis per option. A step
// without captions asks for no choice: its options are blank and disabled,
// and its heading and its single analysis show at once.
struct Step
{
    tk::TextView question;
    tk::TextView heading;
    std::span<const tk::TextView> captions;
    std::span<const tk::TextView> analyses;
};

constexpr std::size_t optionCount(const tk::WindowDesign &design)
{
    return tk::countOf(design.controls, tk::ControlKind::OptionButton);
}

// Each step offers every option of the window with its analysis, or asks
// for no choice and has one analysis.
constexpr bool wellFormed(const tk::WindowDesign &design, std::span<const Step> steps)
{
    const std::size_t options = optionCount(design);
    for (const Step &step : steps) {
        const bool fits = step.captions.empty()
            ? step.analyses.size() == 1
            : step.captions.size() == options && step.analyses.size() == options;
        if (!fits)
            return false;
    }
    return !steps.empty();
}

enum class HeadingShown {
    WithQuestion, // a topic line, there before any choice
    WithAnswer,   // appears when an option is chosen
};

// A step test: options in a frame, a question that changes with the step,
// an analysis for the option chosen, and a Continue button that moves on
// until the last step. The windows of the family differ only in this.
struct StepTestData
{
    const tk::WindowDesign &design;
    tk::Control<tk::CommandButton> endTest {};
    tk::Control<tk::Label> introLabel {}; // none where the window has no intro
    tk::TextView intro {};
    tk::Control<tk::Label> questionLabel {};
    tk::Control<tk::Label> headingLabel {};
    HeadingShown headingShown = HeadingShown::WithQuestion;
    tk::Control<tk::Label> analysisLabel {};
    std::span<const tk::Control<tk::OptionButton>> options {}; // every option of the window
    tk::Control<tk::CommandButton> continueButton {};
    std::span<const Step> steps {};
};

class StepTest : public shell::TestWindow
{
public:
    explicit StepTest(const StepTestData &data);

    std::vector<tk::ShownText> shownTexts() const override;

private:
    void bindTest() override;
    void onLoad() override;

    const Step &current() const { return m_data.steps[m_step - 1]; }
    // Shows the step before any choice, and says what it shows.
    tk::Text showStep();
    void choose(std::size_t option);
    void advance();

    const StepTestData &m_data;
    std::size_t m_step = 1; // 1 to the number of steps
};

// Tests H and J.
extern const StepTestData form9;
extern const StepTestData form11;

} // namespace multi_step
