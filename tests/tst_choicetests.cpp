// SPDX-License-Identifier: MIT
// Tests C to F: one family, checked window by window against its own tables.

#include "testsupport.h"

#include "single_question/choicetest.h"

#include <algorithm>

using namespace testsupport;
using single_question::ChoiceTestData;

// Runs the same four checks on each of four windows, comparing what the real widgets show with the
// ChoiceTestData table behind the window. Each check has a _data partner that calls addWindows, so
// Qt Test repeats it once per table, and every repetition starts a Run of its own. The declaration
// here lets a pointer to a table travel through the test data as a QVariant.
Q_DECLARE_METATYPE(const ChoiceTestData *)

class TestChoiceTests : public QObject
{
    Q_OBJECT

    void addWindows()
    {
        QTest::addColumn<const ChoiceTestData *>("data");
        QTest::newRow("Form4") << &single_question::form4;
        QTest::newRow("Form5") << &single_question::form5;
        QTest::newRow("Form6") << &single_question::form6;
        QTest::newRow("Form7") << &single_question::form7;
    }

private slots:
    void initTestCase() { quietOffscreenWarnings(); }

    void opensWithItsTextsAndNoAnswer_data() { addWindows(); }
    void opensWithItsTextsAndNoAnswer()
    {
        QFETCH(const ChoiceTestData *, data);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        QVERIFY(test);
        // The window and its frame show their table's captions.
        QCOMPARE(test->widget()->windowTitle(), tk::toQString(data->design.caption));
        const auto frame = std::ranges::find(
            data->design.controls, tk::TextView(u"Frame1"), &tk::ControlDesign::name);
        // Has to come before the caption is read: a table without a Frame1 would otherwise have
        // its end iterator dereferenced.
        QVERIFY(frame != data->design.controls.end() && !frame->caption.empty());
        QCOMPARE(test->frame(u"Frame1")->caption(), tk::toQString(frame->caption));
        QCOMPARE(test->label(u"Label1")->caption(), tk::toQString(data->intro));
        QVERIFY(!data->intro.empty());
        // A table may leave the question empty, and Label2 may itself be the analysis label, which
        // the next check wants blank.
        if (!data->question.empty())
            QCOMPARE(test->label(u"Label2")->caption(), tk::toQString(data->question));
        QCOMPARE(test->widgetOf(data->analysisLabel)->caption(), QString());
        const auto options = test->frame(u"Frame1")->findChildren<tk::OptionButton *>();
        // Only options inside Frame1 are found, so one placed elsewhere on the window makes the
        // count fall short of the analyses.
        QCOMPARE(options.size(), qsizetype(data->analyses.size()));
        for (tk::OptionButton *option : options)
            QVERIFY(!option->isChecked());
        // keyboardChoosesToo builds on this start: one Tab from Command1 takes it to Option1.
        QCOMPARE(QApplication::focusWidget(), test->command(u"Command1"));
    }

    void eachChoiceReplacesTheAnalysisWithItsOwn_data() { addWindows(); }
    void eachChoiceReplacesTheAnalysisWithItsOwn()
    {
        QFETCH(const ChoiceTestData *, data);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        tk::Label *analysis = test->widgetOf(data->analysisLabel);
        const QString question = test->label(u"Label2")->caption();
        QSet<QString> seen;
        // Forwards, then backwards: each choice shows its own text alone.
        const int count = int(data->analyses.size());
        for (int step = 0; step < 2 * count; ++step) {
            // With three options, steps 0 to 5 give the indexes 0, 1, 2, 2, 1, 0: the last option
            // is clicked twice running and the walk ends on the first.
            const int index = step < count ? step : 2 * count - 1 - step;
            click(test->option(tk::numberedName(u"Option", index + 1)));
            QCOMPARE(analysis->caption(), tk::toQString(data->analyses[index]));
            QVERIFY(test->option(tk::numberedName(u"Option", index + 1))->isChecked());
            // Collected from the label, so two options that show the same text leave the set
            // smaller than count.
            seen.insert(analysis->caption());
        }
        QCOMPARE(seen.size(), count); // one distinct analysis per option
        // The walk back ended on this option, so both clicks find it checked already and must
        // leave its analysis standing.
        click(test->option(tk::numberedName(u"Option", 1)));
        click(test->option(tk::numberedName(u"Option", 1))); // the chosen one again
        QCOMPARE(analysis->caption(), tk::toQString(data->analyses[0]));
        // Where the analysis appears in Label2 itself, the caption saved at the start has been
        // replaced by now, so there is nothing to compare.
        if (data->analysisLabel.name() != u"Label2")
            QCOMPARE(test->label(u"Label2")->caption(), question); // the question stays
        QCOMPARE(test->label(u"Label1")->caption(), tk::toQString(data->intro));
    }

    void keyboardChoosesToo_data() { addWindows(); }
    void keyboardChoosesToo()
    {
        QFETCH(const ChoiceTestData *, data);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        tk::Label *analysis = test->widgetOf(data->analysisLabel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), test->option(u"Option1"));
        QCOMPARE(analysis->caption(), QString()); // focus alone chose nothing
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(analysis->caption(), tk::toQString(data->analyses[0]));
        // Form5 is stepped with Right and the others with Down; the arrow alone must both move to
        // Option2 and choose it, with no Space after it.
        const Qt::Key next = data->design.name == u"Form5" ? Qt::Key_Right : Qt::Key_Down;
        QTest::keyClick(QApplication::focusWidget(), next);
        QCOMPARE(analysis->caption(), tk::toQString(data->analyses[1]));
        QVERIFY(test->option(u"Option2")->isChecked());
    }

    void reopeningShowsItBlankAgain_data() { addWindows(); }
    void reopeningShowsItBlankAgain()
    {
        QFETCH(const ChoiceTestData *, data);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        click(test->option(u"Option3"));
        run.endTest();
        // Unloading may leave the old widgets for later deletion. Once they are flushed, test must
        // not be used until openTest has assigned it again.
        Run::flushDeletes();
        test = run.openTest(data->design.name);
        QVERIFY(test);
        QCOMPARE(test->widgetOf(data->analysisLabel)->caption(), QString());
        QVERIFY(!test->option(u"Option3")->isChecked());
        QCOMPARE(test->label(u"Label1")->caption(), tk::toQString(data->intro));
    }
};

QTEST_MAIN(TestChoiceTests)
#include "tst_choicetests.moc"
