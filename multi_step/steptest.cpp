// SPDX-License-Identifier: MIT
#include "steptest.h"

#include <cassert>

namespace multi_step {

// Runs a test whose questions follow one another in a single window. bindTest ties the option
// buttons to choose and the Continue button to advance; onLoad then starts at step 1. From there
// choose only reads the current step, while advance raises m_step and redraws the window through
// showStep. The object keeps a reference to its StepTestData, not a copy, so that data must
// outlive it.
StepTest::StepTest(const StepTestData &data)
    : shell::TestWindow(data.design, data.endTest)
    , m_data(data)
{
}

std::vector<tk::ShownText> StepTest::shownTexts() const
{
    std::vector<tk::ShownText> texts;
    if (m_data.introLabel)
        addTexts(texts, m_data.introLabel, {&m_data.intro, 1});
    for (const Step &step : m_data.steps) {
        addTexts(texts, m_data.questionLabel, {&step.question, 1});
        addTexts(texts, m_data.headingLabel, {&step.heading, 1});
        // The captions bound this loop, not the options: a step that asks for no choice adds no
        // option text, and its one analysis still follows.
        for (std::size_t index = 0; index < step.captions.size(); ++index)
            addTexts(texts, m_data.options[index], {&step.captions[index], 1});
        addTexts(texts, m_data.analysisLabel, step.analyses);
    }
    return texts;
}

void StepTest::bindTest()
{
    for (std::size_t index = 0; index < m_data.options.size(); ++index)
        ui().onClick(m_data.options[index], [this, index] { choose(index); });
    assert(m_data.continueButton.design().caption == ContinueCaption);
    ui().onClick(m_data.continueButton, [this] { advance(); });
}

void StepTest::onLoad()
{
    if (m_data.introLabel)
        ui().setCaption(m_data.introLabel, m_data.intro);
    // Must come before showStep, which reads steps[m_step - 1] through current().
    m_step = 1;
    const tk::Text step = showStep();
    ui().setIntroduction(tk::joined({m_data.introLabel ? m_data.intro : tk::TextView(), step}));
}

tk::Text StepTest::showStep()
{
    const Step &step = current();
    const bool asksChoice = !step.captions.empty();

    // A step without a choice never gets an answer, so under WithAnswer its heading would not
    // appear at all unless it is shown here.
    const bool headingNow = m_data.headingShown == HeadingShown::WithQuestion || !asksChoice;
    const tk::TextView heading = headingNow ? step.heading : tk::TextView();
    const tk::TextView analysis = asksChoice ? tk::TextView() : step.analyses[0];
    ui().setCaption(m_data.questionLabel, step.question);
    ui().setCaption(m_data.headingLabel, heading);
    ui().setCaption(m_data.analysisLabel, analysis);
    for (std::size_t index = 0; index < m_data.options.size(); ++index) {
        const tk::Control<tk::OptionButton> option = m_data.options[index];
        // Clears the mark left by the choice at the previous step.
        ui().setValue(option, false);
        ui().setEnabled(option, asksChoice);
        ui().setCaption(option, asksChoice ? step.captions[index] : tk::TextView());
    }
    // With three steps, Continue is enabled at m_step 1 and 2 and disabled at 3.
    ui().setEnabled(m_data.continueButton, m_step < m_data.steps.size());
    return tk::joined({step.question, heading, analysis});
}

void StepTest::choose(std::size_t option)
{
    const Step &step = current();
    // Stays empty under WithQuestion, where showStep has already shown the heading.
    tk::TextView heading;
    if (m_data.headingShown == HeadingShown::WithAnswer) {
        heading = step.heading;
        ui().setCaption(m_data.headingLabel, heading);
    }
    ui().setCaption(m_data.analysisLabel, step.analyses[option]);
    ui().tell(tk::joined({heading, step.analyses[option]}));
}

void StepTest::advance()
{
    // Continue is disabled at the last step.
    assert(m_step < m_data.steps.size());
    ++m_step;
    ui().tell(showStep());
}

} // namespace multi_step
