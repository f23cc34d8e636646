// SPDX-License-Identifier: MIT
#include "choicetest.h"

namespace single_question {

// Runs a whole window from one ChoiceTestData record: onLoad fills the texts, bindTest ties the
// options to their analyses, and shownTexts lists the same texts. The record is kept by reference,
// so it must outlive the window.
ChoiceTest::ChoiceTest(const ChoiceTestData &data)
    : shell::TestWindow(data.design, data.endTest)
    , m_data(data)
{
}

std::vector<tk::ShownText> ChoiceTest::shownTexts() const
{
    std::vector<tk::ShownText> texts;
    addTexts(texts, m_data.introLabel, {&m_data.intro, 1});
    if (m_data.questionLabel)
        addTexts(texts, m_data.questionLabel, {&m_data.question, 1});
    addTexts(texts, m_data.analysisLabel, m_data.analyses);
    return texts;
}

void ChoiceTest::bindTest()
{
    // The bound is the number of analyses, so options must hold at least as many; at index 2 the
    // third option gets analyses[2].
    for (std::size_t index = 0; index < m_data.analyses.size(); ++index) {
        ui().onClick(m_data.options[index], [this, analysis = m_data.analyses[index]] {
            ui().setCaption(m_data.analysisLabel, analysis);
            ui().tell(analysis);
        });
    }
}

void ChoiceTest::onLoad()
{
    ui().setCaption(m_data.introLabel, m_data.intro);
    if (m_data.questionLabel)
        ui().setCaption(m_data.questionLabel, m_data.question);
    ui().setIntroduction(tk::joined({m_data.intro, m_data.question}));
}

} // namespace single_question
