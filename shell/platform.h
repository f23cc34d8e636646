// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayList>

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

// Whether the desktop lays its windows out in tiles (sway, i3), where only a
// window of one size, least and greatest, floats at that size.
bool desktopTilesWindows();

} // namespace shell
