// SPDX-License-Identifier: MIT
// Test I: the shape of the flowchart, checked on its table, and runs through
// it played on the real window with the mouse and the keyboard.

#include "testsupport.h"

#include "multi_step/form10.h"
#include "shell/menu.h"

#include <algorithm>
#include <array>
#include <climits>

using namespace testsupport;
using multi_step::FlowAnswer;
using multi_step::FlowQuestion;
using multi_step::QuestionCount;
using multi_step::Successor;

namespace {

// Checks the flowchart in two ways: as data, by walking its table from question 1, and as
// behaviour, by playing runs on the real window. Walk finds reachability, cycles and run lengths;
// play and expectAsking compare each screen with the table row it should show. Question and type
// numbers count from 1 and the tables from 0, so row and typeText subtract one. A QCOMPARE that
// fails in a helper leaves only that helper, so a caller that must stop asks currentTestFailed
// itself.
const FlowQuestion &row(int question)
{
    return multi_step::flowchart[question - 1];
}

QString typeText(int type)
{
    return tk::toQString(multi_step::personalityTypes[type - 1]);
}

// The questions a run answers, in order, the option chosen on each (1 or 2)
// and the type it ends at.
struct PlayedRun
{
    // Goes in step with options: questions[i] is answered with the digit options[i], and the last
    // pair ends the run.
    QList<int> questions;
    QString options;
    int type;
};

// Read in pairs: question 1 answered with 1 leads to 2, 2 with 2 to 9, 9 with 2 to 16, 16 with 1
// to 10, 10 with 1 to 14, and 14 with 2 ends at type 1.
const PlayedRun Shortest {{1, 2, 9, 16, 10, 14}, QStringLiteral("122112"), 1};
// Twenty questions, and their numbers do not simply rise: 8 leads to 2 and 23 to 10. A step to a
// smaller number is therefore no sign of a cycle.
const PlayedRun Longest {
    {1, 8, 2, 9, 16, 22, 29, 30, 23, 10, 11, 5, 12, 18, 13, 19, 26, 39, 33, 27},
    QStringLiteral("21222211221211222111"), 2};

// Depth-first from question 1: which questions it reaches, whether some
// question comes round again on its own path, and how many questions the
// shortest and the longest run from each one to a type answer.
class Walk
{
public:
    // The whole walk happens here, so the accessors only read results. A question it never meets
    // stays Unseen, with both lengths 0.
    Walk() { visit(1); }

    bool reaches(int question) const { return m_marks[question] == Done; }
    bool foundCycle() const { return m_cycle; }
    int shortest() const { return m_shortest[1]; }
    int longest() const { return m_longest[1]; }

private:
    // OnPath is a question whose answers are still being followed, Done one whose lengths are
    // final. Unseen has to stay first, as the zeroed m_marks relies on it.
    enum Mark { Unseen, OnPath, Done };

    void visit(int question)
    {
        // Meeting a question that is still OnPath means its own answers led back to it. The return
        // below then stops the recursion, so a cycle is reported instead of running without end. A
        // question that is Done was merely reached by a second route, which is no cycle, and its
        // stored lengths are used again.
        if (m_marks[question] == OnPath)
            m_cycle = true;
        if (m_marks[question] != Unseen)
            return;
        m_marks[question] = OnPath;
        int shortest = INT_MAX;
        int longest = 0;
        for (const FlowAnswer &answer : row(question).answers) {
            // An answer that ends at a type leaves these at 0 and so counts as one question, the
            // one being answered. Question 7, with a type on both answers, gets 1 and 1; question
            // 14 gets a shortest of 1 from its second answer, while its longest comes from
            // following the first.
            int after = 0;
            int afterLongest = 0;
            if (answer.next.kind == Successor::Kind::Question) {
                visit(answer.next.number);
                after = m_shortest[answer.next.number];
                afterLongest = m_longest[answer.next.number];
            }
            shortest = std::min(shortest, after + 1);
            longest = std::max(longest, afterLongest + 1);
        }
        m_shortest[question] = shortest;
        m_longest[question] = longest;
        m_marks[question] = Done;
    }

    // One slot more than there are questions, so that a question's number is its index; slot 0
    // stays unused.
    std::array<Mark, QuestionCount + 1> m_marks {};
    std::array<int, QuestionCount + 1> m_shortest {};
    std::array<int, QuestionCount + 1> m_longest {};
    bool m_cycle = false;
};

// Question `question` asked afresh: its texts, both answers open and unselected.
void expectAsking(tk::Form *test, int question)
{
    QCOMPARE(test->label(u"Label1")->caption(), tk::toQString(row(question).text));
    for (int index = 0; index < 2; ++index) {
        tk::OptionButton *option = test->option(tk::numberedName(u"Option", index + 1));
        QCOMPARE(option->caption(), tk::toQString(row(question).answers[index].caption));
        QVERIFY(!option->isChecked());
        QVERIFY(option->isEnabled());
    }
    // The type appears in this label at the end of a run, so it must be blank while a question is
    // open.
    QCOMPARE(test->label(u"Label2")->caption(), QString());
}

void expectOpening(tk::Form *test)
{
    QVERIFY(test);
    QCOMPARE(test->widget()->windowTitle(), QStringLiteral("測驗你的性格"));
    expectAsking(test, 1);
    // Spelt out although expectAsking has compared them with the table: this way a change to the
    // table's own captions is noticed as well.
    QCOMPARE(test->option(u"Option1")->caption(), QStringLiteral("是"));
    QCOMPARE(test->option(u"Option2")->caption(), QStringLiteral("否"));
    QCOMPARE(QApplication::focusWidget(), test->command(u"Command1"));
}

// Clicks through a run, checking each question as it comes.
void play(tk::Form *test, const PlayedRun &run)
{
    // The loop indexes options by the position in questions, so a shorter string would be read
    // past its end.
    QCOMPARE(run.questions.size(), run.options.size());
    for (qsizetype step = 0; step < run.questions.size(); ++step) {
        expectAsking(test, run.questions[step]);
        // Without this, the run would go on clicking from a question it did not expect.
        if (QTest::currentTestFailed())
            return;
        click(test->option(tk::numberedName(u"Option", run.options[step].digitValue())));
    }
}

} // namespace

Q_DECLARE_METATYPE(const PlayedRun *)

class TestForm10 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietOffscreenWarnings(); }
    void cleanup() { Run::flushDeletes(); }

    void flowchartHasItsShape()
    {
        QList<int> predecessors(QuestionCount + 1);
        // Filled in order of question, then option. The expected list below is written in the same
        // order, and the comparison depends on it.
        QStringList endings;
        for (int question = 1; question <= QuestionCount; ++question) {
            for (int index = 0; index < 2; ++index) {
                const Successor next = row(question).answers[index].next;
                if (next.kind == Successor::Kind::Question) {
                    ++predecessors[next.number];
                    continue;
                }
                const QString answer = QStringLiteral("%1 Option%2").arg(question).arg(index + 1);
                endings.append(QStringLiteral("%1 type %2").arg(answer).arg(next.number));
            }
        }
        QList<int> unled;
        const Walk walk;
        for (int question = 1; question <= QuestionCount; ++question) {
            if (predecessors[question] == 0)
                unled.append(question);
            QVERIFY2(walk.reaches(question), qPrintable(QString::number(question)));
        }
        // Once every question is known to be reached, each one but the first must have an answer
        // leading to it. What this adds is that no answer leads back to question 1.
        QCOMPARE(unled, QList<int> {1});
        QVERIFY(!walk.foundCycle());
        // Shortest and Longest play runs of exactly these lengths, 6 and 20. A change to the
        // flowchart that moves either bound needs new runs there too.
        QCOMPARE(walk.shortest(), 6);
        QCOMPARE(walk.longest(), 20);
        // Six questions can end the test, 14 and 33 with their second answer only.
        const QStringList expected {
            QStringLiteral("7 Option1 type 1"),
            QStringLiteral("7 Option2 type 2"),
            QStringLiteral("14 Option2 type 1"),
            QStringLiteral("20 Option1 type 3"),
            QStringLiteral("20 Option2 type 2"),
            QStringLiteral("27 Option1 type 2"),
            QStringLiteral("27 Option2 type 4"),
            QStringLiteral("33 Option2 type 3"),
            QStringLiteral("40 Option1 type 3"),
            QStringLiteral("40 Option2 type 4"),
        };
        QCOMPARE(endings, expected);
    }

    // Both runs choose the same answer twice in a row more than once: each
    // question must come unselected for that to count.
    void runEndsAtItsType_data()
    {
        QTest::addColumn<const PlayedRun *>("played");
        QTest::newRow("shortest") << &Shortest;
        QTest::newRow("longest") << &Longest;
    }
    void runEndsAtItsType()
    {
        QFETCH(const PlayedRun *, played);
        Run run;
        tk::Form *test = run.openTest(multi_step::Form10::Name);
        QVERIFY(test);
        play(test, *played);
        if (QTest::currentTestFailed())
            return;
        const int chosenNumber = played->options.back().digitValue();
        const QString chosen = tk::numberedName(u"Option", chosenNumber);
        // 3 minus the number swaps 1 and 2: the shortest run ends on Option2, so the other is
        // Option1.
        const QString other = tk::numberedName(u"Option", 3 - chosenNumber);
        const int last = played->questions.back();
        // A failed check returns from the lambda alone, which is why the first call is followed by
        // a look at currentTestFailed. The second call ends the test and needs none.
        const auto expectTyped = [&] {
            QCOMPARE(test->label(u"Label2")->caption(), typeText(played->type));
            QCOMPARE(test->label(u"Label1")->caption(), tk::toQString(row(last).text));
            QCOMPARE(
                test->option(u"Option1")->caption(), tk::toQString(row(last).answers[0].caption));
            QCOMPARE(
                test->option(u"Option2")->caption(), tk::toQString(row(last).answers[1].caption));
            QVERIFY(test->option(chosen)->isChecked());
            QVERIFY(!test->option(other)->isChecked());
            QVERIFY(!test->option(u"Option1")->isEnabled());
            QVERIFY(!test->option(u"Option2")->isEnabled());
        };
        expectTyped();
        if (QTest::currentTestFailed())
            return;
        // The end is final: the answers take no more clicks.
        click(test->option(other));
        click(test->option(chosen));
        expectTyped();
    }

    void reopensFreshAtQuestionOne()
    {
        Run run;
        tk::Form *test = run.openTest(multi_step::Form10::Name);
        expectOpening(test);
        play(test, Shortest);
        QCOMPARE(test->label(u"Label2")->caption(), typeText(Shortest.type));
        run.endTest();
        Run::flushDeletes();
        test = run.openTest(multi_step::Form10::Name);
        expectOpening(test);
        if (QTest::currentTestFailed())
            return;
        // Counting goes from question 1 again, not from where the last run ended.
        click(test->option(u"Option1"));
        expectAsking(test, 2);
        QCOMPARE(test->option(u"Option1")->caption(), QStringLiteral("星形"));
        QCOMPARE(test->option(u"Option2")->caption(), QStringLiteral("心形"));
    }

    void keyboardAloneLeadsToAType()
    {
        Run run;
        tk::Form *test = run.openTest(multi_step::Form10::Name);
        QVERIFY(test);
        QCOMPARE(QApplication::focusWidget(), test->command(u"Command1"));
        struct Step
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            // The object name of the widget that must hold the focus after the key.
            QStringView focus;
            int question; // on screen after the key
        };
        // A new question clears the selection but leaves the focus where it was, so the next Space
        // answers again with the same option. The six Space keys answer 1, 1, 2, 2, 1, 1 and lead
        // from question 1 to question 7; the Tab keys change only the focus.
        const Step steps[] = {
            {Qt::Key_Tab, Qt::NoModifier, u"Option1", 1}, // the focus alone chooses nothing
            {Qt::Key_Space, Qt::NoModifier, u"Option1", 2},
            {Qt::Key_Space, Qt::NoModifier, u"Option1", 3}, // the same answer again
            {Qt::Key_Tab, Qt::NoModifier, u"Option2", 3},
            {Qt::Key_Space, Qt::NoModifier, u"Option2", 4},
            {Qt::Key_Space, Qt::NoModifier, u"Option2", 5},
            {Qt::Key_Tab, Qt::ShiftModifier, u"Option1", 5},
            {Qt::Key_Space, Qt::NoModifier, u"Option1", 6},
            {Qt::Key_Space, Qt::NoModifier, u"Option1", 7},
        };
        for (const Step &step : steps) {
            // Sent to whatever widget the last key left focused, never to a named one, so the
            // steps hold only in this order.
            QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
            QCOMPARE(QApplication::focusWidget()->objectName(), step.focus.toString());
            expectAsking(test, step.question);
            if (QTest::currentTestFailed())
                return;
        }
        // Option1 still has the focus, and on question 7 it ends the run at type 1, as
        // flowchartHasItsShape lists.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(test->label(u"Label2")->caption(), typeText(1));
        QVERIFY(test->option(u"Option1")->isChecked());
        // With both answers closed the focus is on End test, and Enter takes it.
        QCOMPARE(QApplication::focusWidget(), test->command(u"Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        run.waitUntilActive();
        // visibleForm gives null while two windows show, so this also proves that the test window
        // has gone.
        QCOMPARE(run.visibleForm(), run.form(shell::MainMenu::Name));
    }
};

QTEST_MAIN(TestForm10)
#include "tst_form10.moc"
