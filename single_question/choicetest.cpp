#include "choicetest.h"

namespace single_question {

ChoiceTest::ChoiceTest(tk::Program &program, const ChoiceTestData &data)
    : shell::TestWindow(program, data.design)
    , m_data(data)
{
}

QList<tk::ShownText> ChoiceTest::shownTexts() const
{
    QList<tk::ShownText> texts = textsOf(u"Label1", {&m_data.intro, 1});
    if (!m_data.question.isEmpty())
        texts += textsOf(u"Label2", {&m_data.question, 1});
    return texts + textsOf(m_data.analysisLabel, m_data.analyses);
}

void ChoiceTest::bindTest()
{
    tk::Label *analysisLabel = label(m_data.analysisLabel);
    for (qsizetype index = 0; index < qsizetype(m_data.analyses.size()); ++index) {
        const QString analysis = m_data.analyses[index].toString();
        on(option(tk::numbered(u"Option", index + 1)), &tk::OptionButton::clicked,
            [this, analysisLabel, analysis] {
                analysisLabel->setCaption(analysis);
                tell(analysis);
            });
    }
}

void ChoiceTest::onLoad()
{
    label(u"Label1")->setCaption(m_data.intro.toString());
    if (!m_data.question.isEmpty())
        label(u"Label2")->setCaption(m_data.question.toString());
    setIntroduction({m_data.intro.toString(), m_data.question.toString()});
}

} // namespace single_question
