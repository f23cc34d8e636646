// The window layer on its own, with a small window made for the purpose.

#include "testsupport.h"

#include "toolkit/fonts.h"
#include "toolkit/palette.h"

#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>

#include <vector>

using namespace testsupport;
using namespace Qt::StringLiterals;
using tk::ControlKind;

namespace {

// clang-format off
constexpr tk::ControlDesign ProbeControls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .caption = u"opening", .left = 150, .top = 150, .width = 1500, .height = 390, .foreColour = 0x000040C0u, .font = {9.75}, .tabIndex = 0},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = u"Leave", .left = 150, .top = 600, .width = 975, .height = 375, .tabIndex = 1},
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"Group", .left = 1800, .top = 150, .width = 2400, .height = 1200, .foreColour = tk::SystemHighlight, .font = {9.75}, .tabIndex = 2},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .caption = u"one", .container = u"Frame1", .left = 150, .top = 300, .width = 1200, .height = 255, .tabIndex = 3},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .caption = u"two", .container = u"Frame1", .left = 150, .top = 600, .width = 1200, .height = 255, .tabIndex = 4},
    {.kind = ControlKind::OptionButton, .name = u"Option3", .caption = u"three", .left = 150, .top = 1200, .width = 1500, .height = 255, .tabIndex = 5},
    {.kind = ControlKind::ListBox, .name = u"list1", .caption = u"Things", .left = 4500, .top = 150, .width = 1500, .height = 1200, .tabIndex = 6},
    {.kind = ControlKind::TextBox, .name = u"Text1", .caption = u"Order", .left = 4500, .top = 1500, .width = 975, .height = 285, .tabIndex = 7},
};

// The frame comes before the options inside it, and option positions count from their container.
// Every control starts at or beyond 150 twips from the top and left, which leaves a bare strip of
// window that a test reads a pixel from.
constexpr tk::WindowDesign ProbeDesign{
    u"Probe", u"Probe window", 300, 300, 6300, 2400, tk::BorderStyle::FixedDialog, ProbeControls,
};

// No controls at all: this window is only a second one to load, so that unloading the probe does
// not end the run.
constexpr tk::WindowDesign OtherDesign{
    u"Other", u"Other window", 600, 600, 3000, 1500, tk::BorderStyle::Sizable, {},
};
// clang-format on

// What a dark desktop hands out: light text on a dark grey.
QPalette darkPalette()
{
    // The constructor takes a button colour and a window colour and works out the rest. A window
    // value of 0x32 (50) counts as dark, so the text colours come out light.
    QPalette dark(QColor(0xF0, 0xF0, 0xF0), QColor(0x32, 0x32, 0x32));
    // Differs from the 0x308CC6 the tests expect as highlight, so a leftover from this palette
    // would show up in a comparison.
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
    return dark;
}

// The kinds of widget a platform theme may give palettes of their own.
const char *const ThemedKinds[] = {"QLabel", "QAbstractButton", "QMenu", "QLineEdit"};

// Counts its events and keeps a value that must start afresh on every load.
class Probe : public tk::Form
{
public:
    // Counting here shows when a form is really built: a reference to the window leaves the count
    // at 0, the first load makes it 1.
    explicit Probe(tk::Program &program)
        : tk::Form(program, ProbeDesign)
    {
        ++instances;
    }

    QList<tk::ShownText> shownTexts() const override { return {}; }

    // Static, because the tests read these before any form exists and after one has been
    // destroyed. They also outlive the program, so init() has to set them back before every test.
    static inline int instances = 0;
    static inline int loads = 0;
    static inline int optionClicks = 0;
    // Starts as true so that the check for false passes only if onLoad() ran and found the window
    // hidden.
    static inline bool visibleDuringLoad = true;
    static inline bool carriedOn = false;
    // An ordinary member in contrast to the static counters: it goes with its form, so the form
    // built by the next load must show 0 again.
    int answers = 0; // the window's own state

protected:
    // Wires the handlers and fills the list. The items belong to the controls of this one form, so
    // a reload has to end up with three of them, not six.
    void bindEvents() override
    {
        // Bound with on() and not with a plain connect(): noHandlerRunsAfterUnload relies on a
        // handler bound this way staying silent once its window is unloaded. The comma joins both
        // increments, so one click raises the shared counter and the form's own one together.
        on(option(u"Option1"), &tk::OptionButton::clicked, [this] { ++optionClicks, ++answers; });
        on(option(u"Option3"), &tk::OptionButton::clicked, [] { ++optionClicks; });
        // Leaving: open the other window, unload this one from its own handler, go on.
        on(command(u"Command1"), &tk::CommandButton::clicked, [this] {
            tk::Window *other = program().window(u"Other");
            // Has to come before the unload. With no window loaded the run would end, and after
            // that nothing loads any more.
            other->load();
            // The handler is still running inside the form it unloads. The lines below go on using
            // the captured form, so unloading may hide it here but must not destroy it yet.
            window().unload();
            other->show();
            // Touches a control of the window just unloaded, which works only as long as the
            // destruction is put off.
            label(u"Label1")->setCaption(QStringLiteral("still here"));
            // The last step, so the flag proves that the handler got through everything after the
            // unload.
            carriedOn = true;
        });
        // Deliberately out of alphabetical order: a sorting list would put "a" in row 0, an
        // appending one keeps "b" there.
        list(u"list1")->addItem(QStringLiteral("b"));
        list(u"list1")->addItem(QStringLiteral("a"));
        list(u"list1")->addItem(QStringLiteral("c"));
    }
    void onLoad() override
    {
        ++loads;
        // Seen from inside the load and kept for later, since the test can look at the window only
        // after load() has returned.
        visibleDuringLoad = widget()->isVisible();
    }
};

class Other : public tk::Form
{
public:
    explicit Other(tk::Program &program)
        : tk::Form(program, OtherDesign)
    {
    }
    QList<tk::ShownText> shownTexts() const override { return {}; }
};

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around every test and around every
// row of a test with data. So each of them gets a fresh program with both windows registered and
// none loaded, while the application palettes are shared by the whole run.
class TestToolkit : public QObject
{
    Q_OBJECT

private:
    // Made in init() and dropped in cleanup(). A form pointer a test takes from it must not be
    // kept beyond that test.
    std::unique_ptr<tk::Program> m_program;

    // Asks the window each time instead of keeping the form, because a reload after an unload
    // builds a new one.
    tk::Form *probe() const { return m_program->window(u"Probe")->form(); }
    // Loads and shows the probe, then waits until it is active, since focus and key events depend
    // on that. A window that fails to become active only gives a warning; the test goes on and
    // fails at its own check if it needed the focus. The form returned is good until the window is
    // unloaded and the pending deletes are flushed.
    tk::Form *loadProbe()
    {
        m_program->window(u"Probe")->load();
        m_program->window(u"Probe")->show();
        if (!QTest::qWaitForWindowActive(probe()->widget()))
            qWarning("the probe window did not become active");
        return probe();
    }

private slots:
    // Runs before init() makes the first program, so the dark colours are already in place when
    // the toolkit starts and it has to replace them.
    void initTestCase()
    {
        quietOffscreenWarnings();
        // As a dark platform theme leaves things before the program starts.
        QApplication::setPalette(darkPalette());
        // Comes after the general palette on purpose: setting that one without a class name throws
        // away the palettes of single classes.
        for (const char *kind : ThemedKinds)
            QApplication::setPalette(darkPalette(), kind);
        // Tool tips keep a palette apart from the application's, so it has to be darkened, and
        // later checked, separately.
        QToolTip::setPalette(darkPalette());
    }
    void init()
    {
        // The statics carry over from one test to the next; without this a count such as loads ==
        // 1 would depend on which tests ran before.
        Probe::instances = Probe::loads = Probe::optionClicks = 0;
        Probe::visibleDuringLoad = true;
        Probe::carriedOn = false;
        // The program takes over the fake services, so they live as long as it does.
        m_program = std::make_unique<tk::Program>(std::make_unique<FakeServices>());
        // Only a way to make the form is handed over here. The lambda runs when the window is
        // loaded, which is why the instance count is still 0 after a mere reference.
        m_program->addWindow(
            QStringLiteral("Probe"), [](tk::Program &p) { return std::make_unique<Probe>(p); });
        m_program->addWindow(
            QStringLiteral("Other"), [](tk::Program &p) { return std::make_unique<Other>(p); });
    }
    void cleanup()
    {
        // The program goes first and the flush follows, so that whatever its teardown left for
        // deferred deletion is gone too before the next test starts.
        m_program.reset();
        Run::flushDeletes();
    }

    void windowsAreMadeOnFirstReference()
    {
        // Must be asked before window() is called, as window() makes the entry and
        // existingWindow() only looks for it.
        QCOMPARE(m_program->existingWindow(u"Probe"), nullptr);
        tk::Window *first = m_program->window(u"Probe");
        QVERIFY(first);
        QCOMPARE(m_program->window(u"Probe"), first);
        QCOMPARE(m_program->existingWindow(u"Probe"), first);
        QVERIFY(!first->isLoaded());
        QCOMPARE(Probe::instances, 0); // a reference alone builds nothing
        // A name that was never registered gives null, not a new empty window.
        QCOMPARE(m_program->window(u"Nowhere"), nullptr);
    }

    void loadingLoadsHiddenAndRaisesLoadInside()
    {
        tk::Window *window = m_program->window(u"Probe");
        // Attached before the load, because the signal is expected within the call and a later spy
        // would miss it.
        QSignalSpy loaded(m_program.get(), &tk::Program::windowLoaded);
        window->load();
        QCOMPARE(Probe::loads, 1); // within the call
        QVERIFY(!Probe::visibleDuringLoad);
        QVERIFY(window->isLoaded());
        QVERIFY(!window->isVisible());
        QCOMPARE(loaded.count(), 1);
        window->load(); // already loaded: nothing new
        QCOMPARE(Probe::loads, 1);
        QCOMPARE(Probe::instances, 1);

        // Controls from the design, in pixels: twips / 15.
        tk::Form *form = window->form();
        QCOMPARE(form->widget()->windowTitle(), QStringLiteral("Probe window"));
        // 6300 / 15 = 420 and 2400 / 15 = 160: the design gives the size of the inner area,
        // without the title bar.
        QCOMPARE(form->widget()->size(), QSize(420, 160));
        // 150 / 15 = 10 for both offsets, 1500 / 15 = 100 wide and 390 / 15 = 26 high.
        QCOMPARE(form->label(u"Label1")->geometry(), QRect(10, 10, 100, 26));
        QCOMPARE(form->option(u"Option1")->parentWidget(), form->frame(u"Frame1"));
        // Relative to the frame and not to the window: 150 / 15 = 10 across and 300 / 15 = 20
        // down.
        QCOMPARE(form->option(u"Option1")->geometry().topLeft(), QPoint(10, 20));
        QCOMPARE(form->option(u"Option3")->parentWidget(), form->widget());
    }

    void unloadFromOwnHandlerCarriesOnThenDestroys()
    {
        tk::Form *form = loadProbe();
        // A QPointer turns null when its object is destroyed, so these can be looked at without
        // touching dead memory.
        QPointer<QWidget> widget = form->widget();
        QPointer<tk::Label> label = form->label(u"Label1");
        QSignalSpy ended(m_program.get(), &tk::Program::ended);

        // The handler runs inside this call, so everything it did, the unload included, is over
        // when the checks below begin.
        click(form->command(u"Command1"));
        QVERIFY(Probe::carriedOn);
        QVERIFY(!m_program->window(u"Probe")->isLoaded());
        QVERIFY(m_program->window(u"Other")->isVisible());
        QCOMPARE(m_program->visibleCount(), 1);
        QCOMPARE(ended.count(), 0);              // the other window kept the run going
        QVERIFY(widget && !widget->isVisible()); // destroyed later, not under the handler
        // Carries out the put-off destruction by hand. The widget was still there just before it
        // and has to be gone just after, and its label with it.
        Run::flushDeletes();
        QVERIFY(!widget);
        QVERIFY(!label);
    }

    void noHandlerRunsAfterUnload()
    {
        tk::Form *form = loadProbe();
        tk::OptionButton *option = form->option(u"Option1");
        // Keeps a window loaded so that the run goes on; the silence checked below must come from
        // the unload alone and not from the end of the program.
        m_program->window(u"Other")->load();
        m_program->window(u"Probe")->unload();
        // The option still exists, as the deferred deletes have not been flushed. The signal is
        // raised directly because the window is hidden and takes no real click.
        emit option->clicked(true); // as if an event were still on its way
        QCOMPARE(Probe::optionClicks, 0);
    }

    void reloadingStartsAfresh()
    {
        tk::Form *first = loadProbe();
        click(first->option(u"Option1"));
        // The cast holds because the factory given in init() makes a Probe for this name.
        QCOMPARE(static_cast<Probe *>(first)->answers, 1);
        first->label(u"Label1")->setCaption(QStringLiteral("changed"));
        // Without a second loaded window the unload would end the run, and the loadProbe() below
        // would load nothing.
        m_program->window(u"Other")->load();
        m_program->window(u"Probe")->unload();
        // Destroys the first form completely, so that nothing checked on the second can have come
        // from it.
        Run::flushDeletes();

        tk::Form *second = loadProbe();
        QCOMPARE(Probe::loads, 2);
        QCOMPARE(static_cast<Probe *>(second)->answers, 0);
        QCOMPARE(second->label(u"Label1")->caption(), QStringLiteral("opening"));
        QVERIFY(!second->option(u"Option1")->isChecked());
        // Filled once more on a new list: 3 items, where a reused list would hold 6.
        QCOMPARE(second->list(u"list1")->count(), 3);
    }

    void runEndsWhenNoWindowIsLoaded()
    {
        QSignalSpy ended(m_program.get(), &tk::Program::ended);
        tk::Form *form = loadProbe();
        // Closing the widget has to go the same way as unload(): the window counts as unloaded,
        // and being the last one it ends the run.
        form->widget()->close(); // the title-bar close button
        QVERIFY(!m_program->window(u"Probe")->isLoaded());
        QCOMPARE(ended.count(), 1);
        QVERIFY(m_program->hasEnded());
        // Nothing loads once the run is over.
        m_program->window(u"Other")->load();
        QVERIFY(!m_program->window(u"Other")->isLoaded());
        // The refused load must not announce the end a second time.
        QCOMPARE(ended.count(), 1);
    }

    void endingUnloadsEverythingAtOnce()
    {
        loadProbe();
        // Loaded but never shown, so end() meets both a visible window and a hidden one.
        m_program->window(u"Other")->load();
        QSignalSpy ended(m_program.get(), &tk::Program::ended);
        m_program->end();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(m_program->loadedCount(), 0);
        QCOMPARE(m_program->visibleCount(), 0);
        // Ending twice is allowed and does nothing the second time; the count of 1 has to stay.
        m_program->end();
        QCOMPARE(ended.count(), 1);
    }

    void optionClickComesOnlyFromTheUser_data()
    {
        // "how" picks the branch in the test, "enabled" is set before the action, and "chosen"
        // says whether exactly one click, or none, must follow.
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
        QSignalSpy clicks(option, &tk::OptionButton::clicked);
        if (how == u"mouse-edge") {
            // 1200 twips make the option 80 pixels wide and 255 make it 17 high, so this hits (78,
            // 8), well to the right of the short caption. The whole rectangle has to answer, not
            // only the mark and the text.
            click(option, QPoint(option->width() - 2, option->height() / 2));
        } else if (how == u"space") {
            option->setFocus();
            QTest::keyClick(option, Qt::Key_Space);
        } else if (how == u"toggle" || how == u"press") {
            QAccessibleActionInterface *actions = accessible(option)->actionInterface();
            // Also holds for the disabled rows: the actions are still on offer there, but carrying
            // one out must not click.
            QVERIFY(actions);
            actions->doAction(how == u"toggle" ? QAccessibleActionInterface::toggleAction()
                                               : QAccessibleActionInterface::pressAction());
        } else if (how == u"program") {
            option->setValue(true);
        } else if (how == u"focus") {
            // Starts on the control just before Option1 in the tab order; the frame between them
            // takes no focus, so a single Tab arrives.
            form->command(u"Command1")->setFocus();
            QTest::keyClick(form->widget(), Qt::Key_Tab);
            // Makes sure the focus really got there. Otherwise the row would pass simply because
            // nothing had happened.
            QCOMPARE(QApplication::focusWidget(), option);
        }
        QCOMPARE(clicks.count(), chosen ? 1 : 0);
        // Setting the value from the program checks the option without a click, so for that row
        // "chosen" says nothing about the checked state.
        if (how != u"program")
            QCOMPARE(option->isChecked(), chosen);
    }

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
        // Qt normally refuses to uncheck the checked button of an exclusive group, so this is the
        // case where a plain uncheck would leave it on.
        two->setValue(false);
        QVERIFY(!two->isChecked() && !one->isChecked());
        QCOMPARE(clicks.count(), 0);
        // Choosing one and then the other again shows that clearing did not leave the group
        // non-exclusive.
        click(one);
        QVERIFY(one->isChecked()); // the group still excludes after clearing
        click(two);
        QVERIFY(!one->isChecked());
    }

    void arrowKeysMoveTheChoiceWithinAGroup()
    {
        tk::Form *form = loadProbe();
        tk::OptionButton *one = form->option(u"Option1");
        tk::OptionButton *two = form->option(u"Option2");
        click(one);
        // Set up after the first click and on the second option only, so it counts just what the
        // arrow key causes: moving the choice by keyboard is the user's doing and raises one
        // click.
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
        // Text that looks like markup; a label left to guess the format would show it in bold
        // without the tags.
        label->setCaption(QStringLiteral("<b>bold?</b>"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        label->setCaption(QString());
        QCOMPARE(label->caption(), QString());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QSignalSpy clicks(label, &tk::Label::clicked);
        // Taking no focus does not keep the label from being clicked with the mouse.
        click(label);
        QCOMPARE(clicks.count(), 1);
    }

    void activatableLabelsWorkFromKeyboardAndAssistiveTechnology()
    {
        tk::Form *form = loadProbe();
        tk::Label *label = form->label(u"Label1");
        // From here on the label accepts focus, which it refuses by default, and presents itself
        // as a link.
        label->setActivatable(true);
        QSignalSpy clicks(label, &tk::Label::clicked);
        label->setFocus();
        QVERIFY(label->hasFocus());
        QTest::keyClick(label, Qt::Key_Return);
        QTest::keyClick(label, Qt::Key_Space);
        // One click for each key; the press through the accessibility interface below brings it to
        // 3.
        QCOMPARE(clicks.count(), 2);
        QAccessibleInterface *link = accessible(label);
        QCOMPARE(link->role(), QAccessible::Link);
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
        // Has to follow disconnect(), which drops every connection of the button's signals and
        // would take the spy's along.
        QSignalSpy clicks(button, &tk::CommandButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Space);
        click(button);
        QCOMPARE(clicks.count(), 3);
        button->setEnabled(false);
        click(button);
        QCOMPARE(clicks.count(), 3);
    }

    void listBoxAppendsAndReportsTheUsersSelection()
    {
        tk::Form *form = loadProbe();
        tk::ListBox *list = form->list(u"list1");
        QCOMPARE(list->item(0)->text(), QStringLiteral("b")); // appended, not sorted
        // -1 stands for no selection: filling the list selects nothing.
        QCOMPARE(list->listIndex(), -1);
        // Each Click reports the selection as it is then.
        QList<int> clicks;
        connect(list, &tk::ListBox::clicked, list, [&] { clicks.append(list->listIndex()); });
        // Item rectangles are in the coordinates of the viewport, so the mouse events below go to
        // the viewport and not to the list itself.
        const auto centre = [list](int row) {
            return list->visualItemRect(list->item(row)).center();
        };

        click(list->viewport(), centre(2));
        QCOMPARE(clicks, QList<int> {2});
        click(list->viewport(), centre(2));
        QCOMPARE(clicks, QList<int> {2}); // the same item again changes nothing
        QTest::keyClick(list, Qt::Key_Up);
        // The selection moved from row 2 up to row 1, and the handler already saw 1 when it was
        // called.
        QCOMPARE(clicks, (QList<int> {2, 1}));

        // A drag across the items ends on the one it is released over.
        clicks.clear();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(0));
        // A move has no button of its own, hence NoButton, but reports the left one as held down;
        // that is what makes it a drag.
        QMouseEvent drag(QEvent::MouseMove, centre(2), list->viewport()->mapToGlobal(centre(2)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drag);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(2));
        QCOMPARE(list->listIndex(), 2);
        QVERIFY(!clicks.isEmpty());
        // Only the last entry is checked, since the press on row 0 may report a selection of its
        // own first.
        QCOMPARE(clicks.last(), 2);

        // Ctrl with a click or Space on the selected item leaves it selected.
        clicks.clear();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(2));
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(clicks, QList<int> {});
        QCOMPARE(list->listIndex(), 2);
    }

    void listBoxFirstArrowKeySelectsTheFirstItem()
    {
        tk::Form *form = loadProbe();
        tk::ListBox *list = form->list(u"list1");
        QSignalSpy clicks(list, &tk::ListBox::clicked);
        // Focus alone can make the first item of a Qt view current without selecting it, and Down
        // would then step past it to row 1. Here the key has to land on row 0 and click once.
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
        // Reads the text inside the handler, so every entry shows that the new text was already in
        // place when the signal came.
        connect(box, &tk::TextBox::changed, box, [&] { seen.append(box->text()); });
        QTest::keyClicks(box, QStringLiteral("321"));
        QTest::keyClick(box, Qt::Key_Backspace);
        // Three characters and one Backspace make four changes. The first entry is just "3", so
        // the box started empty.
        QCOMPARE(seen,
            (QStringList {QStringLiteral("3"), QStringLiteral("32"), QStringLiteral("321"),
                QStringLiteral("32")}));
        // The design's caption is not shown as text in the box but serves as its name for
        // assistive technology.
        QCOMPARE(accessible(box)->text(QAccessible::Name), QStringLiteral("Order"));
    }

    void keyboardOrderFollowsTheDesign()
    {
        tk::Form *form = loadProbe();
        QCOMPARE(QApplication::focusWidget(), form->command(u"Command1")); // labels never take it
        QStringList order;
        // Six controls take the focus, so the sixth Tab comes back to where it began. Each key
        // goes to whichever widget has the focus by then, and the frame never turns up.
        for (int step = 0; step < 6; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order,
            (QStringList {QStringLiteral("Option1"), QStringLiteral("Option2"),
                QStringLiteral("Option3"), QStringLiteral("list1"), QStringLiteral("Text1"),
                QStringLiteral("Command1")}));
    }

    void messageBoxIsModalWithAStopIconAndOkOnly()
    {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool modal = false;
        // Answers the box from inside its own modal loop.
        QTimer::singleShot(0, this, [&] {
            // The call below blocks until the box is closed, so the box can be reached only from
            // this timer, which is set up beforehand.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Copied out and compared after the call. A check that failed in here would only leave
            // the lambda, skip the click and keep the box open.
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            modal = box->isModal();
            box->button(QMessageBox::Ok)->click();
        });
        // Uses the real services on their own, not the fake ones the program was given, so that an
        // actual box appears.
        tk::Services().messageBox(nullptr, QStringLiteral("超過五個字"), tk::MessageStyle::Critical,
            QStringLiteral("錯誤"));
        QCOMPARE(title, QStringLiteral("錯誤"));
        QCOMPARE(text, QStringLiteral("超過五個字"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(modal);
    }

    void thePaletteIsLightInEveryRoleAndGroup()
    {
        const QPalette palette = QApplication::palette();
        // Goes through every role because an unset one can be filled in from another palette,
        // which would let a dark theme colour back in.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                if (role == QPalette::NoRole) // no colour of its own; Qt 6.8 ignores it
                    continue;
                QVERIFY2(palette.isBrushSet(group, QPalette::ColorRole(role)),
                    qPrintable(QStringLiteral("group %1, role %2").arg(group).arg(role)));
            }
        }
        QCOMPARE(palette, tk::lightPalette());
        QCOMPARE(palette.color(QPalette::Window), QColor(0xEF, 0xEF, 0xEF));
        QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(palette.color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(0xBE, 0xBE, 0xBE));
        // The design's system highlight colour is Fusion's light blue.
        QCOMPARE(tk::colourFor(tk::SystemHighlight), QColor(0x30, 0x8C, 0xC6));
        // Nothing is left of the palettes a theme gave kinds of widget.
        for (const char *kind : ThemedKinds)
            QVERIFY2(QApplication::palette(kind) == palette, kind);
        QCOMPARE(QToolTip::palette(), palette);
    }

    void aDarkDesktopLaterChangesNoWindow_data()
    {
        QTest::addColumn<bool>("themeChange");
        // Both rows must end alike: one replaces the application's palette, the other darkens the
        // tool tips and then tells the window that the theme has changed.
        QTest::newRow("new application palette") << false;
        QTest::newRow("theme change") << true;
    }
    void aDarkDesktopLaterChangesNoWindow()
    {
        QFETCH(bool, themeChange);
        tk::Form *form = loadProbe();
        if (themeChange) {
            // Qt takes the tool tips' colours from the theme again.
            QToolTip::setPalette(darkPalette());
            QEvent event(QEvent::ThemeChange);
            QApplication::sendEvent(form->widget(), &event);
        } else {
            QApplication::setPalette(darkPalette());
        }
        // Compared straight after the change with no event loop in between, so the light palette
        // has to be back before the call above returns.
        QCOMPARE(QApplication::palette(), tk::lightPalette());
        QCOMPARE(QToolTip::palette(), tk::lightPalette());

        QWidget *window = form->widget();
        QCOMPARE(window->palette().color(QPalette::Window), QColor(0xEF, 0xEF, 0xEF));
        // Checks what is really painted, not just the palette. The nearest control begins at (10,
        // 10), so this pixel is plain window background.
        QCOMPARE(window->grab().toImage().pixelColor(1, 1), QColor(0xEF, 0xEF, 0xEF));
        // Colours set in the design have to survive the change as well; the option further down
        // has none of its own and falls back to black.
        QCOMPARE(form->label(u"Label1")->palette().color(QPalette::WindowText),
            QColor(0xC0, 0x40, 0x00));
        QCOMPARE(form->frame(u"Frame1")->palette().color(QPalette::WindowText),
            QColor(0x30, 0x8C, 0xC6));
        QCOMPARE(
            form->option(u"Option1")->palette().color(QPalette::WindowText), QColor(Qt::black));
        // Qt's own windows made afterwards are light too.
        QMessageBox box(
            QMessageBox::Critical, QStringLiteral("錯誤"), QStringLiteral("超過五個字"));
        QCOMPARE(box.palette().color(QPalette::Window), QColor(0xEF, 0xEF, 0xEF));
        QCOMPARE(
            box.findChild<QLabel *>()->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    void coloursAndFontsComeFromTheDesign_data()
    {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QColor>("expected");
        // The lowest byte is red, then green, then blue: 0x000040C0 gives red C0, green 40, blue
        // 00. The next row has its high byte in blue and would come out reddish if the order were
        // mixed up.
        QTest::newRow("dark orange") << 0x000040C0u << QColor(0xC0, 0x40, 0x00);
        QTest::newRow("light blue") << 0x00FF8080u << QColor(0x80, 0x80, 0xFF);
        QTest::newRow("green") << 0x00008000u << QColor(0x00, 0x80, 0x00);
        QTest::newRow("highlight")
            << 0x8000000Du << QApplication::palette().color(QPalette::Highlight);
        QTest::newRow("default") << tk::DefaultColour
                                 << QApplication::palette().color(QPalette::WindowText);
    }
    void coloursAndFontsComeFromTheDesign()
    {
        QFETCH(quint32, colour);
        QFETCH(QColor, expected);
        QCOMPARE(tk::colourFor(colour), expected);
    }

    // The windows platform draws through FreeType unless its options were chosen.
    void windowsPlatformPrefersFreeType_data()
    {
        // "argumentAfter" is compared only in rows that pass arguments, and an empty
        // "environmentAfter" means the variable is still unset.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("environment"); // empty: unset
        QTest::addColumn<QString>("argumentAfter");
        QTest::addColumn<QByteArray>("environmentAfter");
#ifdef Q_OS_WIN
        const QByteArray byDefault = "windows:fontengine=freetype";
#else
        // With nothing chosen only a build for Windows sets the variable. Elsewhere it stays
        // unset, which qgetenv() reads back as empty.
        const QByteArray byDefault;
#endif
        const QByteArray freeType = "windows:fontengine=freetype";
        QTest::newRow("nothing chosen") << QStringList() << QByteArray() << QString() << byDefault;
        QTest::newRow("windows in the environment")
            << QStringList() << QByteArray("windows") << QString() << freeType;
        QTest::newRow("options in the environment")
            << QStringList() << QByteArray("windows:darkmode=0") << QString()
            << QByteArray("windows:darkmode=0");
        QTest::newRow("another platform in the environment")
            << QStringList() << QByteArray("offscreen") << QString() << QByteArray("offscreen");
        // The argument decides here: it gets the font engine added, while the environment keeps
        // its other platform untouched.
        QTest::newRow("windows as argument")
            << QStringList {u"-platform"_s, u"windows"_s} << QByteArray("offscreen")
            << u"windows:fontengine=freetype"_s << QByteArray("offscreen");
        // Covers the spelling with two dashes too. Options already given are left exactly as they
        // are.
        QTest::newRow("options as argument")
            << QStringList {u"--platform"_s, u"windows:darkmode=0"_s} << QByteArray()
            << u"windows:darkmode=0"_s << QByteArray();
        QTest::newRow("another platform as argument")
            << QStringList {u"-platform"_s, u"offscreen"_s} << QByteArray() << u"offscreen"_s
            << QByteArray();
    }
    void windowsPlatformPrefersFreeType()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, environment);
        QFETCH(QString, argumentAfter);
        QFETCH(QByteArray, environmentAfter);
        // The variable belongs to the whole test process, so it is put back by a guard, which also
        // runs when a failing check returns early.
        const QByteArray running = qgetenv("QT_QPA_PLATFORM");
        auto restore = qScopeGuard([&running] { qputenv("QT_QPA_PLATFORM", running); });
        if (environment.isEmpty())
            qunsetenv("QT_QPA_PLATFORM");
        else
            qputenv("QT_QPA_PLATFORM", environment);
        // Owns the bytes that argv points into, so it has to stay alive and unchanged until the
        // last check. The first entry takes the place of the program name.
        std::vector<QByteArray> words {"psytest"};
        for (const QString &argument : std::as_const(arguments))
            words.push_back(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());

        tk::preferFreeTypeText(int(argv.size()), argv.data());

        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), environmentAfter);
        // The platform value is the last argument in each row that has any. It is read through
        // argv and not through words, so it is found even if the pointer itself was replaced.
        if (!arguments.isEmpty())
            QCOMPARE(QString::fromUtf8(argv.back()), argumentAfter);
    }

    void fontsGoByPixelsAt96Dpi()
    {
        // Points times 96 / 72: 8.25 gives 11, 9.75 gives 13 and 12 gives 16.
        QCOMPARE(tk::fontFor({8.25}).pixelSize(), 11);
        QCOMPARE(tk::fontFor({9.75}).pixelSize(), 13);
        QCOMPARE(tk::fontFor({12, true}).pixelSize(), 16);
        QVERIFY(tk::fontFor({12, true}).bold());
        QVERIFY(tk::fontFor({8.25, true, true}).underline());

        // A frame's own colour and font do not leak into what it holds.
        tk::Form *form = loadProbe();
        // Qt hands a parent's palette and font down to its children. The frame has the highlight
        // colour and 9.75 points (13 pixels), so an option inside that took them over would fail
        // the checks for the default colour and 11 pixels.
        QCOMPARE(form->frame(u"Frame1")->palette().color(QPalette::WindowText),
            tk::colourFor(tk::SystemHighlight));
        QCOMPARE(form->option(u"Option1")->palette().color(QPalette::WindowText),
            QApplication::palette().color(QPalette::WindowText));
        QCOMPARE(form->option(u"Option1")->font().pixelSize(), 11);
        QCOMPARE(form->label(u"Label1")->palette().color(QPalette::WindowText),
            QColor(0xC0, 0x40, 0x00));
    }
};

// Supplies main() with the application object that the widgets need. The moc output is included
// below it because the class with Q_OBJECT stands in this source file and not in a header.
QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
