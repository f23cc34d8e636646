// SPDX-License-Identifier: MIT
#include "steptest.h"

namespace multi_step {

// Only a reference to data is kept, so it has to outlive the window; form9 and form11 do, as
// namespace-scope constants.
StepTest::StepTest(tk::Program &program, const StepTestData &data)
    : shell::TestWindow(program, data.design, data.endTest)
    , m_data(data)
{
}

QList<tk::ShownText> StepTest::shownTexts() const
{
    QList<tk::ShownText> texts;
    if (m_data.introLabel)
        texts += textsOf(m_data.introLabel, {&m_data.intro, 1});
    for (const Step &step : m_data.steps) {
        texts += textsOf(m_data.questionLabel, {&step.question, 1});
        texts += textsOf(m_data.headingLabel, {&step.heading, 1});
        // Runs over the step's captions and not the options, so a step without captions adds none.
        for (std::size_t index = 0; index < step.captions.size(); ++index)
            texts += textsOf(m_data.options[index], {&step.captions[index], 1});
        texts += textsOf(m_data.analysisLabel, step.analyses);
    }
    return texts;
}

void StepTest::bindTest()
{
    for (qsizetype index = 0; index < qsizetype(m_data.options.size()); ++index) {
        tk::OptionButton *button = widgetOf(m_data.options[index]);
        // m_options keeps the order of m_data.options, so one index fits button, caption and
        // analysis. showStep() walks this list and needs it filled.
        m_options.append(button);
        on(button, &tk::OptionButton::clicked, [this, index] { choose(index); });
    }
    tk::CommandButton *next = widgetOf(m_data.continueButton);
    Q_ASSERT(next && next->caption() == ContinueCaption);
    on(next, &tk::CommandButton::clicked, [this] { advance(); });
}

void StepTest::onLoad()
{
    if (m_data.introLabel)
        widgetOf(m_data.introLabel)->setCaption(m_data.intro.toString());
    m_step = 1;
    showStep();
    // stepText() reads the labels back, so it has to come after showStep().
    setIntroduction({m_data.introLabel ? m_data.intro.toString() : QString(), stepText()});
}

// The texts of the step on screen before any choice.
QString StepTest::stepText() const
{
    QStringList texts;
    for (auto shown : {m_data.questionLabel, m_data.headingLabel, m_data.analysisLabel}) {
        const QString text = widgetOf(shown)->caption();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts.join(u' ');
}

void StepTest::showStep()
{
    const Step &step = current();
    const bool asksChoice = !step.captions.empty();

    widgetOf(m_data.questionLabel)->setCaption(step.question.toString());
    // A step without a choice never reaches choose(), so its heading has to appear now even under
    // WithAnswer.
    const bool headingNow = m_data.headingShown == HeadingShown::WithQuestion || !asksChoice;
    widgetOf(m_data.headingLabel)->setCaption(headingNow ? step.heading.toString() : QString());
    widgetOf(m_data.analysisLabel)
        ->setCaption(asksChoice ? QString() : step.analyses[0].toString());
    for (qsizetype index = 0; index < m_options.size(); ++index) {
        tk::OptionButton *button = m_options[index];
        button->setValue(false);
        button->setEnabled(asksChoice);
        button->setCaption(asksChoice ? step.captions[index].toString() : QString());
    }
    // Off at the last step: with eight steps, 8 < 8 is false. This is what keeps advance() from
    // running past the end.
    widgetOf(m_data.continueButton)->setEnabled(m_step < qsizetype(m_data.steps.size()));
}

// The options stay enabled, so another choice in the same step replaces the analysis. The index is
// in range because wellFormed() demands one analysis per option.
void StepTest::choose(qsizetype option)
{
    const Step &step = current();
    QStringList news;
    if (m_data.headingShown == HeadingShown::WithAnswer) {
        news.append(step.heading.toString());
        widgetOf(m_data.headingLabel)->setCaption(news.last());
    }
    news.append(step.analyses[option].toString());
    widgetOf(m_data.analysisLabel)->setCaption(news.last());
    tell(news.join(u' '));
}

// Needs no choice first: Continue is enabled as soon as a step shows, unless it is the last.
void StepTest::advance()
{
    // Continue is disabled at the last step.
    Q_ASSERT(m_step < qsizetype(m_data.steps.size()));
    ++m_step;
    showStep();
    tell(stepText());
}

} // namespace multi_step
