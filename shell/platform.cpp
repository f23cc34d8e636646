// SPDX-License-Identifier: MIT
#include "platform.h"

#include "toolkit/desktop.h"

#include <QCoreApplication>

namespace shell {

#ifndef Q_OS_WIN
namespace {

// Qt reads "-platform NAME" and "--platform NAME" before anything else.
bool asksForPlatform(const QByteArrayList &arguments)
{
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (arguments[index] == "-platform" || arguments[index] == "--platform")
            return true;
    }
    return false;
}

} // namespace
#endif

QByteArray preferredPlatform(const Session &session)
{
#ifdef Q_OS_WIN
    // A DISPLAY there belongs to an X server for other programs.
    Q_UNUSED(session)
    return {};
#else
    if (!session.askedPlatform.isEmpty() || asksForPlatform(session.arguments))
        return {};
    if (session.waylandDisplay.isEmpty() || session.x11Display.isEmpty())
        return {};
    // Wayland still serves if the X server cannot be reached.
    return QByteArrayLiteral("xcb;wayland");
#endif
}

void choosePlatform(int argc, char *argv[])
{
    Session session {
        .askedPlatform = qgetenv("QT_QPA_PLATFORM"),
        .waylandDisplay = qgetenv("WAYLAND_DISPLAY"),
        .x11Display = qgetenv("DISPLAY"),
        .arguments = {},
    };
    for (int index = 0; index < argc; ++index)
        session.arguments.append(argv[index]);
    const QByteArray platform = preferredPlatform(session);
    if (platform.isEmpty())
        return;
    // Qt reads the variable when the application is made; the programs it
    // starts later (a browser, a mail program) make their own choice.
    qputenv("QT_QPA_PLATFORM", platform);
    qAddPreRoutine([] { qunsetenv("QT_QPA_PLATFORM"); });
}

bool desktopTilesWindows()
{
    // Each hands its programs the address of its control socket.
    if (qEnvironmentVariableIsSet("SWAYSOCK") || qEnvironmentVariableIsSet("I3SOCK"))
        return true;
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower().split(':');
    // A program that i3 did not start has neither: i3 says so on the root.
    return desktops.contains("sway") || desktops.contains("i3") || tk::windowManagerTiles();
}

} // namespace shell
