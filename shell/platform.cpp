// SPDX-License-Identifier: MIT
#include "platform.h"

#include "identity.h"

#include "toolkit/desktop.h"
#include "toolkit/language.h"

#include <QCoreApplication>
#include <QMutex>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace shell {

using namespace Qt::StringLiterals;

namespace {

// The session the program was started in, as the platform's choice sees it.
Session thisSession(int argc, char *argv[])
{
    Session session {
        .askedPlatform = qgetenv("QT_QPA_PLATFORM"),
        .waylandDisplay = qgetenv("WAYLAND_DISPLAY"),
        .x11Display = qgetenv("DISPLAY"),
        .arguments = {},
    };
    for (int index = 0; index < argc; ++index)
        session.arguments.append(argv[index]);
    return session;
}

bool isPlatformOption(const QByteArray &argument)
{
    return argument == "-platform" || argument == "--platform";
}

// The platform the user named: the last "-platform NAME" or "--platform
// NAME" on the command line, which Qt takes before anything else, else the
// variable's.
QByteArray askedPlatform(const Session &session)
{
    QByteArray asked = session.askedPlatform;
    for (qsizetype index = 1; index + 1 < session.arguments.size(); ++index) {
        if (isPlatformOption(session.arguments[index]))
            asked = session.arguments[++index];
    }
    return asked;
}

// What Qt says while the platform starts, kept to be printed once it has.
struct Message
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

struct Watch
{
    QMutex mutex;
    QtMessageHandler previous = nullptr;
    std::vector<Message> held;
    QByteArray failure; // the line that ends a start without a platform
};

Watch &watch()
{
    static Watch watch;
    return watch;
}

void holdBack(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Watch &held = watch();
    if (type == QtFatalMsg) {
        // Nothing else is fatal while the application is made; Qt would
        // abort after its message, and leave a core.
        std::fwrite(held.failure.constData(), 1, size_t(held.failure.size()), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const QMutexLocker lock(&held.mutex);
    held.held.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

} // namespace

QString platformFailure(const Session &session, bool chinese)
{
    const QByteArray asked = askedPlatform(session);
    QString missing;
    if (!asked.isEmpty()) {
        missing = (chinese ? u"平台「%1」無法啟動"_s : u"the platform \"%1\" cannot start"_s)
                      .arg(QString::fromLocal8Bit(asked));
    } else if (session.x11Display.isEmpty() && session.waylandDisplay.isEmpty()) {
        missing = chinese ? u"沒有可用的顯示伺服器：DISPLAY 與 WAYLAND_DISPLAY 都未設定"_s
                          : u"no display: neither DISPLAY nor WAYLAND_DISPLAY is set"_s;
    } else {
        QStringList displays;
        if (!session.x11Display.isEmpty())
            displays.append(u"DISPLAY=%1"_s.arg(QString::fromLocal8Bit(session.x11Display)));
        if (!session.waylandDisplay.isEmpty())
            displays.append(
                u"WAYLAND_DISPLAY=%1"_s.arg(QString::fromLocal8Bit(session.waylandDisplay)));
        missing = (chinese ? u"無法連上顯示伺服器（%1）"_s : u"no display can be reached (%1)"_s)
                      .arg(displays.join(u", "_s));
    }
#ifdef Q_OS_WIN
    constexpr QStringView platforms = u"-platform windows|offscreen";
#else
    constexpr QStringView platforms = u"-platform xcb|wayland|offscreen";
#endif
    const QString choose = chinese ? u"；請以「%1」選擇平台。"_s.arg(platforms)
                                   : u"; choose a platform with %1"_s.arg(platforms);
    return ApplicationName + u": "_s + missing + choose;
}

PlatformStart::PlatformStart(int argc, char *argv[])
{
    const Session session = thisSession(argc, argv);
    Watch &held = watch();
    held.failure = (platformFailure(session, tk::prefersChinese()) + u'\n').toLocal8Bit();
    held.previous = qInstallMessageHandler(holdBack);
}

PlatformStart::~PlatformStart()
{
    started();
}

void PlatformStart::started()
{
    Watch &held = watch();
    if (!held.previous)
        return;
    qInstallMessageHandler(held.previous);
    std::vector<Message> messages;
    {
        const QMutexLocker lock(&held.mutex);
        messages.swap(held.held);
    }
    for (const Message &message : messages) {
        const QMessageLogContext context(message.file.isNull() ? nullptr : message.file.constData(),
            message.line, message.function.isNull() ? nullptr : message.function.constData(),
            message.category.isNull() ? nullptr : message.category.constData());
        held.previous(message.type, context, message.text);
    }
    held.previous = nullptr;
}

QByteArray preferredPlatform(const Session &session)
{
#ifdef Q_OS_WIN
    // A DISPLAY there belongs to an X server for other programs.
    Q_UNUSED(session)
    return {};
#else
    if (!askedPlatform(session).isEmpty())
        return {};
    if (session.waylandDisplay.isEmpty() || session.x11Display.isEmpty())
        return {};
    // Wayland still serves if the X server cannot be reached.
    return QByteArrayLiteral("xcb;wayland");
#endif
}

void choosePlatform(int argc, char *argv[])
{
    const Session session = thisSession(argc, argv);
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
