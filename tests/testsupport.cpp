// SPDX-License-Identifier: MIT
#include "testsupport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#ifdef PSYTEST_HAVE_QPA
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>
#endif

namespace testsupport {

namespace {

// In the browser a timer fires from the browser's own turn, while the wait
// is suspended, and nothing wakes it: the condition the timer may have made
// true, or the deadline, would go unseen. Each timer wakes the wait here.
class WakeOnTimers : public QObject
{
public:
    // Installed on the application, it sees the events of every object in the main thread; Qt
    // drops the filter when this object is destroyed at the end of the wait.
    WakeOnTimers() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            if (auto *dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->wakeUp();
        }
        // The timer event still has to reach its receiver, whose handler may be what makes the
        // condition true.
        return false;
    }
};

// Lets the window system's events happen until the condition holds: each
// one that arrives wakes the wait, and a timer wakes it at the deadline.
template<typename Condition>
bool processEventsUntil(Condition done, QDeadlineTimer deadline)
{
    if (done())
        return true;
    const WakeOnTimers wakeOnTimers;
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    // Never negative: a deadline that does not expire reports -1, which becomes 0 here.
    wakeUp.start(int(std::max<qint64>(0, deadline.remainingTime())));
    while (!done()) {
        // Looked at only after the condition has failed, so a condition that comes true right at
        // the deadline still counts as met.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

#ifdef PSYTEST_HAVE_QPA
bool programActivatesWindows()
{
    return QGuiApplicationPrivate::platformIntegration()->hasCapability(
        QPlatformIntegration::WindowActivation);
}

// What a platform reports when the window system hands a window the
// keyboard; newer Qt names it handleFocusWindowChanged.
template<typename System = QWindowSystemInterface>
void reportActivated(QWindow *window)
{
    using Now = QWindowSystemInterface::SynchronousDelivery;
    // System is a template parameter so that the name is looked up only on instantiation; the
    // branch that this Qt lacks is then discarded instead of failing to compile.
    if constexpr (requires { System::handleFocusWindowChanged(window); })
        System::template handleFocusWindowChanged<Now>(window, Qt::ActiveWindowFocusReason);
    else
        System::template handleWindowActivated<Now>(window, Qt::ActiveWindowFocusReason);
}
#endif

} // namespace

bool waitUntil(const std::function<bool()> &done, int ceilingMs)
{
    return processEventsUntil(done, QDeadlineTimer(ceilingMs));
}

// Runs an event loop instead of sleeping, so timers and repaints go on meanwhile. The precise
// timer avoids the few per cent by which a coarse one may be off.
void letTimePass(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Works in two steps, exposure and then activation, which share one deadline: time spent on the
// first is taken from the second.
bool waitForKeyboard(QWidget *window)
{
    const auto holds = [window] {
        return QApplication::activeWindow() == window;
    };
    if (holds())
        return true;
    const QDeadlineTimer deadline(KeyboardCeilingMs);
    const auto exposed = [window] {
        // The handle is null until the native window has been made, so it is fetched afresh at
        // each check.
        const QWindow *handle = window->windowHandle();
        return handle && handle->isExposed();
    };
    if (!processEventsUntil(exposed, deadline))
        return false;
#ifdef PSYTEST_HAVE_QPA
    // Where the platform lacks the activation capability, the test reports the activation in its
    // stead. The handle exists by now, as the exposure check has passed.
    if (!programActivatesWindows())
        reportActivated(window->windowHandle());
#endif
    return processEventsUntil(holds, deadline);
}

#ifdef PSYTEST_HAVE_QPA
namespace {

class ActivateWhenMade : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // This event comes when a widget gets its native window, before it is shown, so the window
        // is already active when it first appears. It can also come to child widgets, or when the
        // native window goes away, hence the checks below.
        if (event->type() == QEvent::WinIdChange && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->windowHandle() && !widget->isVisible())
                reportActivated(widget->windowHandle());
        }
        return false;
    }
};

} // namespace
#endif

// The filter works for as long as the caller keeps the returned object. Null means that the build
// has no access to the platform interface, and nothing was installed.
std::unique_ptr<QObject> activateWindowsAsTheyAreMade()
{
#ifdef PSYTEST_HAVE_QPA
    auto filter = std::make_unique<ActivateWhenMade>();
    qApp->installEventFilter(filter.get());
    return filter;
#else
    return nullptr;
#endif
}

void Run::flushDeletes()
{
    // The null receiver means every object with a pending deletion; other posted events stay
    // queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A null widget fails the test, but QVERIFY returns only from this function, so the caller runs
// on. QPoint(0, 0) counts as null and therefore clicks the centre, not the corner.
void click(QWidget *widget, QPoint pos)
{
    QVERIFY(widget);
    QTest::mouseClick(
        widget, Qt::LeftButton, Qt::NoModifier, pos.isNull() ? widget->rect().center() : pos);
}

void quietOffscreenWarnings()
{
    // Static because a message handler is a plain function pointer: the lambda cannot capture, yet
    // has to pass all other messages on.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"))
                return;
            previous(type, context, message);
        });
}

// The interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QMenu *openContextMenu(QWidget *widget, QPoint pos)
{
    QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &request);
    const auto popup = [] {
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    // The menu may appear only after the event has been handled, hence the wait. Null if none
    // comes in time or the active popup is not a QMenu.
    return QTest::qWaitFor(popup) ? popup() : nullptr;
}

QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        // Qt puts a shortcut after a tab in the text, so "Copy\tCtrl+C" yields "Copy". Mnemonic
        // ampersands are kept.
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0));
    }
    return texts;
}

} // namespace testsupport
