// SPDX-License-Identifier: MIT
#include "testsupport.h"

#include "app/registry.h"
#include "shell/menu.h"
#include "shell/startup.h"

namespace testsupport {

// Starts the whole program on recording services and drives it through its real widgets. A Run
// begins with the menu started and waits for the visible window to take the keyboard; openTest
// then clicks a menu option and endTest the visible window's Command1, each waiting again
// afterwards. A test's index is its place in testWindows(), so that order has to agree with the
// menu's Option1, Option2 and so on.
QStringList testWindows()
{
    QStringList names;
    for (tk::TextView name : shell::MainMenu::testWindows())
        names.append(tk::toQString(name));
    return names;
}

QUrl homePageAddress()
{
    return QUrl(tk::toQString(shell::MainMenu::homePageAddress()), QUrl::StrictMode);
}

QUrl emailAddress()
{
    return QUrl(tk::toQString(shell::MainMenu::emailAddress()), QUrl::StrictMode);
}

Run::Run()
{
    shell::setUpApplication();
    auto services = std::make_unique<FakeServices>();
    // Taken before the move hands the services to the program; it is good only while the program
    // keeps them.
    m_services = services.get();
    m_program = std::make_unique<tk::Program>(std::move(services));
    shell::setUpProgram(*m_program);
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
            // A second visible window turns the answer into null, so endTest clicks nothing and
            // waitUntilActive does not wait while two are showing.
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
    // Option names count from 1: letterIndex 2 clicks Option3 and returns the form of
    // testWindows()[2].
    click(menu->option(tk::numberedName(u"Option", letterIndex + 1)));
    waitUntilActive();
    return form(testWindows().at(letterIndex));
}

tk::Form *Run::openTest(QStringView window)
{
    const qsizetype letter = testWindows().indexOf(window);
    return letter < 0 ? nullptr : openTest(int(letter));
}

void Run::endTest()
{
    if (tk::Form *test = visibleForm())
        click(test->command(u"Command1"));
    waitUntilActive();
}

} // namespace testsupport
