// SPDX-License-Identifier: MIT
#include "driver.h"

#include "checks.h"
#include "objectcount.h"
#include "testsupport.h"

#include "shell/menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace randomevents {

// Hears the events that the toolkit raises for the handlers, in order.
class EventTap : public QObject
{
public:
    void watch(tk::Program &program)
    {
        // This hears only windows loaded after the call. The tap is the context, so the connection
        // ends with the tap or the program, whichever goes first, and the captured program
        // reference is not used after that.
        connect(&program, &tk::Program::windowLoaded, this, [this, &program](const QString &name) {
            if (tk::Window *window = program.existingWindow(name); window && window->form())
                tap(*window->form());
        });
    }

    void tap(tk::Form &form)
    {
        // A form must be tapped once only, or each event would be recorded twice. The connections
        // end with the form, but they write into this object, so the tap has to outlive the forms.
        for (const tk::ControlDesign &design : form.design().controls) {
            const Event click {Event::Kind::Click, form.name(), tk::toQString(design.name)};
            QWidget *control = form.controlNamed(design.name);
            if (auto *option = qobject_cast<tk::OptionButton *>(control)) {
                connect(option, &tk::OptionButton::clicked, &form, [this, click] { add(click); });
            } else if (auto *button = qobject_cast<tk::CommandButton *>(control)) {
                connect(button, &tk::CommandButton::clicked, &form, [this, click] { add(click); });
            } else if (auto *label = qobject_cast<tk::Label *>(control)) {
                connect(label, &tk::Label::clicked, &form, [this, click] { add(click); });
            } else if (auto *list = qobject_cast<tk::ListBox *>(control)) {
                // The index is read while the signal is being delivered. Read later, it would show
                // the last selection for all the events in between. The text of a Change is taken
                // the same way.
                connect(list, &tk::ListBox::clicked, &form, [this, click, list] {
                    Event selection = click;
                    selection.listIndex = list->listIndex();
                    add(selection);
                });
            } else if (auto *box = qobject_cast<tk::TextBox *>(control)) {
                connect(box, &tk::TextBox::changed, &form, [this, click, box] {
                    Event change = click;
                    change.kind = Event::Kind::Change;
                    change.text = box->text();
                    add(change);
                });
            }
        }
    }

    // Hands over the events and leaves the list empty, so each event is judged with one action
    // only.
    QList<Event> take() { return std::exchange(m_events, {}); }

private:
    void add(const Event &event) { m_events.append(event); }

    QList<Event> m_events;
};

namespace {

constexpr QStringView Menu = u"form1";

// Lets what the actions posted happen, the window system's part included,
// and destroys what unloading left for later: nothing waits on the clock.
void settle()
{
    // Posted events run first, as they may unload a window whose deletion the next line then
    // carries out.
    QCoreApplication::processEvents();
    testsupport::Run::flushDeletes();
}

// What the clipboard holds belongs to no window and may outlive them all
// (a copied label's text comes with a document of its own): plain text
// before anything is counted.
void plainClipboard()
{
    if (clipboardKeepsText())
        QGuiApplication::clipboard()->setText(u"0"_s);
}

QString describe(const QList<Event> &events)
{
    QStringList described;
    for (const Event &event : events)
        described.append(event.describe());
    return described.isEmpty() ? u"none"_s : described.join(u", ");
}

// The controls whose events a key may raise: the one with the focus, and
// for an arrow key on an option the other options of its group.
QStringList keyRaisers(const Action &action, const tk::Form &form)
{
    // The names are collected before the key is pressed, because the key may close the window and
    // destroy the controls.
    QStringList raisers {action.control};
    const bool arrow = action.key == Qt::Key_Up || action.key == Qt::Key_Down
        || action.key == Qt::Key_Left || action.key == Qt::Key_Right;
    auto *focused = qobject_cast<tk::OptionButton *>(form.controlNamed(action.control));
    if (!arrow || !focused)
        return raisers;
    // The direct children of the same parent form the group. The focused option is found again
    // here; the double entry does no harm, as the list is only searched.
    for (auto *option :
        focused->parentWidget()->findChildren<tk::OptionButton *>(Qt::FindDirectChildrenOnly))
        raisers.append(option->objectName());
    return raisers;
}

QString checkKeyEvents(const Action &action, const QList<Event> &events, const QStringList &raisers)
{
    for (const Event &event : events) {
        // An event must come from the window the key was sent to and from one of the allowed
        // controls.
        if (event.window != action.window || !raisers.contains(event.control))
            return action.describe() + u" raised " + event.describe();
    }
    // No event is fine, since many keys do nothing, but one key may raise one event at most.
    if (events.size() > 1)
        return action.describe() + u" raised " + describe(events);
    return {};
}

// Where the keyboard is, for a window that should have it.
QString keyboardState(const tk::Form &form)
{
    const QWindow *handle = form.widget()->windowHandle();
    const QWidget *active = QApplication::activeWindow();
    // This goes into the message when a window did not get the keyboard. It tells a window that
    // never appeared on screen from one that is shown while another is active.
    return (handle && handle->isExposed() ? u"exposed"_s : u"not exposed"_s) + u", active: "
        + (active ? active->objectName() : u"none"_s);
}

// Qt makes some things once for the process, when a window first needs
// them (the style, image plug-ins, caches): a tour through every window
// with a little of each kind of input makes them before anything is counted.
void tourEveryWindow()
{
    // The tour has a run of its own, gone when this function returns, so that only what Qt keeps
    // for the process remains.
    testsupport::Run run;
    for (const QString &window : testsupport::testWindows()) {
        tk::Form *test = run.openTest(window);
        for (const tk::ControlDesign &design : test->design().controls) {
            QWidget *control = test->controlNamed(design.name);
            if (auto *list = qobject_cast<tk::ListBox *>(control)) {
                // The first item is clicked plainly and then with Ctrl, the two ways in which the
                // generator clicks a list.
                const QPoint item = list->visualItemRect(list->item(0)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, item);
            } else if (auto *box = qobject_cast<tk::TextBox *>(control)) {
                testsupport::click(box);
                QTest::keyClicks(box, u"123456"_s);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            } else if (qobject_cast<tk::OptionButton *>(control)) {
                testsupport::click(control);
            }
        }
        // The focus may be nowhere after the clicks; the key then goes to the window.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : test->widget(), Qt::Key_Tab);
        settle();
        // Events are settled before and after the test is ended, so that each window is gone
        // before the next one opens.
        run.endTest();
        settle();
    }
    testsupport::click(run.form(Menu)->controlNamed(u"Label14"));
    run.program().end();
}

} // namespace

QString Figures::line(quint64 seed, qint64 milliseconds) const
{
    // All on one line as key=value pairs, so that runs can be compared by a script. Openings of 3
    // and 2 for two windows give both numbers and then opened=5.
    QString line = u"figures: seed=" + QString::number(seed) + u" actions="
        + QString::number(actions) + u" starts=" + QString::number(starts) + u" events="
        + QString::number(events) + u" messages=" + QString::number(messages);
    qint64 opened = 0;
    for (auto it = openings.begin(); it != openings.end(); ++it) {
        line += u' ' + it.key() + u'=' + QString::number(it.value());
        opened += it.value();
    }
    line += u" opened=" + QString::number(opened);
    for (auto it = finished.begin(); it != finished.end(); ++it)
        line += u" finished_" + it.key() + u'=' + QString::number(it.value());
    return line + u" ms=" + QString::number(milliseconds);
}

Driver::Driver(quint64 seed)
    : m_seed(seed)
    , m_generator(seed)
    , m_model([this](const QString &window) { return textsOf(window); })
    , m_tap(std::make_unique<EventTap>())
{
    // Called before the tour, ahead of the first objects made here. Elsewhere its result decides
    // whether object counts are compared at all.
    countObjects();
    // A static, so the tour runs once for the process and not for each of the many drivers that
    // shrink creates.
    static const bool warm = [] {
        // What Qt makes once, on first use, would otherwise count as left behind.
        tourEveryWindow();
        return true;
    }();
    Q_UNUSED(warm)
}

Driver::~Driver()
{
    // The run goes first, while the tap and the stored texts still exist: its forms hold
    // connections that write into the tap.
    m_run.reset();
    testsupport::Run::flushDeletes();
}

Figures Driver::figures() const
{
    Figures figures = m_figures;
    // stop adds a run's messages only when the run ends, so those of the current one are added
    // here. With 4 from ended runs and 2 in this one the figure is 6; the stored figures stay as
    // they are.
    if (m_run)
        figures.messages += m_run->services().messages.size();
    return figures;
}

std::vector<tk::ShownText> Driver::textsOf(const QString &window)
{
    // The texts are read once for each window and kept across restarts. An empty answer is kept
    // too, so the first question about a window has to come while its form exists.
    auto found = m_texts.find(window);
    if (found == m_texts.end()) {
        tk::Form *form = m_run ? m_run->form(window) : nullptr;
        found = m_texts.insert(window, form ? form->shownTexts() : std::vector<tk::ShownText> {});
    }
    return *found;
}

void Driver::start()
{
    // Leftovers and clipboard contents go before the counts are taken. Anything that died after
    // the mark would make the comparison in stop come out too low and could hide a leak.
    testsupport::Run::flushDeletes();
    plainClipboard();
    // Taken before the run is made: stop expects to come back to exactly this number.
    m_widgetsBefore = QApplication::allWidgets().size();
    markObjects();
    m_run = std::make_unique<testsupport::Run>();
    m_tap->watch(m_run->program());
    // The menu is already there when watch connects, so its loading is not heard and it has to be
    // tapped by hand.
    if (tk::Form *menu = m_run->form(Menu))
        m_tap->tap(*menu);
    settle();
    m_model.start();
    m_model.takeFreshOpening(); // the start is checked on its own
    // The second baseline, with the menu settled on screen. check compares with it each time the
    // menu comes back.
    m_widgetsAtMenu = QApplication::allWidgets().size();
    m_objectsAtMenu = programObjectsSinceMark().count;
    m_sinceStart.clear();
    // Holds the windows opened in this run. The menu counts as known from the start, so returning
    // to it does not move the object baseline.
    m_referenced = {Menu.toString()};
    m_firstReference = false;
    ++m_figures.starts;
    ++m_figures.openings[Menu.toString()];
}

// Ends the run; nothing of it may stay behind.
QString Driver::stop()
{
    // This has to come before the reset, which destroys the services that hold the messages.
    m_figures.messages += m_run->services().messages.size();
    m_run.reset();
    testsupport::Run::flushDeletes();
    // Once more after the run is gone, because its last copy may have left a document on the
    // clipboard that would be counted.
    plainClipboard();
    const qsizetype widgets = QApplication::allWidgets().size();
    // The number must be equal, not merely no larger; a negative difference is reported as well.
    if (widgets != m_widgetsBefore)
        return QString::number(widgets - m_widgetsBefore) + u" widgets outlived the program's run";
    if (countObjects()) {
        if (const Census left = programObjectsSinceMark(); left.count != 0)
            return QString::number(left.count) + u" of the program's objects outlived its run: "
                + left.classes;
    }
    return {};
}

QString Driver::act(const Action &action)
{
    if (action.kind == Action::Kind::Restart) {
        // If something stayed behind, no new run is started, since its baselines would hide what
        // was left.
        if (QString left = stop(); !left.isEmpty())
            return left;
        start();
        return check(true);
    }
    tk::Form *form = m_run->form(action.window);
    Q_ASSERT(form);
    // The forecast and the allowed controls are taken before the action. Afterwards the form may
    // be destroyed, so it is not used again below.
    const std::optional<QList<Event>> expected = expectedEvents(action, m_model, *form);
    const QStringList raisers = keyRaisers(action, *form);
    // Drops events that were raised outside an action, so they are not charged to this one.
    m_tap->take();
    perform(action, *m_run);
    settle();

    const QList<Event> events = m_tap->take();
    m_figures.events += events.size();
    // An exact match in number and order is asked for. Keys come without a forecast and get the
    // looser test below.
    if (expected && events != *expected)
        return action.describe() + u" raised " + describe(events) + u", not " + describe(*expected);
    if (action.kind == Action::Kind::Key) {
        if (QString wrong = checkKeyEvents(action, events, raisers); !wrong.isEmpty())
            return wrong;
    }
    // Noted before the events are applied, so that a window counts as finished only at the step
    // that finishes it and not again at each later action. The state is not asked for once the
    // model has ended.
    const bool wasFinished = !m_model.ended() && m_model.state().finished();
    for (const Event &event : events) {
        // The model follows the events that really came, not the forecast, and itself refuses
        // those its state does not allow.
        if (QString impossible = m_model.apply(event); !impossible.isEmpty())
            return impossible;
    }
    if (!wasFinished && !m_model.ended() && m_model.state().finished())
        ++m_figures.finished[m_model.window()];
    // Closing raises no event of a control, so the model has to be told directly.
    if (action.kind == Action::Kind::Close)
        m_model.close();
    // Asking also clears the note. It must be asked after each action, or a later one would be
    // taken for the opening.
    const bool reopened = m_model.takeFreshOpening();
    if (reopened && !m_model.ended()) {
        ++m_figures.openings[m_model.window()];
        // A window opened for the first time in this run allows the object baseline to move once,
        // at the next return to the menu.
        if (!m_referenced.contains(m_model.window())) {
            m_referenced.insert(m_model.window());
            m_firstReference = true;
        }
    }
    return check(reopened);
}

QString Driver::check(bool reopened)
{
    // Comes first because the checks below use the form of the model's window and rely on it being
    // there.
    if (QString wrong = checkWindows(*m_run, m_model); !wrong.isEmpty())
        return wrong;
    if (m_model.ended())
        return {};
    if (QString wrong = checkServices(*m_run, m_model); !wrong.isEmpty())
        return wrong;
    const tk::Form &form = *m_run->form(m_model.window());
    if (QString wrong = checkLook(form, m_model.state()); !wrong.isEmpty())
        return wrong + u" (" + m_model.state().describe() + u')';
    // A window system may hand a window just shown the keyboard later: the
    // user waits for that before looking where the focus is.
    if (reopened && !testsupport::waitForKeyboard(form.widget()))
        return form.name() + u" opened, but did not get the keyboard within "
            + QString::number(testsupport::KeyboardCeilingMs / 1000) + u" s (" + keyboardState(form)
            + u')';
    // A window just opened must have the focus on its first control. Later the user may have moved
    // it, and it only has to be inside the window and usable.
    if (QString wrong = reopened ? checkOpeningFocus(form) : checkFocus(form); !wrong.isEmpty())
        return wrong;
    // The menu is the one place where the program should be back to the same size, whatever was
    // opened in between.
    if (reopened && m_model.window() == Menu) {
        plainClipboard();
        const qsizetype widgets = QApplication::allWidgets().size();
        // Widgets get no allowance: even after the first opening of a window the count must be
        // that of the first menu.
        if (widgets != m_widgetsAtMenu)
            return u"back at the menu with " + QString::number(widgets - m_widgetsAtMenu)
                + u" widgets more than when it first showed";
        // A window stays registered for the run once it has been opened:
        // only a first opening may leave an object more behind.
        const Census alive = programObjectsSinceMark();
        // With a baseline of 100, a return after a first opening that finds 101 makes 101 the new
        // baseline. A later return after reopening the same window must find 101 again. The
        // exchange uses the allowance up, however many windows were new.
        if (std::exchange(m_firstReference, false)) {
            m_objectsAtMenu = alive.count;
        } else if (countObjects() && alive.count != m_objectsAtMenu) {
            return u"back at the menu with " + QString::number(alive.count - m_objectsAtMenu)
                + u" of the program's objects more than the last time; alive of those made "
                  u"since it started: "
                + alive.classes;
        }
    }
    return {};
}

Failure Driver::play(qint64 count)
{
    start();
    for (qint64 index = 0; index < count; ++index) {
        // Once the program has ended, a restart is the only choice and takes no random number.
        const Action action = m_model.ended()
            ? Action {Action::Kind::Restart}
            : m_generator.next(m_model, *m_run->form(m_model.window()));
        if (action.kind != Action::Kind::Restart)
            m_sinceStart.append(action);
        const qint64 firstAction = index - m_sinceStart.size() + 1;
        const QString wrong = act(action);
        ++m_figures.actions;
        if (!wrong.isEmpty()) {
            Failure failure {index, wrong,
                m_model.ended() ? u"ended"_s
                                : m_model.window() + u": " + m_model.state().describe()};
            failure.actions = m_sinceStart;
            // A restart is kept out of the running list, which start empties. It is added here
            // only when it was itself the action that failed.
            if (action.kind == Action::Kind::Restart)
                failure.actions.append(action);
            failure.firstAction = firstAction;
            return failure;
        }
    }
    return {};
}

Failure Driver::replay(const QList<Action> &actions)
{
    // The seed does not matter, as the generator is not asked: the actions come from the list.
    Driver driver(0);
    driver.start();
    for (qint64 index = 0; index < actions.size(); ++index) {
        const Action &action = actions[index];
        const bool restart = action.kind == Action::Kind::Restart;
        // With actions left out, the program may stand elsewhere than when they were recorded. A
        // restart then fits only an ended program, and the rest only the window they were meant
        // for.
        if (restart != driver.m_model.ended()
            || (!restart && action.window != driver.m_model.window()))
            continue; // what this action was aimed at is not there
        const QString wrong = driver.act(action);
        // The index counts places in the list given, skipped ones included, so shrink can cut the
        // list right behind it.
        if (!wrong.isEmpty())
            return {index, wrong};
    }
    return {};
}

QList<Action> shrink(const Failure &failure)
{
    QList<Action> actions = failure.actions;
    // A failure that does not come back on a fresh start cannot be shortened. The empty list makes
    // report leave that section out.
    if (!Driver::replay(actions).failed())
        return {};
    // Leave out ever smaller runs of actions while the rest still fails.
    int budget = 400;
    // Ten actions are tried in runs of 5, 2 and 1. The budget of 400 replays is shared by all
    // sizes, so a long list may end up less than minimal but the search always ends.
    for (qsizetype chunk = actions.size() / 2; chunk >= 1 && budget > 0; chunk /= 2) {
        for (qsizetype at = 0; at < actions.size() && budget-- > 0;) {
            QList<Action> fewer = actions;
            fewer.remove(at, std::min(chunk, actions.size() - at));
            // Any failure counts, not only the same one. On success everything behind the failing
            // action goes too, and the place stays, since the next actions have moved up into it.
            // Otherwise the run is needed and the search steps over it.
            if (const Failure again = Driver::replay(fewer); again.failed())
                actions = fewer.mid(0, again.action + 1);
            else
                at += chunk;
        }
    }
    return actions;
}

QString report(quint64 seed, const Failure &failure, const QList<Action> &shortest)
{
    // Actions are numbered from 0, so a failure at action 57 needs PSYTEST_ACTIONS=58 to be
    // reached again. The platform is named because pasting, for one, depends on its clipboard.
    QString text = u"random events, seed " + QString::number(seed) + u": after action #"
        + QString::number(failure.action) + u", " + failure.invariant + u"\n  state: "
        + failure.state + u"\n  replay: PSYTEST_SEED=" + QString::number(seed)
        + u" PSYTEST_ACTIONS=" + QString::number(failure.action + 1)
        + u" tst_randomevents seeded, on the " + QGuiApplication::platformName()
        + u" platform\n  actions since the program last started:\n";
    for (qsizetype index = 0; index < failure.actions.size(); ++index)
        text += u"    #" + QString::number(failure.firstAction + index) + u' '
            + failure.actions[index].describe() + u'\n';
    // This list has no numbers, as its actions no longer match their places in the seeded run.
    if (!shortest.isEmpty()) {
        text += u"  the fewest of them that still fail on a fresh start:\n";
        for (const Action &action : shortest)
            text += u"    " + action.describe() + u'\n';
    }
    return text;
}

} // namespace randomevents
