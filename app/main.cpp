// SPDX-License-Identifier: MIT
#include "app/registry.h"
#include "shell/menu.h"
#include "shell/platform.h"
#include "shell/startup.h"
#include "toolkit/desktop.h"
#include "toolkit/fonts.h"
#include "toolkit/program.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = shell::answerCommandLine(argc, argv))
        return *answered;
#ifdef Q_OS_WIN
    // While it runs, for the uninstaller to see (cmake/Windows.cmake); the
    // system closes it with the process.
    CreateMutexW(nullptr, FALSE, L"psytest-running");
#endif
    shell::QtArguments arguments(argc, argv);
    int &count = arguments.count();
    char **values = arguments.values();
    shell::PlatformStart start(count, values);
    shell::choosePlatform(count, values);
    tk::preferFreeTypeText(count, values);
    tk::keepScaleWhole();
    QApplication app(count, values);
    start.started();
    // Wayland matches the window to the desktop entry by this name.
    QApplication::setDesktopFileName(QStringLiteral(PSYTEST_APP_ID));
    shell::setUpApplication();

    tk::Program program;
    shell::setUpProgram(program);
    app::registerWindows(program);
    QObject::connect(
        &program, &tk::Program::ended, &app, [] { tk::exitApplication(0); }, Qt::QueuedConnection);
    program.start(shell::MainMenu::Name);
    return app.exec();
}
