#include "testsupport.h"

#include "app/windows.h"
#include "shell/menu.h"
#include "shell/startup.h"

#include <QApplication>
#include <QContextMenuEvent>

namespace testsupport {

Run::Run()
{
    shell::setUpApplication();
    auto services = std::make_unique<FakeServices>();
    m_services = services.get();
    m_program = std::make_unique<tk::Program>(std::move(services));
    app::addWindows(*m_program);
    m_program->start(shell::MainMenu::Name);
    waitUntilActive();
}

void Run::waitUntilActive() const
{
    if (tk::Form *visible = visibleForm()) {
        if (!QTest::qWaitForWindowActive(visible->widget()))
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
    click(menu->option(tk::numbered(u"Option", letterIndex + 1)));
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
