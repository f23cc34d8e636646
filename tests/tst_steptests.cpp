// SPDX-License-Identifier: MIT
// Tests H and J: step-through windows, checked step by step against their
// own tables and the rules of stepping.

#include "testsupport.h"

#include "multi_step/steptest.h"

using namespace testsupport;
using namespace Qt::StringLiterals;
using multi_step::Step;
using multi_step::StepTestData;

// Lets a test's data table hold pointers to the windows' tables. Only the pointer is stored in a
// row, so the tables it points to must outlive the rows, as the namespace's own form9 and form11
// do.
Q_DECLARE_METATYPE(const StepTestData *)

namespace {

// Counts upwards from Option1 and stops at the first number for which the form has no option. The
// numbers must therefore run without a gap: if Option3 were missing, Option4 would not be found
// either. Form11 gives four options and Form9 two.
QList<tk::OptionButton *> options(const tk::Form *test)
{
    QList<tk::OptionButton *> found;
    for (int n = 1; tk::OptionButton *option = test->option(tk::numberedName(u"Option", n)); ++n)
        found.append(option);
    return found;
}

// Gives the captions in option order, ready to compare with the texts of a step's table.
QStringList captions(const tk::Form *test)
{
    QStringList shown;
    for (const tk::OptionButton *option : options(test))
        shown.append(option->caption());
    return shown;
}

// Turns a row of the tables into the same type that captions() returns, so that a failed
// comparison can print both sides.
QStringList texts(std::span<const tk::TextView> views)
{
    QStringList list;
    for (tk::TextView view : views)
        list.append(tk::toQString(view));
    return list;
}

// Clicks the button as a user would, so a disabled Continue ignores it. With a count of zero
// nothing is pressed, which the callers use when the window is already at the step they want.
void pressContinue(tk::Form *test, int times = 1)
{
    for (int press = 0; press < times; ++press)
        click(test->command(u"Command2"));
}

// Finds the label through the handle kept in the window's table, so the tests need not know which
// label a window uses for its question, heading or analysis.
QString caption(const tk::Form *test, tk::Control<tk::Label> label)
{
    return test->widgetOf(label)->caption();
}

// For the places where a label is known by its name alone.
QString caption(const tk::Form *test, QStringView labelName)
{
    return test->label(labelName)->caption();
}

// The focus travels from Command1, Tab by Tab, until it comes back.
QStringList keyboardOrder(const tk::Form *test)
{
    // Command1 is not recorded at the start, only when the focus returns to it, so it is the last
    // name of a full round. The limit of twelve Tabs ends the walk if the focus gets caught
    // elsewhere. Afterwards the focus is on Command1, and keyboardAloneAnswersAndContinues() goes
    // on from there.
    QStringList order;
    QWidget *start = test->command(u"Command1");
    start->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 12; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
        if (QApplication::focusWidget() == start)
            break;
    }
    return order;
}

} // namespace

class TestStepTests : public QObject
{
    Q_OBJECT

    void addWindows()
    {
        // Shared by the tests that need nothing but the window's table and read their expectations
        // from it.
        QTest::addColumn<const StepTestData *>("data");
        QTest::newRow("Form11") << &multi_step::form11;
        QTest::newRow("Form9") << &multi_step::form9;
    }

private slots:
    void initTestCase() { quietOffscreenWarnings(); }
    // Runs after every row, so windows that were unloaded but are still waiting to be deleted do
    // not reach into the next one.
    void cleanup() { Run::flushDeletes(); }

    void opensAtStepOneWithNothingChosen_data()
    {
        // The expected texts are written out here instead of being read from the tables, so a slip
        // in a table's first step is noticed.
        QTest::addColumn<const StepTestData *>("data");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("frameCaption");
        QTest::addColumn<QStringList>("firstCaptions");
        QTest::addColumn<QString>("firstNumber");
        QTest::addColumn<bool>("topicWithQuestion");
        QTest::newRow("Form11") << &multi_step::form11 << "以動物測心理"
                                << "您選擇?"
                                << QStringList {u"A.兔 "_s, u"B.羊 "_s, u"C.鹿 "_s, u"D.馬"_s}
                                << "１．" << true;
        QTest::newRow("Form9") << &multi_step::form9 << "對愛情的態度"
                               << "您選擇？" << QStringList {u"(A) 直路"_s, u"(B) 彎路"_s} << "1."
                               << false;
    }
    void opensAtStepOneWithNothingChosen()
    {
        QFETCH(const StepTestData *, data);
        QFETCH(QString, title);
        QFETCH(QString, frameCaption);
        QFETCH(QStringList, firstCaptions);
        QFETCH(QString, firstNumber);
        QFETCH(bool, topicWithQuestion);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        QVERIFY(test);
        QCOMPARE(test->widget()->windowTitle(), title);
        QCOMPARE(test->frame(u"Frame1")->caption(), frameCaption);
        // A window without an introduction has no label for it, and the check is left out.
        if (data->introLabel) {
            QCOMPARE(caption(test, data->introLabel), tk::toQString(data->intro));
            QVERIFY(data->intro.starts_with(u"＊") && data->intro.ends_with(u"＊"));
        }
        QCOMPARE(caption(test, data->questionLabel), tk::toQString(data->steps[0].question));
        QVERIFY(caption(test, data->questionLabel).startsWith(firstNumber));
        // Form11 shows the topic together with the question. Form9 keeps it back, so its heading
        // must be empty until an option is chosen.
        QCOMPARE(caption(test, data->headingLabel),
            topicWithQuestion ? tk::toQString(data->steps[0].heading) : QString());
        QCOMPARE(caption(test, data->analysisLabel), QString());
        QCOMPARE(captions(test), firstCaptions);
        for (const tk::OptionButton *option : options(test))
            QVERIFY(option->isEnabled() && !option->isChecked());
        QCOMPARE(test->command(u"Command2")->caption(), QStringLiteral("繼續"));
        QVERIFY(test->command(u"Command2")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), test->command(u"Command1"));
    }

    // What each step shows on arrival, reached by Continue after a choice.
    void eachStepArrivesCleared_data()
    {
        QTest::addColumn<const StepTestData *>("data");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("optionsEnabled");
        QTest::addColumn<QString>("headingOnArrival");
        QTest::addColumn<bool>("analysisOnArrival");
        QTest::addColumn<bool>("continueEnabled");
        // Steps are counted from one, while the tables are indexed from zero, so step 2 is
        // steps[1]. The last step, 8 here and 6 for Form9, is the only one that must arrive with
        // Continue disabled.
        for (int step = 2; step <= 8; ++step) {
            const QString topic = tk::toQString(multi_step::form11.steps[step - 1].heading);
            QTest::addRow("Form11 step %d", step)
                << &multi_step::form11 << step << true << topic << false << (step < 8);
        }
        for (int step = 2; step <= 6; ++step) {
            // The second step of Form9 offers nothing to choose. Its heading and its single
            // analysis are therefore there on arrival, where the other steps of that window wait
            // for a choice.
            const bool rose = step == 2;
            QTest::addRow("Form9 step %d", step)
                << &multi_step::form9 << step << !rose
                << (rose ? u"2.測驗你對愛情的無私程度："_s : QString()) << rose << (step < 6);
        }
    }
    void eachStepArrivesCleared()
    {
        QFETCH(const StepTestData *, data);
        QFETCH(int, step);
        QFETCH(bool, optionsEnabled);
        QFETCH(QString, headingOnArrival);
        QFETCH(bool, analysisOnArrival);
        QFETCH(bool, continueEnabled);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        // Goes to the step before the one under test. For step 5, three presses lead from step 1
        // to step 4; a choice is made there, and the press after it arrives at step 5.
        pressContinue(test, step - 2);
        QList<tk::OptionButton *> buttons = options(test);
        // The step before may be the one without choices, as it is for step 3 of Form9. Its
        // options are disabled, and there is nothing to clear.
        if (buttons.last()->isEnabled())
            click(buttons.last()); // a choice that Continue must clear
        pressContinue(test);

        const Step &expected = data->steps[step - 1];
        QCOMPARE(caption(test, data->questionLabel), tk::toQString(expected.question));
        QCOMPARE(caption(test, data->headingLabel), headingOnArrival);
        QCOMPARE(caption(test, data->analysisLabel),
            analysisOnArrival ? tk::toQString(expected.analyses[0]) : QString());
        // A step without choices blanks the captions but keeps the buttons, so one empty text is
        // expected for each of them.
        QCOMPARE(captions(test),
            optionsEnabled ? texts(expected.captions) : QStringList(buttons.size(), QString()));
        for (const tk::OptionButton *option : std::as_const(buttons)) {
            QCOMPARE(option->isEnabled(), optionsEnabled);
            QVERIFY(!option->isChecked());
        }
        if (!optionsEnabled) {
            for (tk::OptionButton *option : std::as_const(buttons)) {
                click(option); // a disabled option takes no choice
                QVERIFY(!option->isChecked());
            }
            // The clicks must not have replaced or removed the analysis that the step showed on
            // arrival.
            QCOMPARE(caption(test, data->analysisLabel), tk::toQString(expected.analyses[0]));
        }
        QCOMPARE(test->command(u"Command2")->isEnabled(), continueEnabled);
        if (!continueEnabled) {
            pressContinue(test); // the last step stays
            QCOMPARE(caption(test, data->questionLabel), tk::toQString(expected.question));
        }
    }

    void continueNeedsNoChoice_data() { addWindows(); }
    void continueNeedsNoChoice()
    {
        QFETCH(const StepTestData *, data);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        // Nothing is chosen at all. In Form9 the two presses also pass through the step without
        // choices, so the captions compared at the end show that the options get their texts back.
        pressContinue(test);
        QCOMPARE(caption(test, data->questionLabel), tk::toQString(data->steps[1].question));
        pressContinue(test);
        QCOMPARE(caption(test, data->questionLabel), tk::toQString(data->steps[2].question));
        QCOMPARE(captions(test), texts(data->steps[2].captions));
    }

    // At every step, the last step included, each option shows its own
    // analysis of that step, whatever was chosen before.
    void latestChoiceShowsItsStepsAnalysis_data() { addWindows(); }
    void latestChoiceShowsItsStepsAnalysis()
    {
        QFETCH(const StepTestData *, data);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        const QList<tk::OptionButton *> buttons = options(test);
        const qsizetype count = buttons.size();
        QSet<QString> seen;
        for (qsizetype number = 1; number <= qsizetype(data->steps.size()); ++number) {
            const Step &step = data->steps[number - 1];
            // A step without captions has no options to click, so it is only passed through.
            if (step.captions.empty()) {
                pressContinue(test);
                continue;
            }
            // Forwards, then back to the first: the latest choice wins.
            for (qsizetype turn = 0; turn <= count; ++turn) {
                // With four options the indexes are 0, 1, 2, 3 and 0 again. The last turn shows
                // that an analysis is replaced even by one that was shown before.
                const qsizetype index = turn < count ? turn : 0;
                click(buttons[index]);
                QVERIFY(buttons[index]->isChecked());
                QCOMPARE(caption(test, data->analysisLabel), tk::toQString(step.analyses[index]));
                QCOMPARE(caption(test, data->headingLabel), tk::toQString(step.heading));
                QCOMPARE(caption(test, data->questionLabel), tk::toQString(step.question));
                QVERIFY(!step.analyses[index].empty());
                seen.insert(tk::toQString(step.analyses[index]));
            }
            // After the last step this press meets a disabled button and changes nothing, so the
            // loop needs no special case for its end.
            pressContinue(test);
        }
        QVERIFY(!test->command(u"Command2")->isEnabled());
        qsizetype answers = 0;
        // Each text is kept once in the set, so its size equals the number of answers only if all
        // analyses differ. Eight steps of four answers make 32 for Form11, and five steps of two
        // make 10 for Form9.
        for (const Step &step : data->steps)
            answers += qsizetype(step.captions.size());
        QCOMPARE(qsizetype(seen.size()), answers); // no analysis stands for two answers
    }

    // The same animal at another step is read by that step.
    void animalsReadByTheirStep_data()
    {
        QTest::addColumn<QString>("animal");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QString>("letters");
        // Each letter belongs to the step at the same position: the lion is option B at step 2 and
        // option A at steps 4 and 8. The steps must rise, because Continue only goes forwards.
        QTest::newRow("lion") << u"獅"_s << QList<int> {2, 4, 8} << u"BAA"_s;
        QTest::newRow("horse") << u"馬"_s << QList<int> {1, 3, 5, 8} << u"DCBC"_s;
        QTest::newRow("bird") << u"鳥"_s << QList<int> {5, 6} << u"DD"_s;
    }
    void animalsReadByTheirStep()
    {
        QFETCH(QString, animal);
        QFETCH(QList<int>, steps);
        QFETCH(QString, letters);
        Run run;
        tk::Form *test = run.openTest(multi_step::form11.design.name);
        QStringList readings;
        int at = 1;
        for (qsizetype occurrence = 0; occurrence < steps.size(); ++occurrence) {
            // Presses only the difference from the step already reached. For the horse, at steps
            // 1, 3, 5 and 8, that is 0, 2, 2 and 3 presses.
            pressContinue(test, steps[occurrence] - at);
            at = steps[occurrence];
            const QString name = letters[occurrence] + u'.' + animal;
            // The letter gives the option's number: C is two after A, so it stands for Option3.
            // The same distance without the added one is the index of the analysis.
            tk::OptionButton *option = test->option(
                tk::numberedName(u"Option", letters[occurrence].unicode() - 'A' + 1));
            // Trimmed because some captions end in a space, while the reading begins with the name
            // directly followed by its dash.
            QCOMPARE(option->caption().trimmed(), name);
            click(option);
            const QString reading = caption(test, u"Label3");
            QVERIFY2(reading.startsWith(name + u"－"), qPrintable(reading));
            const multi_step::Step &step = multi_step::form11.steps[at - 1];
            QCOMPARE(reading, tk::toQString(step.analyses[letters[occurrence].unicode() - 'A']));
            // The same animal must not get a text that an earlier step already gave, even where
            // its letter is the same, as for the bird.
            QVERIFY2(!readings.contains(reading), qPrintable(reading));
            readings.append(reading);
        }
    }

    void keyboardAloneAnswersAndContinues_data()
    {
        QTest::addColumn<const StepTestData *>("data");
        QTest::addColumn<QStringList>("firstOrder");
        QTest::addColumn<QStringList>("secondOrder");
        QTest::addColumn<Qt::Key>("toOption2");
        QTest::newRow("Form11")
            << &multi_step::form11
            << QStringLiteral("Option1 Option2 Option3 Option4 Command2 Command1").split(u' ')
            << QStringLiteral("Option1 Option2 Option3 Option4 Command2 Command1").split(u' ')
            << Qt::Key_Right;
        // The rose step has nothing to choose: its options are skipped.
        QTest::newRow("Form9") << &multi_step::form9
                               << QStringLiteral("Option1 Option2 Command2 Command1").split(u' ')
                               << QStringLiteral("Command2 Command1").split(u' ') << Qt::Key_Down;
    }
    void keyboardAloneAnswersAndContinues()
    {
        QFETCH(const StepTestData *, data);
        QFETCH(QStringList, firstOrder);
        QFETCH(QStringList, secondOrder);
        QFETCH(Qt::Key, toOption2);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        QCOMPARE(keyboardOrder(test), firstOrder);
        QCOMPARE(caption(test, data->analysisLabel), QString()); // focus alone chose nothing

        // The walk above left the focus on Command1, so one Tab reaches the first option. Space
        // chooses it, and the arrow key then moves to the second and chooses that in the same
        // stroke.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(caption(test, data->analysisLabel), tk::toQString(data->steps[0].analyses[0]));
        QTest::keyClick(QApplication::focusWidget(), toOption2);
        QVERIFY(test->option(u"Option2")->isChecked());
        QCOMPARE(caption(test, data->analysisLabel), tk::toQString(data->steps[0].analyses[1]));

        tk::CommandButton *next = test->command(u"Command2");
        // The number of Tabs to Continue depends on how many options the window has, so the loop
        // looks for the button. It gives up after eight, and the comparison below then fails.
        for (int tab = 0; tab < 8 && QApplication::focusWidget() != next; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Space);
        QCOMPARE(caption(test, data->questionLabel), tk::toQString(data->steps[1].question));
        QCOMPARE(keyboardOrder(test), secondOrder);

        // Return presses Continue up to the last step, where the options still answer.
        for (size_t step = 2; step < data->steps.size(); ++step)
            QTest::keyClick(next, Qt::Key_Return);
        QVERIFY(!next->isEnabled());
        const Step &last = data->steps.back();
        QCOMPARE(caption(test, data->questionLabel), tk::toQString(last.question));
        // Continue is disabled by now, so the focus must be on a button that still works. One Tab
        // from there leads to the first option again.
        QCOMPARE(QApplication::focusWidget(), test->command(u"Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(caption(test, data->analysisLabel), tk::toQString(last.analyses[0]));
    }

    void reopeningStartsAtStepOne_data()
    {
        QTest::addColumn<const StepTestData *>("data");
        QTest::addColumn<int>("leaveAt");
        // The windows are left in the states most likely to linger: partway through, with Continue
        // disabled at the last step, and with the options disabled.
        QTest::newRow("Form11 from step 3") << &multi_step::form11 << 3;
        QTest::newRow("Form11 from the last step") << &multi_step::form11 << 8;
        QTest::newRow("Form9 from the rose step") << &multi_step::form9 << 2;
        QTest::newRow("Form9 from the last step") << &multi_step::form9 << 6;
    }
    void reopeningStartsAtStepOne()
    {
        QFETCH(const StepTestData *, data);
        QFETCH(int, leaveAt);
        Run run;
        tk::Form *test = run.openTest(data->design.name);
        pressContinue(test, leaveAt - 1);
        // Leaves a choice and its analysis behind where the step allows one, so there is something
        // that the new window must not show.
        if (options(test).first()->isEnabled())
            click(options(test).first());
        // Confirms that the window really was at the step named in the row before it is closed.
        QCOMPARE(
            caption(test, data->questionLabel), tk::toQString(data->steps[leaveAt - 1].question));
        run.endTest();
        Run::flushDeletes();

        // The pointer is set anew because the first form has been deleted by now.
        test = run.openTest(data->design.name);
        QVERIFY(test);
        QCOMPARE(caption(test, data->questionLabel), tk::toQString(data->steps[0].question));
        QCOMPARE(captions(test), texts(data->steps[0].captions));
        QCOMPARE(caption(test, data->analysisLabel), QString());
        for (const tk::OptionButton *option : options(test))
            QVERIFY(option->isEnabled() && !option->isChecked());
        QVERIFY(test->command(u"Command2")->isEnabled());
        // The count of steps must start again too, not just the texts: one press has to lead to
        // step 2, not to the step after the one that was left.
        pressContinue(test);
        QCOMPARE(caption(test, data->questionLabel), tk::toQString(data->steps[1].question));
    }
};

// Starts the application and runs the tests, with the moc output included below for the class
// defined above.
QTEST_MAIN(TestStepTests)
#include "tst_steptests.moc"
