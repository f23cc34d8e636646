// SPDX-License-Identifier: MIT
// What the real windows tell a screen reader, read in-process: the
// interfaces assistive technology gets and the events it is sent.

#include "testsupport.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

using namespace testsupport;

namespace {

// One event a screen reader would get.
struct Heard
{
    QAccessible::Event type;
    QAccessible::Role role;
    QString text; // the announcement, or the name of what the event is about
    // The index of the child an event is about, such as the row of a list, or -1 when it is about
    // the object itself.
    int child;
};

// Global because Qt takes the update handler as a plain function pointer, which cannot carry a
// test object along.
QList<Heard> heard;

// Copies what the checks need while the event is being sent: the interface and its name are read
// now, so a later change of the name does not alter the record.
void hear(QAccessibleEvent *event)
{
    QAccessibleInterface *about = event->accessibleInterface();
    Heard one {event->type(), about ? about->role() : QAccessible::NoRole,
        about ? about->text(QAccessible::Name) : QString(), event->child()};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // An announcement carries its words in the event itself, not in the name of the object it is
    // sent from.
    if (event->type() == QAccessible::Announcement)
        one.text = static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#endif
    heard.append(one);
}

// What was announced: shown notifications, or announcements.
QStringList announced()
{
    QStringList said;
    for (const Heard &one : std::as_const(heard)) {
        const bool shown
            = one.type == QAccessible::ObjectShow && one.role == QAccessible::Notification;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (one.type == QAccessible::Announcement || shown)
#else
        if (shown)
#endif
            said.append(one.text);
    }
    return said;
}

// Waits until the announcements so far are the wanted ones; the window's
// quiet time must pass first.
bool announcedBecomes(const QStringList &wanted)
{
    // Compares the whole list, so one announcement too many fails just as a missing one does.
    // After the ceiling it gives false instead of failing the test.
    return testsupport::waitUntil([&wanted] { return announced() == wanted; });
}

QString captions(tk::Form *form, const QStringList &labels)
{
    QStringList texts;
    for (const QString &name : labels) {
        const QString text = form->label(name)->caption();
        // Blank captions are left out, so that "A", "" and "B" join to "A B" with a single space
        // between.
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts.join(u' ');
}

QList<QAccessibleInterface *> childrenOf(QAccessibleInterface *parent)
{
    QList<QAccessibleInterface *> all;
    for (int index = 0; index < parent->childCount(); ++index)
        all.append(parent->child(index));
    return all;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Run> m_run;

private slots:
    void initTestCase() { quietOffscreenWarnings(); }
    void init()
    {
        QAccessible::installUpdateHandler(&hear);
        // As when a screen reader listens; the offscreen platform has no bridge of its own.
        QPlatformAccessibility *platform
            = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
        // Made after the handler and the active state are in place, so the windows are built as if
        // a screen reader were already listening.
        m_run = std::make_unique<Run>();
        // What starting the menu has sent is dropped here, so each test begins with nothing heard.
        heard.clear();
    }
    void cleanup()
    {
        // The program goes down while the handler is still installed, so its last events are still
        // recorded; init() clears them before the next test.
        m_run.reset();
        Run::flushDeletes();
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    void everyWindowOpensAsADialogThatSaysWhatItIsAbout_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("introduction"); // labels, in reading order
        const QStringList first {QStringLiteral("Label1")};
        const QStringList firstTwo {QStringLiteral("Label1"), QStringLiteral("Label2")};
        QTest::newRow("menu") << QStringLiteral("form1") << first;
        // The names are compared exactly further down, so each row keeps the spelling of the
        // window itself: form2, but Form3.
        for (const char *name : {"form2", "Form3", "Form4", "Form5", "Form6", "Form8", "Form10"})
            QTest::newRow(name) << QString::fromLatin1(name) << first;
        // A question under the introduction, or the first step's question.
        for (const char *name : {"Form7", "Form9", "Form11"})
            QTest::newRow(name) << QString::fromLatin1(name) << firstTwo;
    }
    void everyWindowOpensAsADialogThatSaysWhatItIsAbout()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, introduction);
        tk::Form *form = window == u"form1" ? m_run->visibleForm() : m_run->openTest(window);
        QVERIFY(form);
        QCOMPARE(form->name(), window);
        QAccessibleInterface *exposed = accessible(form->widget());
        QCOMPARE(exposed->role(), QAccessible::Dialog);
        const QString description = exposed->text(QAccessible::Description);
        QVERIFY(!description.isEmpty());
        // With two introduction labels the description is both captions in that order, joined by a
        // space.
        QCOMPARE(description, captions(form, introduction));
    }

    void menuLettersAreDescribedByTheirTests()
    {
        tk::Form *menu = m_run->visibleForm();
        QSet<QString> descriptions;
        for (int letter = 1; letter <= 10; ++letter) {
            const QString description
                = accessible(menu->option(tk::numberedName(u"Option", letter)))
                      ->text(QAccessible::Description);
            // Label1 is the menu's own introduction, so the labels of the tests are one ahead:
            // Option1 goes with Label2, Option10 with Label11.
            QCOMPARE(description, menu->label(tk::numberedName(u"Label", letter + 1))->caption());
            descriptions.insert(description);
        }
        // A repeated text would shrink the set, so ten entries prove that no two letters share a
        // description.
        QCOMPARE(descriptions.size(), 10);
    }

    // A click on control shows new texts in the labels; exactly those are
    // announced, and only once the click is over.
    void eachResultIsAnnouncedOnceTheActionIsOver_data()
    {
        QTest::addColumn<QString>("window");
        // One name, or several separated by commas and clicked in turn.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("withAnswers"); // the options' new captions too
        const auto labels = [](std::initializer_list<const char *> names) {
            QStringList list;
            for (const char *name : names)
                list.append(QString::fromLatin1(name));
            return list;
        };
        QTest::newRow("B, both answered")
            << QStringLiteral("Form3") << QStringLiteral("Option1,Option4") << labels({"Label2"})
            << false;
        QTest::newRow("C") << QStringLiteral("Form4") << QStringLiteral("Option3")
                           << labels({"Label2"}) << false;
        QTest::newRow("D") << QStringLiteral("Form5") << QStringLiteral("Option4")
                           << labels({"Label2"}) << false;
        QTest::newRow("E") << QStringLiteral("Form6") << QStringLiteral("Option1")
                           << labels({"Label2"}) << false;
        QTest::newRow("F") << QStringLiteral("Form7") << QStringLiteral("Option5")
                           << labels({"Label3"}) << false;
        QTest::newRow("H, an answer: heading and analysis")
            << QStringLiteral("Form9") << QStringLiteral("Option2") << labels({"Label3", "Label4"})
            << false;
        QTest::newRow("H, the roses: question, heading and analysis at once")
            << QStringLiteral("Form9") << QStringLiteral("Command2")
            << labels({"Label2", "Label3", "Label4"}) << false;
        QTest::newRow("I, the next question with its answers")
            << QStringLiteral("Form10") << QStringLiteral("Option2") << labels({"Label1"}) << true;
        QTest::newRow("J, an answer")
            << QStringLiteral("Form11") << QStringLiteral("Option4") << labels({"Label3"}) << false;
        QTest::newRow("J, the next step: question and topic line")
            << QStringLiteral("Form11") << QStringLiteral("Command2")
            << labels({"Label1", "Label2"}) << false;
    }
    void eachResultIsAnnouncedOnceTheActionIsOver()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QStringList, labels);
        QFETCH(bool, withAnswers);
        tk::Form *form = m_run->openTest(window);
        QVERIFY(form);
        const QStringList clicks = control.split(u',');
        for (const QString &name : clicks) {
            // Cleared before each click, so after "Option1,Option4" only what the second click
            // brings is left to be compared.
            heard.clear();
            click(form->controlNamed(name));
            QVERIFY2(announced().isEmpty(), "announced before the click was over");
        }
        // Read after the clicks, since the labels now hold the new texts. Several labels make one
        // announcement: for an answer in H, the captions of Label3 and Label4 joined by a space.
        QString wanted = captions(form, labels);
        QVERIFY(!wanted.isEmpty());
        // With question Q and new answers X and Y, the wanted text becomes "Q X Y".
        if (withAnswers)
            wanted += u' ' + form->option(u"Option1")->caption() + u' '
                + form->option(u"Option2")->caption();
        // The result is not used: if the wait runs out, QCOMPARE fails next and prints the
        // difference.
        announcedBecomes({wanted});
        QCOMPARE(announced(), QStringList {wanted});
    }

    // Typing is a quick series of results: only its last is announced, once
    // the keys have stopped; a pause as long as the window's quiet time
    // lets each one through.
    void testGAnnouncesTheLastCriteriaSentenceOfQuickTyping_data()
    {
        QTest::addColumn<bool>("pause"); // after each digit, longer than the quiet time
        QTest::newRow("typed quickly: the last sentence alone") << false;
        QTest::newRow("a pause after each digit: each sentence") << true;
    }
    void testGAnnouncesTheLastCriteriaSentenceOfQuickTyping()
    {
        QFETCH(bool, pause);
        tk::Form *form = m_run->openTest(u"Form8");
        tk::TextBox *box = form->textBox(u"Text2");
        box->setFocus();
        QStringList sentences;
        for (QChar digit : QStringLiteral("41")) {
            // With pauses, the first sentence has already been announced when the second digit
            // comes, so the count is compared with what it was before the key: 0 for the 4, 1 for
            // the 1.
            const qsizetype before = announced().size();
            QTest::keyClick(box, digit.toLatin1());
            QVERIFY2(announced().size() == before, "announced before the keystroke was over");
            sentences.append(form->label(u"Label5")->caption());
            // Unpaused, the keys come in one burst, nothing run between them,
            // however slowly this machine runs: the window is not quiet yet.
            if (pause) {
                // The extra 100 ms take the wait past the quiet time, so the next digit starts a
                // new series.
                testsupport::letTimePass(tk::Form::NewsQuiet + std::chrono::milliseconds(100));
                // The heard events are not cleared between digits, so after the second one both
                // sentences must be there in order.
                announcedBecomes(sentences);
                QCOMPARE(announced(), sentences);
            }
        }
        QCOMPARE(sentences.last(), QStringLiteral("你選擇異性的標準為:學識 性 "));
        if (!pause) {
            // Exactly one entry may be there: a sentence for the 4 as well would make the list
            // unequal.
            announcedBecomes({sentences.last()});
            QCOMPARE(announced(), QStringList {sentences.last()});
        }
        // What the digits stand for labels the box they are typed into.
        QAccessibleInterface *list = accessible(form->label(u"Label3"));
        // Each relation is a pair of the related interface and the kind of relation, so
        // first.first is the interface of the box.
        const auto labelled = list->relations(QAccessible::Labelled);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.first().first->object(), box);
    }

    void nothingIsAnnouncedOnceTheWindowIsUnloaded()
    {
        tk::Form *form = m_run->openTest(u"Form8");
        tk::TextBox *box = form->textBox(u"Text1");
        box->setFocus();
        QTest::keyClick(box, '3');
        // Makes sure there is news to announce; without it the silence below would prove nothing.
        QVERIFY(!form->label(u"Label4")->caption().isEmpty());
        m_run->endTest();
        // Three quiet times are long enough for an announcement still pending at unloading to come
        // out, if unloading had not stopped it.
        testsupport::letTimePass(3 * tk::Form::NewsQuiet);
        QCOMPARE(announced(), QStringList());
    }

    void testAAnnouncesTheItemTheFirstArrowKeySelectsAndItsAnalysis()
    {
        tk::Form *form = m_run->openTest(u"form2");
        tk::ListBox *items = form->list(u"list1");
        items->setFocus();
        // Lets the events of taking the focus arrive before heard is cleared, so that they are not
        // mistaken for those of the key.
        QCoreApplication::processEvents();
        // With no current row currentRow() is -1, and the mark becomes 0. The first Down must
        // select the marked item itself: from row 0 with nothing selected it ends at 0, not 1.
        const int mark = std::max(items->currentRow(), 0);
        heard.clear();
        QTest::keyClick(items, Qt::Key_Down);
        QCOMPARE(items->listIndex(), mark);
        const auto onItem = [&](const Heard &one) {
            return one.type == QAccessible::Focus && one.child == mark;
        };
        QVERIFY(std::any_of(heard.begin(), heard.end(), onItem));
        QVERIFY2(announced().isEmpty(), "announced before the key was over");
        const QStringList wanted {form->label(u"Label2")->caption()};
        announcedBecomes(wanted);
        QCOMPARE(announced(), wanted);
    }

    void testIOptionsAreAGroupNamedByTheQuestion()
    {
        tk::Form *form = m_run->openTest(u"Form10");
        QAccessibleInterface *window = accessible(form->widget());
        QAccessibleInterface *first = accessible(form->option(u"Option1"));
        QAccessibleInterface *group = first->parent();
        QVERIFY(group);
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), form->label(u"Label1")->caption());
        QCOMPARE(group->parent(), window);
        // The window holds the group in place of the options, once.
        const QList<QAccessibleInterface *> held = childrenOf(window);
        QCOMPARE(held.count(group), 1);
        QVERIFY(!held.contains(first));
        QCOMPARE(window->indexOfChild(group), held.indexOf(group));
        QCOMPARE(childrenOf(group),
            (QList<QAccessibleInterface *> {first, accessible(form->option(u"Option2"))}));
        QCOMPARE(group->indexOfChild(first), 0);

        heard.clear();
        click(form->option(u"Option1"));
        // Option1 has brought up the next question, and the name follows the label without the
        // group being fetched again.
        QCOMPARE(group->text(QAccessible::Name), form->label(u"Label1")->caption());
        // The name was read in hear() at the moment of the event, so an event sent before the
        // label had its new caption would carry the old question and not match.
        const auto renamed = [&](const Heard &one) {
            return one.type == QAccessible::NameChanged && one.role == QAccessible::Grouping
                && one.text == form->label(u"Label1")->caption();
        };
        QVERIFY(std::any_of(heard.begin(), heard.end(), renamed));
    }

    void blankOptionsOutOfUseDoNotShow()
    {
        tk::Form *form = m_run->openTest(u"Form9");
        tk::OptionButton *option = form->option(u"Option1");
        QVERIFY(!accessible(option)->state().invisible);
        click(form->command(u"Command2")); // the roses: no choice, blank options
        // Both conditions together take an option out of sight; the case with Form10 below has
        // only the second.
        QVERIFY(option->caption().isEmpty() && !option->isEnabled());
        QVERIFY(accessible(option)->state().invisible);
        click(form->command(u"Command2"));
        QVERIFY(!accessible(option)->state().invisible);
        // Out of use with a caption, an option still shows, as on screen.
        m_run->endTest();
        tk::Form *flow = m_run->openTest(u"Form10");
        flow->option(u"Option1")->setEnabled(false);
        QVERIFY(!accessible(flow->option(u"Option1"))->state().invisible);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
