// SPDX-License-Identifier: MIT
// The program's own start-up, as shell/main.cpp has it, measured: the
// layer, the shell, the menu's design and Load; then the switches, made by
// clicking the menu's options and the End-test buttons.

#include "harness.h"

#include "app/registry.h"
#include "shell/menu.h"
#include "shell/startup.h"
#include "toolkit/fonts.h"
#include "toolkit/program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    tk::preferFreeTypeText(argc, argv);
    shell::setIdentity();
    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral(PSYTEST_APP_ID));
    bench::Request request;
    if (!bench::setUp(QApplication::arguments(), request))
        return 2;
    shell::setUpApplication();

    tk::Program program;
    QString open; // the test window on screen
    shell::setUpProgram(program);
    app::registerWindows(program);
    QObject::connect(
        &program, &tk::Program::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (request.mode == bench::Request::Mode::Startup) {
        bench::quitAfterFirstPaint();
    } else {
        bench::Switcher switcher;
        for (tk::TextView window : shell::MainMenu::testWindows())
            switcher.windows.append(tk::toQString(window));
        auto loaded = [&program](QStringView name) {
            return program.existingWindow(name)->form();
        };
        // The switcher outlives this block: it holds copies, and references to main's locals.
        switcher.open = [&open, loaded, windows = switcher.windows](int index) {
            open = windows[index];
            loaded(shell::MainMenu::Name)->option(tk::numberedName(u"Option", index + 1))->click();
        };
        switcher.back = [&open, loaded] {
            loaded(open)->command(u"Command1")->click();
        };
        if (!bench::runSwitches(switcher, request))
            return 2;
    }
    program.start(shell::MainMenu::Name);
    return QApplication::exec();
}
