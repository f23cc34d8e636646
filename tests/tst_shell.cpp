// SPDX-License-Identifier: MIT
// Start-up, the menu, switching between windows and the end of the run.

#include "testsupport.h"

#include "shell/menu.h"
#include "shell/testwindow.h"

#include <QClipboard>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolTip>

using namespace testsupport;
using namespace Qt::StringLiterals;
using shell::MainMenu;

namespace {

// What tells the program that the desktop tiles its windows.
constexpr const char *TilingHints[] = {"SWAYSOCK", "I3SOCK", "XDG_CURRENT_DESKTOP"};

// Letters whose windows exist, with their option index on the menu.
QList<int> builtLetters(tk::Program &program)
{
    // The indexes count from zero in testWindows(), so index 0 belongs to Option1 on the menu. A
    // test that clicks an option itself adds one to the index first.
    QList<int> letters;
    const QStringList windows = testsupport::testWindows();
    for (int index = 0; index < windows.size(); ++index) {
        if (program.windowNames().contains(windows[index]))
            letters.append(index);
    }
    return letters;
}

// Asks for Option1 to Option10 by name and gives the numbers of those that are checked. The
// options are used without a null check, so the form passed in must have all ten: pass the menu,
// not a test window.
QStringList checkedOptions(tk::Form *menu)
{
    QStringList checked;
    for (int k = 1; k <= 10; ++k) {
        if (menu->option(tk::numberedName(u"Option", k))->isChecked())
            checked.append(QString::number(k));
    }
    return checked;
}

// What the user sees of each control of a window.
QStringList lookOf(const tk::Form &form)
{
    // Gives one line of text for each control, in the order of the design, so two looks are equal
    // only if every control agrees in enabled state and content. An unchosen option reads "Option1
    // enabled clear" and becomes "Option1 enabled checked" when it is chosen.
    QStringList look;
    for (const tk::ControlDesign &design : form.design().controls) {
        QWidget *control = form.controlNamed(design.name);
        QString state
            = tk::toQString(design.name) + (control->isEnabled() ? u" enabled" : u" disabled");
        // A control of none of these four kinds still gives its name and whether it is enabled.
        if (auto *label = qobject_cast<tk::Label *>(control))
            state += u": " + label->caption();
        else if (auto *option = qobject_cast<tk::OptionButton *>(control))
            state += option->isChecked() ? u" checked" : u" clear";
        else if (auto *list = qobject_cast<tk::ListBox *>(control)) {
            // The rows come before the selected index, so a list whose texts stay the same still
            // changes its look when another row is chosen.
            for (int row = 0; row < list->count(); ++row)
                state += u", " + list->item(row)->text();
            state += u", selected " + QString::number(list->listIndex());
        } else if (auto *box = qobject_cast<tk::TextBox *>(control))
            state += u": " + box->text();
        look.append(state);
    }
    return look;
}

// Answers a test as a user would: its first option that can be chosen, or
// the first item of its list, or a digit in its first text box.
void answer(tk::Form &test)
{
    // The controls are tried in the order of the design, and the first one that can take an answer
    // ends the search. A text box designed before an option therefore wins over it. If nothing can
    // be answered the function returns quietly, and its callers notice that the look has not
    // changed or that no result appears.
    for (const tk::ControlDesign &design : test.design().controls) {
        QWidget *control = test.controlNamed(design.name);
        if (!control->isEnabled())
            continue;
        if (auto *option = qobject_cast<tk::OptionButton *>(control)) {
            click(option);
            return;
        }
        // An empty list is passed over because it has no item 0 to aim at. The click goes to the
        // viewport, since visualItemRect() gives its rectangle in the viewport's coordinates and
        // not in those of the list itself.
        if (auto *list = qobject_cast<tk::ListBox *>(control); list && list->count() > 0) {
            click(list->viewport(), list->visualItemRect(list->item(0)).center());
            return;
        }
        if (auto *box = qobject_cast<tk::TextBox *>(control)) {
            QTest::keyClicks(box, QStringLiteral("1"));
            return;
        }
    }
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. Tests that drive the program start a Run of their own, so open windows and
// recorded addresses do not carry over. The environment and the clipboard belong to the whole
// process, so tests that use them reset them.
class TestShell : public QObject
{
    Q_OBJECT

    static void addBuiltLetters()
    {
        // A Run is started here only to ask the program which windows it has, and it ends before
        // the first row is played. Each row is titled with its window's name and carries the
        // zero-based index that openTest() takes.
        QTest::addColumn<int>("letter");
        Run run;
        for (int letter : builtLetters(run.program()))
            QTest::newRow(qPrintable(testsupport::testWindows().at(letter))) << letter;
    }

private slots:
    // Runs before all other tests and their data. Without it, a developer's own sway or i3 session
    // would fix the menu's size and change the outcome of the tests that expect an ordinary
    // window.
    void initTestCase()
    {
        quietOffscreenWarnings();
        // The menu is an ordinary window unless the desktop tiles.
        for (const char *name : TilingHints)
            qunsetenv(name);
    }

    void startsWithTheMenuAlone()
    {
        Run run;
        tk::Form *menu = run.visibleForm();
        QVERIFY(menu);
        QCOMPARE(menu->name(), tk::toQString(MainMenu::Name));
        QCOMPARE(run.program().loadedCount(), 1);
        for (const QString &name : testsupport::testWindows())
            QCOMPARE(run.program().existingWindow(name), nullptr);
        // The focus rests on Option1 without choosing it. Were the option checked as well, the
        // menu would start with a test already picked.
        QVERIFY(checkedOptions(menu).isEmpty());
        QCOMPARE(QApplication::focusWidget(), menu->option(u"Option1"));
    }

    void menuIsAnOrdinaryWindowWhoseControlsStayPut()
    {
        Run run;
        QWidget *menu = run.widget(MainMenu::Name);
        QCOMPARE(menu->windowTitle(), QStringLiteral("心理測驗"));
        QCOMPARE(menu->geometry(), QRect(159, 116, 426, 377));
        const Qt::WindowFlags flags = menu->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(!(flags & Qt::CustomizeWindowHint)); // minimise, maximise and close as usual
        // Different minimum and maximum sizes mean that the user can resize the window. A fixed
        // window has the two equal, which is how the tests below recognise one.
        QVERIFY(menu->minimumSize() != menu->maximumSize());

        // Only direct children are compared, since their geometry is relative to the menu itself.
        // They are matched by object name, so a child that appears only after the resize is
        // compared with a default QRect.
        QHash<QString, QRect> before;
        for (QWidget *child : menu->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            before.insert(child->objectName(), child->geometry());
        // Both ways of growing are tried, by a plain resize and by maximising. The events must be
        // processed before the second look, or a layout that moves the controls might not have
        // acted yet.
        menu->resize(900, 700);
        menu->showMaximized();
        QCoreApplication::processEvents();
        for (QWidget *child : menu->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QCOMPARE(child->geometry(), before.value(child->objectName()));
    }

    void menuHoldsItsSizeWhereTheDesktopTiles_data()
    {
        // Each row sets a single variable, so each hint is shown to be enough by itself. The row
        // with "X-Generic:i3" has the name inside a list separated by colons, which a comparison
        // of the whole value would miss.
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("sway's socket")
            << QByteArray("SWAYSOCK") << QByteArray("/run/sway.sock") << true;
        QTest::newRow("i3's socket") << QByteArray("I3SOCK") << QByteArray("/run/i3.sock") << true;
        QTest::newRow("sway by name")
            << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("sway") << true;
        QTest::newRow("i3 among others")
            << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("X-Generic:i3") << true;
        QTest::newRow("GNOME") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("GNOME") << false;
        QTest::newRow("KDE") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("KDE") << false;
    }
    void menuHoldsItsSizeWhereTheDesktopTiles()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(bool, fixed);
        // The variable is set before the Run starts, so it is there when the menu is built. The
        // guard removes it even when a failed comparison returns early; a leftover SWAYSOCK would
        // make the later GNOME and KDE rows find a fixed menu. Being declared before the Run, the
        // guard acts after the Run has ended.
        qputenv(variable.constData(), value);
        const auto restore = qScopeGuard([&] { qunsetenv(variable.constData()); });
        Run run;
        QWidget *menu = run.widget(MainMenu::Name);
        QCOMPARE(menu->size(), QSize(426, 377));
        QCOMPARE(menu->minimumSize() == menu->maximumSize(), fixed);
        if (fixed)
            QCOMPARE(menu->maximumSize(), QSize(426, 377));
        // Its buttons stay those of an ordinary window.
        QCOMPARE(menu->windowFlags() & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(!(menu->windowFlags() & Qt::CustomizeWindowHint));
    }

    void switchingKeepsExactlyOneWindowInTheDesignedOrder_data() { addBuiltLetters(); }
    void switchingKeepsExactlyOneWindowInTheDesignedOrder()
    {
        QFETCH(int, letter);
        const QString test = testsupport::testWindows().at(letter);
        const QString menu = tk::toQString(MainMenu::Name);
        // The trace and the flag are declared before the Run because the handlers below hold
        // references to them. Locals are destroyed in reverse order, so both still exist if the
        // program reports an unload while it is being taken down.
        QStringList trace;
        bool nextHiddenWhileCurrentLoaded = true;
        Run run;
        tk::Program &program = run.program();
        // The handler gathers its finding in a flag that starts true and is narrowed with &=. One
        // wrong load in either direction leaves it false, and the check near the end of the test
        // covers both switches.
        connect(&program, &tk::Program::windowLoaded, &program, [&](const QString &name) {
            trace.append(u"load " + name);
            // Loaded, still hidden, while the window it replaces is still there.
            nextHiddenWhileCurrentLoaded
                &= !program.window(name)->isVisible() && program.loadedCount() == 2;
        });
        connect(&program, &tk::Program::windowUnloaded, &program,
            [&](const QString &name) { trace.append(u"unload " + name); });
        connect(&program, &tk::Program::windowShown, &program,
            [&](const QString &name) { trace.append(u"show " + name); });
        QSignalSpy ended(&program, &tk::Program::ended);

        tk::Form *opened = run.openTest(letter);
        QVERIFY(opened);
        // For Form8 the trace must read load Form8, unload the menu, show Form8. The old window
        // goes before the new one is shown, so two windows are not seen together, and the new one
        // is loaded before the old one goes, so the program is not left without a window.
        QCOMPARE(trace, (QStringList {u"load " + test, u"unload " + menu, u"show " + test}));
        QCOMPARE(run.visibleForm(), opened);
        QCOMPARE(run.form(menu), nullptr);
        // End test takes the focus first, except in test G, whose first box does.
        const QStringView first = test == u"Form8" ? u"Text1" : u"Command1";
        QCOMPARE(QApplication::focusWidget(), opened->controlNamed(first));

        // Emptied so that the way back is compared by itself, without the three entries of the way
        // there.
        trace.clear();
        run.endTest();
        QCOMPARE(trace, (QStringList {u"load " + menu, u"unload " + test, u"show " + menu}));
        tk::Form *back = run.visibleForm();
        QVERIFY(back && back->name() == menu);
        // The option that opened the test must not still be checked when the menu returns, and the
        // menu stands at its designed place again.
        QVERIFY(checkedOptions(back).isEmpty());
        QCOMPARE(back->widget()->geometry(), QRect(159, 116, 426, 377));
        QVERIFY(nextHiddenWhileCurrentLoaded);
        QCOMPARE(ended.count(), 0);
        // An unloaded window is deleted later, through the event loop. Once those deletions have
        // run, asking the program for the test's window must give one that is not loaded.
        Run::flushDeletes();
        QCOMPARE(program.window(test)->isLoaded(), false);
    }

    void testWindowsShareTheFixedFrame()
    {
        Run run;
        for (int letter : builtLetters(run.program())) {
            tk::Form *test = run.openTest(letter);
            QVERIFY(test);
            QWidget *window = test->widget();
            const Qt::WindowFlags flags = window->windowFlags();
            QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
            QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            // Equal minimum and maximum sizes leave the user nothing to resize, whatever the
            // window flags are taken to mean by the window manager.
            QCOMPARE(window->minimumSize(), window->maximumSize());
            QVERIFY(!window->windowIcon().isNull());
            // Equal cache keys show that the window uses the application's own icon data, not
            // another icon that merely looks the same.
            QCOMPARE(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
            QCOMPARE(test->command(u"Command1")->caption(), QStringLiteral("結束測驗"));
            // Brings the menu back, from which the next test in the loop is opened.
            run.endTest();
        }
    }

    // A window manager may maximise, fullscreen or minimise any window; a
    // test window goes back at once to its normal state where it stood,
    // while the menu keeps what it was given.
    void onlyTestWindowsRefuseOtherStates_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Qt::WindowState>("state");
        QTest::addColumn<bool>("held");
        const QString menu = tk::toQString(MainMenu::Name);
        const struct
        {
            const char *name;
            Qt::WindowState state;
        } states[] = {{"maximised", Qt::WindowMaximized}, {"full screen", Qt::WindowFullScreen},
            {"minimised", Qt::WindowMinimized}};
        // Three states, each with three test windows and the menu, give twelve rows, such as
        // "Form8 full screen". The test windows are expected to refuse the state and the menu to
        // keep it.
        for (const auto &[name, state] : states) {
            for (const QString &test : {u"form2"_s, u"Form8"_s, u"Form11"_s}) {
                QTest::addRow("%s %s", qPrintable(test), name) << test << state << true;
            }
            QTest::addRow("menu %s", name) << menu << state << false;
        }
    }
    void onlyTestWindowsRefuseOtherStates()
    {
        QFETCH(QString, window);
        QFETCH(Qt::WindowState, state);
        QFETCH(bool, held);
        Run run;
        // The menu is already open when a Run starts, so only a test window has to be opened
        // first.
        if (window != QStringView(MainMenu::Name))
            QVERIFY(run.openTest(window));
        QWidget *widget = run.widget(window);
        QVERIFY(widget);
        const QRect placed = widget->geometry();

        // As the window system reports a change that it made itself.
        widget->windowHandle()->setWindowStates(state);
        QTRY_COMPARE(widget->windowHandle()->windowStates(), Qt::WindowStates(state));
        // What the window does about it is queued behind the report.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The menu's rows end here, once the state has been seen to last beyond the queued events.
        if (!held) {
            QCOMPARE(widget->windowState(), Qt::WindowStates(state));
            return;
        }
        // The native window and the widget each keep a state of their own, and both must be back
        // to normal. The geometry is waited for separately because the platform may report it
        // after the state.
        QTRY_COMPARE(widget->windowHandle()->windowStates(), Qt::WindowNoState);
        QCOMPARE(widget->windowState(), Qt::WindowNoState);
        QTRY_COMPARE(widget->geometry(), placed);
        QVERIFY(widget->isVisible());
    }

    void reopeningATestStartsAfresh_data() { addBuiltLetters(); }
    void reopeningATestStartsAfresh()
    {
        QFETCH(int, letter);
        Run run;
        tk::Form *first = run.openTest(letter);
        QVERIFY(first);
        // A QPointer turns null when its object is destroyed, which is how the test learns that
        // the first window is really gone and not just hidden.
        QPointer<tk::Form> firstPointer = first;
        const QStringList opening = lookOf(*first);
        answer(*first);
        // Makes sure that the answer left a mark. If it had changed nothing, the comparison at the
        // end would pass even for a window that kept its old state.
        QVERIFY(lookOf(*first) != opening);
        run.endTest();
        Run::flushDeletes();
        QVERIFY(!firstPointer);

        tk::Form *second = run.openTest(letter);
        QVERIFY(second);
        QCOMPARE(lookOf(*second), opening);
    }

    // What a test says of the user can be selected with the mouse and
    // copied, while the keyboard focus stays where it was.
    void resultsCanBeSelectedAndCopied_data() { addBuiltLetters(); }
    void resultsCanBeSelectedAndCopied()
    {
        QFETCH(int, letter);
        Run run;
        tk::Form *test = run.openTest(letter);
        QVERIFY(test);
        run.waitUntilActive();
        answer(*test);
        // Noted after the answer, because the answering click may itself move the focus. From here
        // on, selecting and copying must leave it alone.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QList<tk::Label *> results;
        for (const tk::ControlDesign &design : test->design().controls) {
            // Result labels are recognised by their kind and their text colour, not by name, so a
            // new result label in that colour is tested too.
            if (design.kind == tk::ControlKind::Label && design.foreColour == shell::AnswerColour)
                results.append(test->label(design.name));
        }
        // With no labels found, the loops below would pass without checking anything, and last()
        // would have no element to give.
        QVERIFY(!results.isEmpty());
        // Where the first answer shows no result yet, one stands in.
        for (tk::Label *result : std::as_const(results)) {
            if (result->caption().isEmpty())
                result->setCaption(QStringLiteral("測驗的結果"));
        }
        for (tk::Label *result : std::as_const(results)) {
            QCOMPARE(result->focusPolicy(), Qt::NoFocus);
            // Dragged across from its first character to past its last.
            QTest::mousePress(result, Qt::LeftButton, {}, QPoint(0, 2));
            const QPoint end(result->width() - 1, result->height() - 1);
            // Built by hand so that it carries the left button as held down. In a move event the
            // button that caused it is NoButton, while the set of pressed buttons contains the
            // left one; without that set it would not be a drag.
            QMouseEvent drag(QEvent::MouseMove, end, result->mapToGlobal(end), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(result, &drag);
            QTest::mouseRelease(result, Qt::LeftButton, {}, end);
            QCOMPARE(result->selectedText(), result->caption());
            QCOMPARE(QApplication::focusWidget(), focus);
            // Cleared for each label, so a text left by the one before cannot pass for a fresh
            // copy. The keys then go to the window and not to the label, which takes no focus.
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(test->widget(), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), result->caption());
            // One selection in the window at a time.
            for (const tk::Label *other : std::as_const(results)) {
                if (other != result)
                    QVERIFY(!other->hasSelectedText());
            }
        }

        // The context menu copies too, in Qt's Chinese.
        tk::Label *result = results.last();
        // The last label is used because the loop ended with its text selected. The entries' texts
        // are read while the menu is open but compared only after it is closed, so a mismatch in
        // them does not leave it on the screen.
        QMenu *menu = openContextMenu(result, QPoint(2, 2));
        QVERIFY(menu);
        const QStringList actions = entryTexts(menu);
        // Its selection is still there from the drag above.
        QGuiApplication::clipboard()->clear();
        menu->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), result->caption());
        menu->close();
        QCOMPARE(actions, (QStringList {QStringLiteral("複製(&C)"), QStringLiteral("全部選擇")}));
        QCOMPARE(QApplication::focusWidget(), focus);
    }

    void lettersWithoutAWindowLeaveTheMenuAsItIs()
    {
        Run run;
        const QStringList windows = testsupport::testWindows();
        for (int letter = 0; letter < windows.size(); ++letter) {
            // Letters that have a window are skipped, since a click would open it. If every letter
            // has one, there is nothing to click here.
            if (run.program().windowNames().contains(windows[letter]))
                continue;
            tk::Form *menu = run.form(MainMenu::Name);
            click(menu->option(tk::numberedName(u"Option", letter + 1)));
            QCOMPARE(run.visibleForm(), menu);
            QCOMPARE(run.program().loadedCount(), 1);
        }
    }

    void labelsBesideTheOptionsChooseNothing()
    {
        Run run;
        tk::Form *menu = run.form(MainMenu::Name);
        // Stops at Label13 because Label14 and Label15 are the contact labels, which do react to a
        // click by opening an address.
        for (int number = 1; number <= 13; ++number)
            click(menu->label(tk::numberedName(u"Label", number)));
        QCOMPARE(run.visibleForm(), menu);
        QVERIFY(checkedOptions(menu).isEmpty());
        QCOMPARE(run.program().loadedCount(), 1);
        QVERIFY(run.services().addresses.isEmpty());
    }

    void keyboardAloneReachesEveryControlAndOpensATest()
    {
        Run run;
        tk::Form *menu = run.form(MainMenu::Name);
        // The list starts with the control that has the focus at the start. Ten options, one
        // button and two contact labels make thirteen stops, so the thirteenth Tab must return to
        // Option1, and the list holds fourteen names.
        QStringList order {QApplication::focusWidget()->objectName()};
        for (int step = 0; step < 13; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        const QStringList expected = QStringLiteral(
            "Option1 Option2 Option3 Option4 Option5 Option6 Option7 Option8 Option9 Option10 "
            "Command1 Label14 Label15 Option1")
                                         .split(u' ');
        QCOMPARE(order, expected);
        QVERIFY(checkedOptions(menu).isEmpty()); // focus alone chose nothing

        const QList<int> letters = builtLetters(run.program());
        const int letter = letters.first();
        // The round above ended on Option1, so as many Tabs as the index lead to the right option:
        // index 2 takes two Tabs and reaches Option3. Space then chooses it.
        for (int step = 0; step < letter; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // The new window must be active before the next key, since Return goes to whatever has the
        // focus, here the End test button.
        run.waitUntilActive();
        tk::Form *test = run.visibleForm();
        QVERIFY(test && test->name() == testsupport::testWindows().at(letter));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        run.waitUntilActive();
        QCOMPARE(run.visibleForm()->name(), tk::toQString(MainMenu::Name));
    }

    void closeButtonEndsTheRunAtOnce()
    {
        Run run;
        QSignalSpy ended(&run.program(), &tk::Program::ended);
        click(run.form(MainMenu::Name)->command(u"Command1"));
        // Exactly one signal is expected, so a close that reported the end once for the button and
        // again for the window would fail.
        QCOMPARE(ended.count(), 1);
        QCOMPARE(run.program().loadedCount(), 0);
        QCOMPARE(run.program().visibleCount(), 0);
    }

    void titleBarCloseOfAnyWindowEndsTheRun_data()
    {
        QTest::addColumn<bool>("inATest");
        QTest::newRow("menu") << false;
        QTest::newRow("test window") << true;
    }
    void titleBarCloseOfAnyWindowEndsTheRun()
    {
        QFETCH(bool, inATest);
        Run run;
        QSignalSpy ended(&run.program(), &tk::Program::ended);
        if (inATest)
            QVERIFY(run.openTest(builtLetters(run.program()).first()));
        run.visibleForm()->widget()->close();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(run.program().loadedCount(), 0); // the menu does not come back
        QCOMPARE(run.program().visibleCount(), 0);
    }

    void contactLabelsOpenExactlyWhatTheyShow_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("byKeyboard");
        // The prefix is what has to be put before the label's caption to get the address that is
        // opened. The home page's caption is already a whole address, while the e-mail caption
        // lacks its scheme.
        QTest::newRow("home page") << "Label14"
                                   << "" << false;
        QTest::newRow("e-mail") << "Label15"
                                << "mailto:" << false;
        QTest::newRow("home page, keyboard") << "Label14"
                                             << "" << true;
        QTest::newRow("e-mail, keyboard") << "Label15"
                                          << "mailto:" << true;
    }
    void contactLabelsOpenExactlyWhatTheyShow()
    {
        QFETCH(QString, label);
        QFETCH(QString, prefix);
        QFETCH(bool, byKeyboard);
        Run run;
        tk::Form *menu = run.form(MainMenu::Name);
        tk::Label *contact = menu->label(label);
        QCOMPARE(contact->cursor().shape(), Qt::PointingHandCursor);
        if (byKeyboard) {
            contact->setFocus();
            QTest::keyClick(contact, Qt::Key_Return);
        } else {
            click(contact);
        }
        QCOMPARE(run.services().addresses.size(), 1);
        const QUrl opened = run.services().addresses.first();
        // The address is compared in its encoded form with the text on the label, so what the user
        // reads is what gets opened, character for character. The comparison with the expected
        // address below also catches a caption and a target that are wrong in the same way.
        QCOMPARE(opened.toString(QUrl::FullyEncoded), prefix + contact->caption());
        QVERIFY(opened.isValid());
        QCOMPARE(opened,
            label == u"Label14" ? testsupport::homePageAddress() : testsupport::emailAddress());
        QCOMPARE(run.visibleForm(), menu); // the menu stays, unchanged
        QVERIFY(checkedOptions(menu).isEmpty());
    }

    void aContactThatCannotBeOpenedLeavesTheMenuUsable()
    {
        Run run;
        // Set before the click, so the attempt is still recorded but reported as failed. The
        // program must then explain itself in a tool tip.
        run.services().openSucceeds = false;
        tk::Form *menu = run.form(MainMenu::Name);
        click(menu->label(u"Label14"));
        QCOMPARE(run.services().addresses.size(), 1);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("找不到可以開啟這個網址的程式。"));
        QCOMPARE(run.visibleForm(), menu);
        click(menu->label(u"Label15"));
        // The tip of the first click may still be showing, so it would not be enough to wait for a
        // visible one. The wait is for the text to become that of the second label.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("找不到可以寄送電子郵件的程式。"));
        QVERIFY(run.openTest(builtLetters(run.program()).first())); // still usable
    }

    void contactsAreWellFormed()
    {
        // Needs no Run: it checks the two addresses with which the contact test compares what was
        // opened.
        QVERIFY(testsupport::homePageAddress().isValid());
        const QString scheme = testsupport::homePageAddress().scheme();
        QVERIFY2(scheme == u"http" || scheme == u"https", qPrintable(scheme));
        QCOMPARE(testsupport::emailAddress().scheme(), QStringLiteral("mailto"));
        QVERIFY(testsupport::emailAddress().isValid());
    }
};

// Makes the QApplication that the widgets need before the tests run. The moc output is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
