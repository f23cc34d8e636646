// SPDX-License-Identifier: MIT
// Test G: two orderings typed as digits, each read back as a sentence of
// criteria under its box.

#include "testsupport.h"

#include "multi_step/form8.h"
#include "shell/menu.h"

#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

// Drives the window of two orderings with simulated keys and pastes, and compares its boxes,
// criteria labels and messages with expectations spelled out here. Text1 feeds Label4 and Text2
// feeds Label5; criteriaOf() and otherBox() hold that pairing, so one test body can serve either
// box, and sentence() builds the caption a list of words should give. A test opens its own Run,
// whose services record the messages the window brings up, and cleanup() flushes pending deletes
// afterwards. The last test turns on real message boxes, to see what the window does while one is
// open.
const QString Prefix = QStringLiteral("你選擇異性的標準為:");

// The criteria sentence of these words, in this order.
QString sentence(const QStringList &words)
{
    // Each word is followed by a space, the last one too: {容貌} gives 你選擇異性的標準為:容貌 with a trailing
    // space. An empty list gives the prefix alone, which is not the same as the blank caption of
    // an untouched box.
    QString text = Prefix;
    for (const QString &word : words)
        text += word + u' ';
    return text;
}

// As the user pastes: one change, whatever the text.
void paste(tk::TextBox *box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    // The text goes in at the cursor and replaces only what is selected: 34567 pasted after a 2
    // leaves 234567.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// The other box of the pair and its criteria label.
QString otherBox(const QString &box)
{
    return box == u"Text1" ? QStringLiteral("Text2") : QStringLiteral("Text1");
}
QString criteriaOf(const QString &box)
{
    return box == u"Text1" ? QStringLiteral("Label4") : QStringLiteral("Label5");
}

} // namespace

// Qt Test runs the private slots as tests in the order declared; a slot ending in _data fills the
// table for its namesake, which then runs once for each row.
class TestOrderingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietOffscreenWarnings(); }
    // Called after every test function and data row, even one a failed check has left early, so
    // pending deletes do not reach the next Run.
    void cleanup() { Run::flushDeletes(); }

    void opensWithBothListsAndEmptyBoxes()
    {
        Run run;
        tk::Form *test = run.openTest(multi_step::OrderingTest::Name);
        QVERIFY(test);
        QCOMPARE(test->widget()->windowTitle(), QStringLiteral("選擇異性時的標準"));
        QVERIFY(!test->label(u"Label1")->caption().isEmpty());
        QCOMPARE(
            test->label(u"Label2")->caption(), QStringLiteral("(1) 1.火車 2.花 3.雪 4.水 5.山 "));
        QCOMPARE(
            test->label(u"Label3")->caption(), QStringLiteral("(2) 1.火車 2.花 3.雪 4.樹 5.河流 "));
        for (QStringView box : {u"Text1", u"Text2"})
            QCOMPARE(test->textBox(box)->text(), QString());
        // Blank, without even the prefix: that appears with the first change of the text, and
        // stays when the box is emptied again.
        for (QStringView criteria : {u"Label4", u"Label5"})
            QCOMPARE(test->label(criteria)->caption(), QString());

        // The keyboard goes from box to box and then to End test.
        QStringList order {QApplication::focusWidget()->objectName()};
        // Three Tabs make a full circle, and the fourth name, Text1 again, shows that nothing else
        // takes the focus. The focus widget is looked up anew at each step because the key has
        // just moved it.
        for (int step = 0; step < 3; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order,
            (QStringList {QStringLiteral("Text1"), QStringLiteral("Text2"),
                QStringLiteral("Command1"), QStringLiteral("Text1")}));
        QVERIFY(run.services().messages.isEmpty());
    }

    // Each row is one paste into an empty box: the sentence reads the first
    // five characters as a reader sees them (grapheme clusters: a digit with
    // its marks stands for the digit) whatever they are, the text is kept as
    // pasted, a text over five characters brings one message, and the other
    // box is left alone.
    void pasteReadsTheFirstFiveCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("tooLong");

        const QString box1 = QStringLiteral("Text1");
        const QString box2 = QStringLiteral("Text2");
        // A digit stands for the word at its value minus one: 3 in the first box is all1[2], 內涵.
        // The two lists share only their first word, so a row using 1 alone cannot tell them
        // apart.
        const QStringList all1 {u"性"_s, u"容貌"_s, u"內涵"_s, u"緣份"_s, u"身材"_s};
        const QStringList all2 {u"性"_s, u"外表"_s, u"錢"_s, u"學識"_s, u"內在"_s};
        // Two characters and 99,998 fours make 100,000; the first five are 3, 1, 4, 4, 4, hence
        // the last word three times.
        const QString longText = u"31"_s + QString(99'998, u'4');
        auto row = [](const char *name, const QString &box, const QString &text,
                       const QStringList &words, bool tooLong = false) {
            QTest::newRow(name) << box << text << words << tooLong;
        };

        row("32154, list 1", box1, u"32154"_s, {all1[2], all1[1], all1[0], all1[4], all1[3]});
        row("54321, list 2", box2, u"54321"_s, {all2[4], all2[3], all2[2], all2[1], all2[0]});
        row("12345, list 1", box1, u"12345"_s, all1);
        row("12345, list 2", box2, u"12345"_s, all2);
        row("a repeated digit repeats its word", box1, u"11111"_s, QStringList(5, all1[0]));
        // A zero takes up one of the five places but gives no word, so 10203 leaves 1, 2 and 3.
        row("zeros add nothing", box1, u"10203"_s, {all1[0], all1[1], all1[2]});
        row("letters add nothing", box1, u"a2b"_s, {all1[1]});
        row("digits 6 to 9 add nothing", box2, u"61728"_s, {all2[0], all2[1]});
        row("no digit: the prefix alone", box2, u"xyz"_s, {});
        row("full-width digits", box1, u"３２１５４"_s,
            {all1[2], all1[1], all1[0], all1[4], all1[3]});
        row("half and full-width mixed", box2, u"5４3２1"_s,
            {all2[4], all2[3], all2[2], all2[1], all2[0]});
        row("full-width 6 to 9 add nothing", box1, u"６2９"_s, {all1[1]});
        // Unicode gives the first three a digit value as well, yet just the ASCII and full-width
        // digits 1 to 5 may name a word; only the 2 in fourth place counts.
        row("other digits are not ours", box1, u"٣³①2"_s, {all1[1]});
        // An emoji here is two UTF-16 units. Counted by units, the five places would be used up
        // before the 1; counted as characters, the 1 is the fifth.
        row("emoji count one each", box1, u"😀😀😀😀1"_s, {all1[0]});
        row("a digit with an accent is the digit", box2, u"3\u03012\u0301"_s, {all2[2], all2[1]});
        // Six units but five characters, so no message comes; the later row with one more digit
        // after the accent has six characters and brings it.
        row("12345 with an accent on the 5 is five", box1, u"12345\u0301"_s, all1);
        row("marks pile up on one character", box2, u"1\u0301\u0301\u0301\u03012"_s,
            {all2[0], all2[1]});
        row("an accent alone is one, no digit", box1, u"\u03011"_s, {all1[0]});
        row("a keycap is its digit", box2, u"4\uFE0F\u20E31"_s, {all2[3], all2[0]});
        row("emoji joined by ZWJ are one", box1, u"👩\u200D👩\u200D👧\u200D👦1"_s, {all1[0]});
        row("a flag is one", box2, u"🇹🇼🇯🇵🇰🇷🇺🇸5"_s, {all2[4]});
        row("Hangul jamo make syllables", box1, u"\u1112\u1161\u11AB\u1100\u1173\u11AF2"_s,
            {all1[1]});
        // The characters are 1, CR LF, 2, CR LF, 3. Were CR and LF counted apart, there would be
        // seven, the 3 would be lost and a message would come.
        row("CR LF is one", box2, u"1\r\n2\r\n3"_s, {all2[0], all2[1], all2[2]});
        row("right-to-left text", box2, u"\u05D0\u202E4\u0627"_s, {all2[3]});
        row("control characters", box1, u"\t1\n\u00012"_s, {all1[0], all1[1]});

        row("a sixth character", box1, u"123451"_s, all1, true);
        row("a 9 in sixth place", box2, u"123459"_s, all2, true);
        row("100,000 characters", box1, longText, {all1[2], all1[0], all1[3], all1[3], all1[3]},
            true);
        // The 1 is the sixth character, so it gives no word and the prefix stands alone beside the
        // message.
        row("six emoji", box2, u"😀😀😀😀😀1"_s, {}, true);
        row("12345 with an accent, then a sixth", box1, u"12345\u03011"_s, all1, true);
        row("six flags", box2, u"🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼"_s, {}, true);
        row("six full-width digits", box2, u"１２３４５６"_s, all2, true);
    }
    void pasteReadsTheFirstFiveCharacters()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(bool, tooLong);
        Run run;
        tk::Form *test = run.openTest(multi_step::OrderingTest::Name);
        paste(test->textBox(box), text);

        QCOMPARE(test->textBox(box)->text(), text);
        QCOMPARE(test->label(criteriaOf(box))->caption(), sentence(words));
        const QList<MessageRecord> &messages = run.services().messages;
        QCOMPARE(messages.size(), tooLong ? 1 : 0);
        if (tooLong) {
            QCOMPARE(messages[0].text, QStringLiteral("超過五個字"));
            QCOMPARE(messages[0].title, QStringLiteral("錯誤"));
            QCOMPARE(messages[0].style, tk::MessageStyle::Critical);
        }
        QCOMPARE(test->textBox(otherBox(box))->text(), QString());
        QCOMPARE(test->label(criteriaOf(otherBox(box)))->caption(), QString());
    }

    // Keystroke by keystroke: the sentence follows the text, the message comes
    // at every change while the text is over five characters, and emptying the
    // box leaves the prefix, not a blank.
    void everyKeystrokeRewritesTheSentence()
    {
        struct Step
        {
            Qt::Key key;
            QString text;
            QStringList words;
            // Messages since the window opened, not those of this step alone.
            int messages;
        };
        const QStringList all {u"性"_s, u"容貌"_s, u"內涵"_s, u"緣份"_s, u"身材"_s};
        // The sixth character brings the first message and the seventh the second. The Backspace
        // from seven to six brings the third, being a change that still leaves too many; the next
        // one, down to five, brings none. Home and End are steps as well, since moving the cursor
        // must alter neither the text, the sentence nor the count.
        const Step steps[] = {
            {Qt::Key_3, u"3"_s, {all[2]}, 0},
            {Qt::Key_2, u"32"_s, {all[2], all[1]}, 0},
            {Qt::Key_Home, u"32"_s, {all[2], all[1]}, 0},
            {Qt::Key_5, u"532"_s, {all[4], all[2], all[1]}, 0},
            {Qt::Key_End, u"532"_s, {all[4], all[2], all[1]}, 0},
            {Qt::Key_1, u"5321"_s, {all[4], all[2], all[1], all[0]}, 0},
            {Qt::Key_4, u"53214"_s, {all[4], all[2], all[1], all[0], all[3]}, 0},
            {Qt::Key_1, u"532141"_s, {all[4], all[2], all[1], all[0], all[3]}, 1},
            {Qt::Key_2, u"5321412"_s, {all[4], all[2], all[1], all[0], all[3]}, 2},
            {Qt::Key_Backspace, u"532141"_s, {all[4], all[2], all[1], all[0], all[3]}, 3},
            {Qt::Key_Backspace, u"53214"_s, {all[4], all[2], all[1], all[0], all[3]}, 3},
            {Qt::Key_Home, u"53214"_s, {all[4], all[2], all[1], all[0], all[3]}, 3},
            {Qt::Key_Delete, u"3214"_s, {all[2], all[1], all[0], all[3]}, 3},
            {Qt::Key_Delete, u"214"_s, {all[1], all[0], all[3]}, 3},
            {Qt::Key_Delete, u"14"_s, {all[0], all[3]}, 3},
            {Qt::Key_Delete, u"4"_s, {all[3]}, 3},
            {Qt::Key_Delete, u""_s, {}, 3},
        };
        Run run;
        tk::Form *test = run.openTest(multi_step::OrderingTest::Name);
        QWidget *typing = QApplication::focusWidget();
        QCOMPARE(typing, test->textBox(u"Text1"));
        for (const Step &step : steps) {
            QTest::keyClick(typing, step.key);
            // A failure in a loop would not tell which step it belongs to, so QVERIFY2 reports the
            // expected text.
            const QString where = u"after the key giving \""_s + step.text + u'"';
            QVERIFY2(test->textBox(u"Text1")->text() == step.text, qPrintable(where));
            QVERIFY2(test->label(u"Label4")->caption() == sentence(step.words), qPrintable(where));
            QVERIFY2(run.services().messages.size() == step.messages, qPrintable(where));
            QVERIFY2(test->label(u"Label5")->caption().isEmpty(), qPrintable(where));
        }
        QCOMPARE(test->label(u"Label4")->caption(), Prefix);
    }

    // Each box keeps its own words and its own sentence, whichever changed last.
    void theBoxesAreIndependent()
    {
        Run run;
        tk::Form *test = run.openTest(multi_step::OrderingTest::Name);
        tk::Label *criteria1 = test->label(u"Label4");
        tk::Label *criteria2 = test->label(u"Label5");
        // The same digit goes into both boxes, and 2 names a different word in each list, so a
        // mixed-up list or label would show.
        QTest::keyClicks(QApplication::focusWidget(), u"2"_s);
        QCOMPARE(criteria1->caption(), sentence({u"容貌"_s}));
        QCOMPARE(criteria2->caption(), QString());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), u"2"_s);
        QCOMPARE(test->textBox(u"Text2")->text(), u"2"_s);
        QCOMPARE(criteria2->caption(), sentence({u"外表"_s}));
        QCOMPARE(criteria1->caption(), sentence({u"容貌"_s}));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End); // Tab selected the whole text
        // Without the End key this 4 would replace the selected 2, and the sentence would be 緣份
        // alone.
        QTest::keyClicks(QApplication::focusWidget(), u"4"_s);
        QCOMPARE(criteria1->caption(), sentence({u"容貌"_s, u"緣份"_s}));
        QCOMPARE(criteria2->caption(), sentence({u"外表"_s}));

        // One box too long warns for itself only.
        paste(test->textBox(u"Text2"), u"34567"_s);
        QCOMPARE(test->textBox(u"Text2")->text(), u"234567"_s);
        QCOMPARE(run.services().messages.size(), 1);
        // Of 234567 the 2, 3, 4 and 5 give words, the 6 in fifth place gives none and the 7 is
        // past the limit.
        QCOMPARE(criteria2->caption(), sentence({u"外表"_s, u"錢"_s, u"學識"_s, u"內在"_s}));
        QCOMPARE(criteria1->caption(), sentence({u"容貌"_s, u"緣份"_s}));
        QTest::keyClick(test->textBox(u"Text1"), Qt::Key_Backspace);
        QCOMPARE(criteria1->caption(), sentence({u"容貌"_s}));
        QCOMPARE(run.services().messages.size(), 1);
    }

    void reopeningStartsAfresh()
    {
        Run run;
        tk::Form *test = run.openTest(multi_step::OrderingTest::Name);
        // The 0 names no word but is a sixth character, so this visit leaves one message in the
        // Run's list, which outlasts the window.
        QTest::keyClicks(test->textBox(u"Text1"), u"543210"_s);
        QTest::keyClicks(test->textBox(u"Text2"), u"12"_s);
        run.endTest();
        QCOMPARE(run.visibleForm()->name(), tk::toQString(shell::MainMenu::Name));
        Run::flushDeletes();

        test = run.openTest(multi_step::OrderingTest::Name);
        QVERIFY(test);
        QCOMPARE(QApplication::focusWidget(), test->textBox(u"Text1"));
        for (QStringView box : {u"Text1", u"Text2"})
            QCOMPARE(test->textBox(box)->text(), QString());
        for (QStringView criteria : {u"Label4", u"Label5"})
            QCOMPARE(test->label(criteria)->caption(), QString());
        QCOMPARE(
            test->label(u"Label2")->caption(), QStringLiteral("(1) 1.火車 2.花 3.雪 4.水 5.山 "));
        QTest::keyClicks(QApplication::focusWidget(), u"x3"_s);
        QCOMPARE(test->label(u"Label4")->caption(), sentence({u"內涵"_s}));
        QCOMPARE(run.services().messages.size(), 1); // only the sixth character of the first visit
    }

    // Qt's own texts read Traditional Chinese as the program's do, whatever
    // the user's locale: CTest runs this under the C locale.
    void qtsOwnTextsAreChineseUnderAnyLocale()
    {
        // On a Chinese system Qt could pick these texts by itself, and the test would prove
        // nothing.
        if (QLocale::system().language() == QLocale::Chinese)
            QSKIP("meaningful under another locale only, such as CTest gives it");
        Run run;
        QCOMPARE(QLocale().name(), QStringLiteral("zh_TW"));
        tk::Form *test = run.openTest(multi_step::OrderingTest::Name);
        tk::TextBox *box = test->textBox(u"Text1");

        QMenu *menu = openContextMenu(box, QPoint(4, 4));
        QVERIFY(menu);
        const QStringList actions = entryTexts(menu);
        menu->close();
        QCOMPARE(actions,
            (QStringList {QStringLiteral("復原(&U)"), QStringLiteral("重做(&R)"),
                QStringLiteral("剪下(&T)"), QStringLiteral("複製(&C)"), QStringLiteral("貼上(&P)"),
                QStringLiteral("刪除"), QStringLiteral("全部選擇")}));

        // The real message box of a sixth character: the sentence of six
        // comes once 確定 has dismissed it.
        run.services().showsMessages = true;
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("12345"));
        // The two captions serve as yardsticks: four is what must stay while the message is open,
        // five what must replace it afterwards.
        const QString five = test->label(u"Label4")->caption();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("1234"));
        const QString four = test->label(u"Label4")->caption();
        box->insert(QStringLiteral("51")); // pasted: the fifth and a sixth at once
        // insert() has returned with the message still open, so the test itself can look at it and
        // dismiss it.
        auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(message);
        QCOMPARE(message->windowTitle(), QStringLiteral("錯誤"));
        QCOMPARE(message->text(), QStringLiteral("超過五個字"));
        QCOMPARE(message->button(QMessageBox::Ok)->text(), QStringLiteral("確定"));
        QCOMPARE(test->label(u"Label4")->caption(), four); // the sentence waits for the box
        QTest::keyClick(message, Qt::Key_Return);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(test->label(u"Label4")->caption(), five); // of the first five
    }
};

QTEST_MAIN(TestOrderingTest)
#include "tst_form8.moc"
