// SPDX-License-Identifier: MIT
#pragma once

#include "shell/testwindow.h"

#include <algorithm>
#include <span>

namespace multi_step {

inline constexpr QStringView ContinueCaption = u"繼續";

// One step of a step test: its question, the line that says what the
// question measures, and one caption and one analysis per option. A step
// without captions asks for no choice: its options are blank and disabled,
// and its heading and its single analysis show at once.
struct Step
{
    QStringView question;
    QStringView heading;
    std::span<const QStringView> captions;
    std::span<const QStringView> analyses;
};

constexpr qsizetype optionCount(const tk::WindowDesign &design)
{
    return std::ranges::count(
        design.controls, tk::ControlKind::OptionButton, &tk::ControlDesign::kind);
}

// Each step offers every option of the window with its analysis, or asks
// for no choice and has one analysis.
constexpr bool wellFormed(const tk::WindowDesign &design, std::span<const Step> steps)
{
    const auto options = size_t(optionCount(design));
    return !steps.empty() && std::ranges::all_of(steps, [options](const Step &step) {
        return step.captions.empty()
            ? step.analyses.size() == 1
            : step.captions.size() == options && step.analyses.size() == options;
    });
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
    QStringView intro {};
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
    Q_OBJECT
public:
    StepTest(tk::Program &program, const StepTestData &data);

    QList<tk::ShownText> shownTexts() const override;

private:
    void bindTest() override;
    void onLoad() override;

    const Step &current() const { return m_data.steps[m_step - 1]; }
    void showStep();
    QString stepText() const;
    void choose(qsizetype option);
    void advance();

    const StepTestData &m_data;
    QList<tk::OptionButton *> m_options;
    qsizetype m_step = 1; // 1 to the number of steps
};

// Tests H and J.
extern const StepTestData form9;
extern const StepTestData form11;

} // namespace multi_step
