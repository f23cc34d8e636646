// SPDX-License-Identifier: MIT
#pragma once

#include "form.h"

#include <QObject>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <map>
#include <memory>

namespace tk {

// What the program asks of the system beyond its own windows. Tests replace
// it, so that nothing blocks on a dialog or starts a browser.
class Services
{
public:
    virtual ~Services() = default;
    // Modal, and returns at once: what follows the box comes in dismissed,
    // run when the user has dismissed it. A browser has no nested event
    // loop for a box to wait in.
    virtual void messageBox(QWidget *owner, const QString &text, MessageStyle style,
        const QString &title, std::function<void()> dismissed);
    // Hands the address to the program registered for it; false when no
    // such program could be started.
    virtual bool openAddress(const QUrl &address);
};

// Leaves the application's event loop with the status.
void exitApplication(int status);

// The windows of one run of the program, by name.
class Program : public QObject, public WindowRegistry
{
    Q_OBJECT
public:
    explicit Program(std::unique_ptr<Services> services = {}, QObject *parent = nullptr);
    ~Program() override;

    void addWindow(TextView name, FormFactory factory) override;
    QStringList windowNames() const;
    // The window of that name, made on first reference; null if there is none.
    Window *window(QStringView name);
    // The window of that name if it has been referenced already.
    Window *existingWindow(QStringView name) const;

    // Loads the start window and shows it.
    void start(QStringView name);
    // Ends the run at once: every window is unloaded and no handler runs again.
    void end();
    bool hasEnded() const { return m_ended; }

    int loadedCount() const;
    int visibleCount() const;

    Services &services() const { return *m_services; }

    // Whether windows that the design lets the user resize keep their size
    // all the same: on a desktop that tiles its windows (sway, i3), where
    // only a window of one size, least and greatest, floats at that size.
    bool keepsSizes() const { return m_keepsSizes; }
    void setKeepsSizes(bool keep) { m_keepsSizes = keep; }

    // The hidden window that owns the run's fixed dialogs, as the system's
    // dialogs have an owner: none of them gets a taskbar entry of its own,
    // yet the switcher still reaches the one in front.
    QWindow &dialogOwner();

signals:
    void windowLoaded(const QString &name);
    void windowUnloaded(const QString &name);
    void windowShown(const QString &name);
    // No window is left: the event loop should stop.
    void ended();

private:
    friend class Window;
    void noteLoaded(const Window &window);
    void noteUnloaded(const Window &window);
    void noteShown(const Window &window);

    struct Entry
    {
        FormFactory factory;
        std::unique_ptr<Window> window;
    };
    // Made before any dialog and destroyed after all of them.
    std::unique_ptr<QWindow> m_dialogOwner;
    std::map<QString, Entry> m_windows;
    std::unique_ptr<Services> m_services;
    bool m_keepsSizes = false;
    bool m_ending = false;
    bool m_ended = false;
};

} // namespace tk
