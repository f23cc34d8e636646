// SPDX-License-Identifier: MIT
#include "navigation.h"

#include "toolkit/program.h"

namespace shell {

// Resolves the name before any window changes, so a failed lookup leaves the current window
// loaded.
void switchTo(tk::Form &current, QStringView next)
{
    tk::Window *target = current.program().window(next);
    if (!target)
        return;
    target->load();
    current.window().unload();
    target->show();
}

} // namespace shell
