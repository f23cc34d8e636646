// SPDX-License-Identifier: MIT
#pragma once

// Shared by the in-process tests: services that record instead of acting,
// and a program run driven through its real widgets.

#include "toolkit/program.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>

namespace testsupport {

struct MessageRecord
{
    QString text;
    tk::MessageStyle style;
    QString title;
};

class FakeServices : public tk::Services
{
public:
    // Answered at once, as by a user who presses 確定 straight away.
    void messageBox(QWidget *owner, const QString &text, tk::MessageStyle style,
        const QString &title, std::function<void()> dismissed) override
    {
        messages.append({text, style, title});
        if (showsMessages)
            tk::Services::messageBox(owner, text, style, title, std::move(dismissed));
        else if (dismissed)
            dismissed();
    }
    bool openAddress(const QUrl &address) override
    {
        addresses.append(address);
        return openSucceeds;
    }

    QList<MessageRecord> messages;
    QList<QUrl> addresses;
    bool openSucceeds = true;
    bool showsMessages = false; // the real, modal box as well
};

// The menu's test windows, A to J, and its two addresses as they are opened.
// Made in run.cpp, with Run.
QStringList testWindows();
QUrl homePageAddress();
QUrl emailAddress();

// One run of the program with every window, started at the menu. Made in
// run.cpp, of the library a test of the whole program links; Run::flushDeletes
// alone serves a test of the toolkit too.
class Run
{
public:
    Run();
    ~Run();

    tk::Program &program() { return *m_program; }
    FakeServices &services() { return *m_services; }

    // The loaded window of that name, or null.
    tk::Form *form(QStringView name) const;
    QWidget *widget(QStringView name) const;
    // The only visible window; null when none or more than one is visible.
    tk::Form *visibleForm() const;

    // Opens a test from the menu by clicking its option; returns the test window.
    tk::Form *openTest(int letterIndex);
    // The same for the test of that window; null if the menu lists no such test.
    tk::Form *openTest(QStringView window);
    // Clicks the End-test button of the visible test window.
    void endTest();

    // Waits for the visible window to take the keyboard (waitForKeyboard).
    void waitUntilActive() const;

    // Destroys what unloading left for later.
    static void flushDeletes();

private:
    std::unique_ptr<tk::Program> m_program;
    FakeServices *m_services = nullptr;
};

// How long a window may take to show and to get the keyboard: only a fault
// takes this long.
constexpr int KeyboardCeilingMs = 10000;

// Waits until the window is on screen and holds the keyboard, as a user
// waits before typing; false when that has not happened by the ceiling.
// Where a program cannot activate its own windows (on Wayland the
// compositor does), the window gets the activation that a compositor gives
// a window it maps.
bool waitForKeyboard(QWidget *window);

// While it lives, every window is reported active the moment its platform
// window is made, before it shows, as the browser's platform does. Null
// where Qt's platform layer is out of reach.
std::unique_ptr<QObject> activateWindowsAsTheyAreMade();

// Waits for events until done holds, as processEvents(WaitForMoreEvents)
// waits, up to the ceiling; false if it never did. Unlike QTRY_VERIFY and
// QTest::qWait, which spin, this gives a browser its turn: there the
// program's timers run only then.
bool waitUntil(const std::function<bool()> &done, int ceilingMs = KeyboardCeilingMs);
// Lets the time pass the same way, whatever happens meanwhile.
void letTimePass(std::chrono::milliseconds time);

// Clicks a control in the middle of its rectangle, or at pos.
void click(QWidget *widget, QPoint pos = {});

QAccessibleInterface *accessible(QWidget *widget);

// Asks the widget for its context menu as the menu key does, at pos; returns
// the menu that opened, or null.
QMenu *openContextMenu(QWidget *widget, QPoint pos);
// The menu's entries without separators and without their shortcut column.
QStringList entryTexts(const QMenu *menu);

// Drops the offscreen platform's complaints about what it cannot do, so that
// the logs show only what matters. Call from initTestCase(), after Qt Test
// has put its own message handler in place.
void quietOffscreenWarnings();

} // namespace testsupport
