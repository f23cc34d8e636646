// SPDX-License-Identifier: MIT
// The program in a browser's page: every window, from the menu on. The
// page's events drive it from here on; main returns at once.

#include "app/registry.h"
#include "shell/menu.h"
#include "toolkit/document/page.h"

int main()
{
    static tk::document::Program program;
    app::registerWindows(program);
    program.start(shell::MainMenu::Name);
    return 0;
}
