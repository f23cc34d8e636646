#include "testsupport.h"

#include "app/registry.h"
#include "shell/menu.h"
#include "shell/startup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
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

// Lets the window system's events happen until the condition holds: each
// one that arrives wakes the wait, and a timer wakes it at the deadline.
template<typename Condition>
bool processEventsUntil(Condition done, QDeadlineTimer deadline)
{
    if (done())
        return true;
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(int(std::max<qint64>(0, deadline.remainingTime())));
    while (!done()) {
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
    if constexpr (requires { System::handleFocusWindowChanged(window); })
        System::template handleFocusWindowChanged<Now>(window, Qt::ActiveWindowFocusReason);
    else
        System::template handleWindowActivated<Now>(window, Qt::ActiveWindowFocusReason);
}
#endif

} // namespace

bool waitForKeyboard(QWidget *window)
{
    const auto holds = [window] {
        return QApplication::activeWindow() == window;
    };
    if (holds())
        return true;
    const QDeadlineTimer deadline(KeyboardCeilingMs);
    const auto exposed = [window] {
        const QWindow *handle = window->windowHandle();
        return handle && handle->isExposed();
    };
    if (!processEventsUntil(exposed, deadline))
        return false;
#ifdef PSYTEST_HAVE_QPA
    if (!programActivatesWindows())
        reportActivated(window->windowHandle());
#endif
    return processEventsUntil(holds, deadline);
}

Run::Run()
{
    shell::setUpApplication();
    auto services = std::make_unique<FakeServices>();
    m_services = services.get();
    m_program = std::make_unique<tk::Program>(std::move(services));
    app::registerWindows(*m_program);
    m_program->start(shell::MainMenu::Name);
    waitUntilActive();
}

void Run::waitUntilActive() const
{
    if (tk::Form *visible = visibleForm()) {
        if (!waitForKeyboard(visible->widget()))
            qWarning("window %ls did not become active", qUtf16Printable(visible->name()));
    }
}

Run::~Run()
{
    m_program.reset();
    flushDeletes();
}

tk::Form *Run::form(QStringView name) const
{
    tk::Window *window = m_program->existingWindow(name);
    return window ? window->form() : nullptr;
}

QWidget *Run::widget(QStringView name) const
{
    tk::Form *loaded = form(name);
    return loaded ? loaded->widget() : nullptr;
}

tk::Form *Run::visibleForm() const
{
    tk::Form *visible = nullptr;
    for (const QString &name : m_program->windowNames()) {
        tk::Form *loaded = form(name);
        if (loaded && loaded->widget()->isVisible()) {
            if (visible)
                return nullptr;
            visible = loaded;
        }
    }
    return visible;
}

tk::Form *Run::openTest(int letterIndex)
{
    tk::Form *menu = form(shell::MainMenu::Name);
    if (!menu)
        return nullptr;
    click(menu->option(tk::numberedName(u"Option", letterIndex + 1)));
    waitUntilActive();
    return form(shell::MainMenu::testWindows().at(letterIndex));
}

tk::Form *Run::openTest(QStringView window)
{
    const qsizetype letter = shell::MainMenu::testWindows().indexOf(window);
    return letter < 0 ? nullptr : openTest(int(letter));
}

void Run::endTest()
{
    if (tk::Form *test = visibleForm())
        click(test->command(u"Command1"));
    waitUntilActive();
}

void Run::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void click(QWidget *widget, QPoint pos)
{
    QVERIFY(widget);
    QTest::mouseClick(
        widget, Qt::LeftButton, Qt::NoModifier, pos.isNull() ? widget->rect().center() : pos);
}

void quietOffscreenWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"))
                return;
            previous(type, context, message);
        });
}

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
    return QTest::qWaitFor(popup) ? popup() : nullptr;
}

QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0));
    }
    return texts;
}

} // namespace testsupport
