// SPDX-License-Identifier: MIT
#include "choicetest.h"

namespace single_question {

// Runs a choice test from a ChoiceTestData record: onLoad fills the introduction and question
// labels, and bindTest connects the options, so that a click puts the matching analysis in its
// label and passes it to tell. The record is held by reference and must outlive the window.
ChoiceTest::ChoiceTest(tk::Program &program, const ChoiceTestData &data)
    : shell::TestWindow(program, data.design, data.endTest)
    , m_data(data)
{
}

QList<tk::ShownText> ChoiceTest::shownTexts() const
{
    QList<tk::ShownText> texts = textsOf(m_data.introLabel, {&m_data.intro, 1});
    if (m_data.questionLabel)
        texts += textsOf(m_data.questionLabel, {&m_data.question, 1});
    return texts + textsOf(m_data.analysisLabel, m_data.analyses);
}

void ChoiceTest::bindTest()
{
    tk::Label *analysisLabel = widgetOf(m_data.analysisLabel);
    // The options need at least as many entries as the analyses, since both are read at index.
    for (std::size_t index = 0; index < m_data.analyses.size(); ++index) {
        const QString analysis = m_data.analyses[index].toString();
        on(widgetOf(m_data.options[index]), &tk::OptionButton::clicked,
            [this, analysisLabel, analysis] {
                analysisLabel->setCaption(analysis);
                tell(analysis);
            });
    }
}

void ChoiceTest::onLoad()
{
    widgetOf(m_data.introLabel)->setCaption(m_data.intro.toString());
    if (m_data.questionLabel)
        widgetOf(m_data.questionLabel)->setCaption(m_data.question.toString());
    setIntroduction({m_data.intro.toString(), m_data.question.toString()});
}

} // namespace single_question
