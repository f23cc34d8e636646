// SPDX-License-Identifier: MIT
// Tests A and B: the list of things to pack and the two television questions.

#include "testsupport.h"

#include "single_question/form2.h"
#include "single_question/form3.h"

#include <QSignalSpy>

using namespace testsupport;
using namespace Qt::StringLiterals;
using single_question::Form2;
using single_question::Form3;

namespace {

// Opens the packing list, Form2, and the two television questions, Form3, answers them by mouse
// and keyboard, and checks that Label2 shows the analysis belonging to the answer. The expected
// analyses come from each window's own analyses(), indexed by row for the list and by the sum of
// two scores for the questions, so it is the choice of text that is tested, not its wording.
// openFresh() and addVisits() let a test run again after a visit that answered everything, so that
// an answer carried over would show.
void clickRow(tk::ListBox *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and not
    // to the list. Nothing is scrolled: the row must exist and be in view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
        list->visualItemRect(list->item(row)).center());
}

// Opens the window, after a visit that answered everything if asked to.
tk::Form *openFresh(Run &run, QStringView window, bool visitedBefore)
{
    tk::Form *test = run.openTest(window);
    // A null form is passed on for the caller's QVERIFY to report. Question one has to come first
    // because the options of question two are disabled until it is answered, and clicks on them
    // would have no effect.
    if (visitedBefore && test) {
        // Question one before question two, as they are built.
        for (tk::OptionButton *option : test->widget()->findChildren<tk::OptionButton *>())
            click(option);
        if (tk::ListBox *list = test->list(u"list1"))
            clickRow(list, list->count() - 1);
        // The first visit is ended and its deletes flushed before the window is opened again; the
        // old pointer is then replaced and not used any more.
        run.endTest();
        Run::flushDeletes();
        test = run.openTest(window);
    }
    return test;
}

QStringList items(const tk::ListBox *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// The column name has to stay visitedBefore, as the tests that share these rows fetch it by that
// name.
void addVisits()
{
    QTest::addColumn<bool>("visitedBefore");
    QTest::newRow("first opening") << false;
    QTest::newRow("after a visit that answered") << true;
}

} // namespace

class TestFormsAB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietOffscreenWarnings(); }
    void cleanup() { Run::flushDeletes(); }

    // Test B.

    void twoQuestionsOpenWithQuestionTwoShut_data() { addVisits(); }
    void twoQuestionsOpenWithQuestionTwoShut()
    {
        QFETCH(bool, visitedBefore);
        Run run;
        tk::Form *test = openFresh(run, Form3::Name, visitedBefore);
        QVERIFY(test);
        QCOMPARE(test->widget()->windowTitle(), QStringLiteral("別人眼中的你"));
        QCOMPARE(test->frame(u"Frame1")->caption(), QStringLiteral("一、你常看八點檔連續劇？"));
        QCOMPARE(test->frame(u"Frame2")->caption(), QStringLiteral("二、你常看綜藝節目？"));
        QVERIFY(!test->label(u"Label1")->caption().isEmpty());
        QCOMPARE(QApplication::focusWidget(), test->command(u"Command1"));
        for (int question = 0; question < 2; ++question) {
            tk::OptionButton *often = test->option(tk::numberedName(u"Option", 2 * question + 1));
            tk::OptionButton *seldom = test->option(tk::numberedName(u"Option", 2 * question + 2));
            QCOMPARE(often->caption(), QStringLiteral("常看"));
            QCOMPARE(seldom->caption(), QStringLiteral("不常看"));
            QCOMPARE(often->parentWidget(), seldom->parentWidget()); // one group per question
        }
        // Options exclude each other within one parent, so a shared parent would let an answer to
        // question two undo the one to question one.
        QVERIFY(
            test->option(u"Option1")->parentWidget() != test->option(u"Option3")->parentWidget());

        // Question two can be neither clicked nor reached before question one.
        for (QStringView name : {u"Option3", u"Option4"}) {
            tk::OptionButton *option = test->option(name);
            QVERIFY(!option->isEnabled());
            click(option);
            QVERIFY(!option->isChecked());
        }
        // From Command1 the Tabs go to Option1, Option2 and back to Command1. With the options of
        // question two enabled it would take five.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), test->command(u"Command1"));
        for (tk::OptionButton *option : test->widget()->findChildren<tk::OptionButton *>())
            QVERIFY(!option->isChecked());
        QCOMPARE(test->label(u"Label2")->caption(), QString());
    }

    // Each click, and the slot of the analysis it must show: the sum of the
    // scores, odd while question two is unanswered.
    void eachAnswerShowsTheAnalysisOfThePair_data()
    {
        QTest::addColumn<bool>("visitedBefore");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QList<int>>("sums");
        // The clicks are option names separated by spaces, and sums needs one entry for each,
        // since the test reads sums[step].
        const auto row = [](const char *name, bool visited, QStringView clicks, QList<int> sums) {
            QTest::newRow(name) << visited << clicks.toString().split(u' ') << sums;
        };
        // The sums follow from scores of 1 and 5 for Option1 and Option2, and 1 and 3 for Option3
        // and Option4. One answer alone is odd and two together even: 5 + 3 gives 8.
        row("常看 alone", false, u"Option1", {1});
        row("不常看 alone", false, u"Option2", {5});
        row("常看 alone, after a visit", true, u"Option1", {1});
        row("常看, 常看", false, u"Option1 Option3", {1, 2});
        row("常看, 不常看", false, u"Option1 Option4", {1, 4});
        row("不常看, 常看", false, u"Option2 Option3", {5, 6});
        row("不常看, 不常看", false, u"Option2 Option4", {5, 8});
        row("常看, 常看, after a visit", true, u"Option1 Option3", {1, 2});
        // Option4 stays chosen while question one goes from 1 to 5, so the sum goes from 1 + 3 to
        // 5 + 3.
        row("question one changed: 4 to 8", false, u"Option1 Option4 Option2", {1, 4, 8});
        row("question one changed: 6 to 2", false, u"Option2 Option3 Option1", {5, 6, 2});
        row("question two changed", false, u"Option2 Option3 Option4 Option3", {5, 6, 8, 6});
        // A repeated click must not be added up: the sum stays 4 and does not become 7.
        row("the same answer again", false, u"Option1 Option4 Option4", {1, 4, 4});
    }
    void eachAnswerShowsTheAnalysisOfThePair()
    {
        QFETCH(bool, visitedBefore);
        QFETCH(QStringList, clicks);
        QFETCH(QList<int>, sums);
        Run run;
        tk::Form *test = openFresh(run, Form3::Name, visitedBefore);
        QVERIFY(test);
        tk::Label *analysis = test->label(u"Label2");
        const auto analyses = Form3::analyses();
        QString answered[2];
        for (qsizetype step = 0; step < clicks.size(); ++step) {
            tk::OptionButton *option = test->option(clicks[step]);
            QVERIFY(option->isEnabled());
            click(option);
            const bool questionTwo = option->parentWidget() == test->frame(u"Frame2");
            answered[questionTwo] = clicks[step];
            // Both answers must hold after every click, which would fail if the questions undid
            // each other's choice.
            for (const QString &name : answered) {
                if (!name.isEmpty())
                    QVERIFY2(test->option(name)->isChecked(), qPrintable(name));
            }
            const int slot = sums[step];
            // Odd means question two is still open, so the label must be blank and there is no
            // analysis to compare.
            if (slot % 2) {
                QCOMPARE(analysis->caption(), QString());
                continue;
            }
            QVERIFY(!analysis->caption().isEmpty());
            QCOMPARE(analysis->caption(), tk::toQString(analyses[slot]));
            // Slots 2, 4, 6 and 8 are the four pairs. Comparing with the other three shows that
            // the match above is not due to two pairs having the same text.
            for (int other = 2; other <= 8; other += 2) {
                if (other != slot)
                    QVERIFY(analysis->caption() != QStringView(analyses[other]));
            }
        }
        // Question two stays open once question one is answered.
        QVERIFY(test->option(u"Option3")->isEnabled());
        QVERIFY(test->option(u"Option4")->isEnabled());
    }

    // Goes through the window with Tab and Space alone. Space on Option1 enables question two, so
    // the Tabs that follow also stop at Option3 and Option4; Backtab from Command1 then returns to
    // Option4, and 1 + 3 gives slot 4.
    void keyboardAnswersBothQuestions()
    {
        Run run;
        tk::Form *test = run.openTest(Form3::Name);
        QVERIFY(test);
        const auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
        };
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), test->option(u"Option1"));
        press(Qt::Key_Space);
        QCOMPARE(test->label(u"Label2")->caption(), QString());
        QStringList order;
        for (int step = 0; step < 4; ++step) {
            press(Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order, QStringList({u"Option2"_s, u"Option3"_s, u"Option4"_s, u"Command1"_s}));
        press(Qt::Key_Backtab);
        press(Qt::Key_Space);
        QVERIFY(test->option(u"Option4")->isChecked());
        QCOMPARE(test->label(u"Label2")->caption(), tk::toQString(Form3::analyses()[4]));
    }

    // Test A.

    void listOpensWithEightItemsNoneSelected_data() { addVisits(); }
    void listOpensWithEightItemsNoneSelected()
    {
        QFETCH(bool, visitedBefore);
        Run run;
        tk::Form *test = openFresh(run, Form2::Name, visitedBefore);
        QVERIFY(test);
        QCOMPARE(test->widget()->windowTitle(), QStringLiteral("社交"));
        QVERIFY(!test->label(u"Label1")->caption().isEmpty());
        tk::ListBox *list = test->list(u"list1");
        const QStringList expected {u"１．吹風機"_s, u"２．旅遊指南"_s, u"３．換穿的衣服"_s,
            u"４．底片十捲"_s, u"５．台灣的食物乾糧、罐頭等"_s, u"６．各種藥品"_s,
            u"７．外語字典"_s, u"８．隨身聽"_s};
        QCOMPARE(items(list), expected);
        // After an earlier visit the last row had been selected, so a choice carried over would
        // show as 7 in place of -1.
        QCOMPARE(list->listIndex(), -1);
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(test->label(u"Label2")->caption(), QString());
        QCOMPARE(QApplication::focusWidget(), test->command(u"Command1"));
        // All eight show at once, whole.
        for (int row = 0; row < list->count(); ++row) {
            const QRect item = list->visualItemRect(list->item(row));
            QVERIFY2(list->viewport()->rect().contains(item), qPrintable(expected[row]));
        }
    }

    // Mouse clicks on a row first (-1: none), then arrow keys: Down for a
    // positive count, Up for a negative one.
    void selectingAnItemShowsItsAnalysis_data()
    {
        QTest::addColumn<int>("clickedRow");
        QTest::addColumn<int>("arrows");
        QTest::addColumn<int>("row");
        QTest::newRow("first, mouse") << 0 << 0 << 0;
        QTest::newRow("fifth, mouse") << 4 << 0 << 4;
        QTest::newRow("last, mouse") << 7 << 0 << 7;
        // With nothing selected the first Down lands on row 0, so five presses end on row 4 and
        // eight on row 7.
        QTest::newRow("first, arrow key") << -1 << 1 << 0;
        QTest::newRow("fifth, arrow keys") << -1 << 5 << 4;
        QTest::newRow("last, arrow keys") << -1 << 8 << 7;
        QTest::newRow("fifth, up from the last") << 7 << -3 << 4;
        QTest::newRow("first, up from the second") << 1 << -1 << 0;
    }
    void selectingAnItemShowsItsAnalysis()
    {
        QFETCH(int, clickedRow);
        QFETCH(int, arrows);
        QFETCH(int, row);
        Run run;
        tk::Form *test = run.openTest(Form2::Name);
        QVERIFY(test);
        tk::ListBox *list = test->list(u"list1");
        tk::Label *analysis = test->label(u"Label2");
        const auto analyses = Form2::analyses();
        if (clickedRow >= 0) {
            clickRow(list, clickedRow);
            QCOMPARE(list->listIndex(), clickedRow);
            QCOMPARE(analysis->caption(), tk::toQString(analyses[clickedRow]));
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(analysis->caption(), QString()); // the focus alone selects nothing
        }
        // Each key is checked, not only the last. listIndex() is tested before it is used as an
        // index, as -1 would read ahead of the table.
        for (int step = 0; step < std::abs(arrows); ++step) {
            QTest::keyClick(list, arrows > 0 ? Qt::Key_Down : Qt::Key_Up);
            QVERIFY(list->listIndex() >= 0);
            QCOMPARE(analysis->caption(), tk::toQString(analyses[list->listIndex()]));
        }
        QCOMPARE(list->listIndex(), row);
        QVERIFY(!analysis->caption().isEmpty());
        for (qsizetype other = 0; other < qsizetype(analyses.size()); ++other) {
            if (other != row)
                QVERIFY(analysis->caption() != QStringView(analyses[other]));
        }
    }

    // Emits the signal by hand, so that the window is told of a click while listIndex() is -1. It
    // must then leave the analysis blank, stay open and keep the program running.
    void aClickWithNothingSelectedChangesNothing()
    {
        Run run;
        tk::Form *test = run.openTest(Form2::Name);
        QVERIFY(test);
        tk::ListBox *list = test->list(u"list1");
        emit list->clicked();
        QCOMPARE(list->listIndex(), -1);
        QCOMPARE(test->label(u"Label2")->caption(), QString());
        QCOMPARE(run.visibleForm(), test);
        QVERIFY(!run.program().hasEnded());
    }

    // The analysis always answers the item selected: Control and a click,
    // or Control and Space, on the selected item leave both as they are.
    void theChoiceCannotBeTakenOff_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Ctrl+click, the first") << 0 << false;
        QTest::newRow("Ctrl+click, the fifth") << 4 << false;
        QTest::newRow("Ctrl+Space, the last") << 7 << true;
    }
    void theChoiceCannotBeTakenOff()
    {
        QFETCH(int, row);
        QFETCH(bool, byKey);
        Run run;
        tk::Form *test = run.openTest(Form2::Name);
        QVERIFY(test);
        tk::ListBox *list = test->list(u"list1");
        clickRow(list, row);
        QSignalSpy clicks(list, &tk::ListBox::clicked);
        if (byKey)
            QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        else
            clickRow(list, row, Qt::ControlModifier);
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(list->listIndex(), row);
        // Qt keeps the current row and the selection apart, and Control can clear the selection
        // while the current row stays, so both are checked.
        QVERIFY(list->item(row)->isSelected());
        QCOMPARE(test->label(u"Label2")->caption(), tk::toQString(Form2::analyses()[row]));
    }
};

QTEST_MAIN(TestFormsAB)
#include "tst_formsab.moc"
