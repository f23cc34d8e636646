// SPDX-License-Identifier: MIT
#include "program.h"

#include "accessibility.h"
#include "appearance.h"
#include "language.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

namespace tk {

void Services::messageBox(QWidget *owner, const QString &text, MessageStyle style,
    const QString &title, std::function<void()> dismissed)
{
    // On the heap because the function returns while the box is still open.
    auto *box = new QMessageBox(
        style == MessageStyle::Critical ? QMessageBox::Critical : QMessageBox::NoIcon, title, text,
        QMessageBox::Ok, owner);
    // Qt's own text for the button, as the desktop's may differ (GTK: 確定(O)).
    box->button(QMessageBox::Ok)->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
    // Closing the box frees it, and the connection below with its stored callback goes too.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // Gone with its owner, unanswered: then nothing follows it.
    QObject::connect(box, &QMessageBox::finished, box, [dismissed = std::move(dismissed)] {
        // An empty std::function would throw if called, so a caller with nothing to follow may
        // pass none.
        if (dismissed)
            dismissed();
    });
    box->show();
}

bool Services::openAddress(const QUrl &address)
{
    return QDesktopServices::openUrl(address);
}

void exitApplication(int status)
{
    // Only asks the loop to stop: control comes back here and the caller's remaining code still
    // runs.
    QCoreApplication::exit(status);
}

Program::Program(std::unique_ptr<Services> services, QObject *parent)
    : QObject(parent)
    , m_services(services ? std::move(services) : std::make_unique<Services>())
{
    installAppearance();
    installAccessibility();
    installLanguage();
}

QWindow &Program::dialogOwner()
{
    if (!m_dialogOwner) {
        m_dialogOwner = std::make_unique<QWindow>();
        // Gives it a native window without showing it, so dialogs have something to be owned by.
        m_dialogOwner->create();
    }
    return *m_dialogOwner;
}

Program::~Program()
{
    const QSignalBlocker quiet(this); // nobody listens to a run that is going away
    end();
    // Members are destroyed in reverse order, so m_services would go before m_windows; clearing
    // here destroys the windows while the services still exist.
    m_windows.clear();
}

void Program::addWindow(TextView name, FormFactory factory)
{
    // Adding a name again replaces its factory, but a window already made under it stays.
    m_windows[toQString(name)].factory = std::move(factory);
}

QStringList Program::windowNames() const
{
    QStringList names;
    // The map is sorted, so names come in string order, not in the order they were added.
    for (const auto &[name, entry] : m_windows)
        names.append(name);
    return names;
}

Window *Program::window(QStringView name)
{
    const auto found = m_windows.find(name.toString());
    if (found == m_windows.end())
        return nullptr;
    Entry &entry = found->second;
    if (!entry.window)
        entry.window = std::make_unique<Window>(*this, found->first, entry.factory);
    return entry.window.get();
}

Window *Program::existingWindow(QStringView name) const
{
    const auto found = m_windows.find(name.toString());
    return found == m_windows.end() ? nullptr : found->second.window.get();
}

void Program::start(QStringView name)
{
    Window *first = window(name);
    Q_ASSERT(first);
    first->load();
    first->show();
}

void Program::end()
{
    if (m_ended || m_ending)
        return;
    // While this is set, noteUnloaded leaves the ending to this method, so ended() is emitted
    // once, after the whole loop.
    m_ending = true;
    for (auto &[name, entry] : m_windows) {
        if (entry.window)
            entry.window->unload();
    }
    m_ending = false;
    // Set before the signal, so a slot that calls end() again returns at once and hasEnded() is
    // already true.
    m_ended = true;
    emit ended();
}

int Program::loadedCount() const
{
    int count = 0;
    for (const auto &[name, entry] : m_windows)
        count += entry.window && entry.window->isLoaded();
    return count;
}

int Program::visibleCount() const
{
    int count = 0;
    for (const auto &[name, entry] : m_windows)
        count += entry.window && entry.window->isVisible();
    return count;
}

void Program::noteLoaded(const Window &window)
{
    emit windowLoaded(window.name());
}

void Program::noteUnloaded(const Window &window)
{
    emit windowUnloaded(window.name());
    // Counted after the signal, so a slot that loads another window directly keeps the run going.
    // With two windows loaded, the first unload leaves 1 and nothing happens; the second leaves 0
    // and ends the run. The window must already report itself unloaded when it calls this.
    if (!m_ending && !m_ended && loadedCount() == 0) {
        m_ended = true;
        emit ended();
    }
}

void Program::noteShown(const Window &window)
{
    emit windowShown(window.name());
}

} // namespace tk
