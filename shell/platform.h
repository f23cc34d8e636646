// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace shell {

// What the platform choice reads of the session and the command line.
struct Session
{
    QByteArray askedPlatform;  // QT_QPA_PLATFORM
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray x11Display;     // DISPLAY
    QByteArrayList arguments;  // argv, the program's name first
};

// The platforms to hand Qt, in order, where the user asked for none: X
// through XWayland on a Wayland session that offers it, since only X lets a
// window keep its position and its frame. Empty leaves the choice to Qt.
QByteArray preferredPlatform(const Session &session);

// Makes that choice for the QApplication made next; call it before.
void choosePlatform(int argc, char *argv[]);

// What the program says, in one line, when no platform starts: what is
// missing (a display, or the platform asked for) and how to choose one.
QString platformFailure(const Session &session, bool chinese);

// From its making until started(), holds back what Qt says while it starts
// its platform. Should none start, Qt's fatal message and its list of
// plugins give way to platformFailure() for the session as it is now, and
// the program ends with status 1; once one has, what Qt said goes on to be
// printed as it would have been. One at a time, before the application.
class PlatformStart
{
public:
    PlatformStart(int argc, char *argv[]);
    ~PlatformStart();
    PlatformStart(const PlatformStart &) = delete;
    PlatformStart &operator=(const PlatformStart &) = delete;

    // The application has its platform.
    void started();
};

// Whether the desktop lays its windows out in tiles (sway, i3), where only a
// window of one size, least and greatest, floats at that size.
bool desktopTilesWindows();

} // namespace shell
