// SPDX-License-Identifier: MIT
// The controls, driven by mouse, keyboard and assistive technology: which
// of those raise their events, and what they report.

#include "toolkitprobe.h"

#include "toolkit/controls.h"

#include <QAccessibleActionInterface>
#include <QSignalSpy>

using namespace probe;
using namespace testsupport;

// Drives option buttons, labels, command buttons, a list box and a text box with simulated mouse,
// key and accessibility input, and checks which signals come out. The tests start from a form
// given by loadProbe(), look up controls by their design names and count signals with a spy or a
// lambda connected before the input under test. Since spies count from the moment they are made,
// their place in a test decides which signals belong to it. Mouse input goes to the widget that
// receives it, which for the list is its viewport.
class TestToolkitControls : public ProbeTest
{
    Q_OBJECT

private slots:
    // The text in how picks the branch the test takes, and enabled is applied before the input.
    // The value in chosen stands for two results: one click and a checked button when true, no
    // click and an unchecked one when false. Two of the input kinds come again with enabled false,
    // so the same action must then do nothing.
    void optionClickComesOnlyFromTheUser_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("mouse at the far right of its rectangle") << "mouse-edge" << true << true;
        QTest::newRow("space key") << "space" << true << true;
        QTest::newRow("assistive toggle") << "toggle" << true << true;
        QTest::newRow("assistive press") << "press" << true << true;
        QTest::newRow("program sets it") << "program" << true << false;
        QTest::newRow("focus alone") << "focus" << true << false;
        QTest::newRow("disabled, mouse") << "mouse-edge" << false << false;
        QTest::newRow("disabled, assistive toggle") << "toggle" << false << false;
    }
    void optionClickComesOnlyFromTheUser()
    {
        QFETCH(QString, how);
        QFETCH(bool, enabled);
        QFETCH(bool, chosen);
        tk::Form *form = loadProbe();
        tk::OptionButton *option = form->option(u"Option1");
        option->setEnabled(enabled);
        // Made before the input, so a click raised by focus or by a program change would be
        // counted too.
        QSignalSpy clicks(option, &tk::OptionButton::clicked);
        if (how == u"mouse-edge") {
            // Two pixels in from the right edge: a width of 100 gives x = 98, where the last
            // column is 99. The whole rectangle has to react, not just the indicator and the
            // caption.
            click(option, QPoint(option->width() - 2, option->height() / 2));
        } else if (how == u"space") {
            option->setFocus();
            QTest::keyClick(option, Qt::Key_Space);
        } else if (how == u"toggle" || how == u"press") {
            QAccessibleActionInterface *actions = accessible(option)->actionInterface();
            // QVERIFY returns from the test on null, so the next line cannot dereference a missing
            // interface.
            QVERIFY(actions);
            actions->doAction(how == u"toggle" ? QAccessibleActionInterface::toggleAction()
                                               : QAccessibleActionInterface::pressAction());
        } else if (how == u"program") {
            option->setValue(true);
        } else if (how == u"focus") {
            // Focus is put on the control before Option1 in the tab order, so that one Tab reaches
            // the option by keyboard and not through setFocus().
            form->command(u"Command1")->setFocus();
            QTest::keyClick(form->widget(), Qt::Key_Tab);
            // Without this check, a Tab that went elsewhere would also give zero clicks and the
            // row would pass for the wrong reason.
            QCOMPARE(QApplication::focusWidget(), option);
        }
        QCOMPARE(clicks.count(), chosen ? 1 : 0);
        // In the program row chosen is false because no click is expected, yet setValue(true) asks
        // for a checked button, so the two cannot be compared there.
        if (how != u"program")
            QCOMPARE(option->isChecked(), chosen);
    }

    // Option1 and Option2 exclude each other, while Option3 lies outside their frame and keeps its
    // own choice. The clicks on one and outside come first, so both can be seen checked together
    // before two takes the choice from one.
    void optionGroupsFollowTheirContainers()
    {
        tk::Form *form = loadProbe();
        tk::OptionButton *one = form->option(u"Option1");
        tk::OptionButton *two = form->option(u"Option2");
        tk::OptionButton *outside = form->option(u"Option3");
        click(one);
        click(outside);
        QVERIFY(one->isChecked() && outside->isChecked()); // separate containers
        click(two);
        QVERIFY(two->isChecked() && !one->isChecked());

        // Clearing works inside an exclusive group and raises nothing.
        QSignalSpy clicks(two, &tk::OptionButton::clicked);
        // Qt's own radio buttons refuse setChecked(false) on the checked member of an
        // auto-exclusive group, so clearing needs a check of its own. The spy was made after the
        // click on two and sees nothing but this call.
        two->setValue(false);
        QVERIFY(!two->isChecked() && !one->isChecked());
        QCOMPARE(clicks.count(), 0);
        click(one);
        QVERIFY(one->isChecked()); // the group still excludes after clearing
        // The choice now goes from one to two, which shows that exclusion still works in this
        // direction as well.
        click(two);
        QVERIFY(!one->isChecked());
    }

    // Down on the first option has to move focus and choice together, and the newly chosen option
    // has to report it as one click, as if the user had picked it with the mouse.
    void arrowKeysMoveTheChoiceWithinAGroup()
    {
        tk::Form *form = loadProbe();
        tk::OptionButton *one = form->option(u"Option1");
        tk::OptionButton *two = form->option(u"Option2");
        click(one);
        // Watches two alone and is made after the click on one, so the single count can only come
        // from the arrow key.
        QSignalSpy clicks(two, &tk::OptionButton::clicked);
        QTest::keyClick(one, Qt::Key_Down);
        QVERIFY(two->isChecked() && two->hasFocus());
        QCOMPARE(clicks.count(), 1);
    }

    void labelsShowPlainTextFromTheTopLeft()
    {
        tk::Form *form = loadProbe();
        tk::Label *label = form->label(u"Label1");
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(label->wordWrap());
        // The caption looks like HTML on purpose: with Qt's automatic text format it would be
        // shown as bold text, whereas the plain format keeps the tags visible.
        label->setCaption(QStringLiteral("<b>bold?</b>"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // An empty caption has to be accepted and read back as empty, with no fallback to the
        // former text.
        label->setCaption(QString());
        QCOMPARE(label->caption(), QString());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QSignalSpy clicks(label, &tk::Label::clicked);
        // The label raises clicked for the mouse although its focus policy keeps it out of the tab
        // order.
        click(label);
        QCOMPARE(clicks.count(), 1);
    }

    // Once setActivatable(true) is called, the label answers Return, Space and the accessible
    // press action, each with one click. The spy runs through the whole test, so the counts add
    // up: two after the keys, three after the press.
    void activatableLabelsWorkFromKeyboardAndAssistiveTechnology()
    {
        tk::Form *form = loadProbe();
        tk::Label *label = form->label(u"Label1");
        label->setActivatable(true);
        QSignalSpy clicks(label, &tk::Label::clicked);
        label->setFocus();
        QVERIFY(label->hasFocus());
        QTest::keyClick(label, Qt::Key_Return);
        QTest::keyClick(label, Qt::Key_Space);
        QCOMPARE(clicks.count(), 2);
        // Fetched after setActivatable(true), as the role expected here is that of a link.
        QAccessibleInterface *link = accessible(label);
        QCOMPARE(link->role(), QAccessible::Link);
        // Assistive technology reads the label's caption as its name; "opening" is the caption the
        // design gives Label1.
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("opening"));
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.count(), 3);
    }

    void commandButtonsClickByMouseEnterAndSpaceOnlyWhenEnabled()
    {
        tk::Form *form = loadProbe();
        tk::CommandButton *button = form->command(u"Command1");
        // Rewire: this button would leave the window.
        button->disconnect();
        // The spy has to come after disconnect(), which cuts every connection made from the
        // button's signals and would cut the spy's as well.
        QSignalSpy clicks(button, &tk::CommandButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Space);
        click(button);
        // One click each from Return, Space and the mouse.
        QCOMPARE(clicks.count(), 3);
        button->setEnabled(false);
        click(button);
        // The count runs on from before, so staying at three means the disabled button added
        // nothing.
        QCOMPARE(clicks.count(), 3);
    }

    // Follows one list through clicks, an arrow key, a drag and Ctrl input. The steps build on
    // each other: the row left selected by one is the starting point of the next, so reordering
    // them changes the expected values.
    void listBoxAppendsAndReportsTheUsersSelection()
    {
        tk::Form *form = loadProbe();
        tk::ListBox *list = form->list(u"list1");
        QCOMPARE(list->item(0)->text(), QStringLiteral("b")); // appended, not sorted
        QCOMPARE(list->listIndex(), -1);
        // Each Click reports the selection as it is then.
        QList<int> clicks;
        // Stores the index read inside the signal, so a click raised before the selection was
        // updated would record the old row.
        connect(list, &tk::ListBox::clicked, list, [&] { clicks.append(list->listIndex()); });
        // visualItemRect() gives viewport coordinates, which is why the mouse events below go to
        // list->viewport() and not to the list.
        const auto centre = [list](int row) {
            return list->visualItemRect(list->item(row)).center();
        };

        click(list->viewport(), centre(2));
        QCOMPARE(clicks, QList<int> {2});
        click(list->viewport(), centre(2));
        QCOMPARE(clicks, QList<int> {2}); // the same item again changes nothing
        // Up from row 2 selects row 1, so a second entry joins the first one: {2, 1}.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(clicks, (QList<int> {2, 1}));

        // A drag across the items ends on the one it is released over.
        clicks.clear();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(0));
        // A move has no button of its own, hence NoButton, but the left button must be among those
        // held down. Without it the view would take the move for hovering and not for a drag.
        QMouseEvent drag(QEvent::MouseMove, centre(2), list->viewport()->mapToGlobal(centre(2)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drag);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(2));
        QCOMPARE(list->listIndex(), 2);
        QVERIFY(!clicks.isEmpty());
        // Only the last report is fixed. The press on row 0 may add one of its own before the drag
        // reaches row 2.
        QCOMPARE(clicks.last(), 2);

        // Ctrl with a click or Space on the selected item leaves it selected.
        clicks.clear();
        // In Qt's single selection mode Ctrl with a click on the selected item deselects it; here
        // the row has to stay selected and no click may be reported.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(2));
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(clicks, QList<int> {});
        QCOMPARE(list->listIndex(), 2);
    }

    // With nothing selected, the first Down has to land on row 0 and not skip to row 1. The spy
    // exists before setFocus(), so a click raised by taking the focus would make the count two.
    void listBoxFirstArrowKeySelectsTheFirstItem()
    {
        tk::Form *form = loadProbe();
        tk::ListBox *list = form->list(u"list1");
        QSignalSpy clicks(list, &tk::ListBox::clicked);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(clicks.count(), 1);
    }

    void textBoxRaisesChangeAfterEveryChange()
    {
        tk::Form *form = loadProbe();
        tk::TextBox *box = form->textBox(u"Text1");
        QStringList seen;
        // Reads the text while the signal is being delivered, so each entry proves that the box
        // already held its new content.
        connect(box, &tk::TextBox::changed, box, [&] { seen.append(box->text()); });
        QTest::keyClicks(box, QStringLiteral("321"));
        QTest::keyClick(box, Qt::Key_Backspace);
        // Three typed characters and one Backspace make four entries; the last, "32", shows that
        // deleting counts as a change too.
        QCOMPARE(seen,
            (QStringList {QStringLiteral("3"), QStringLiteral("32"), QStringLiteral("321"),
                QStringLiteral("32")}));
        // The accessible name is "Order" while the box holds "32", so the name is not taken from
        // the content.
        QCOMPARE(accessible(box)->text(QAccessible::Name), QStringLiteral("Order"));
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The .moc include below
// must stay, because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestToolkitControls)
#include "tst_toolkit_controls.moc"
