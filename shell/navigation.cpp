// SPDX-License-Identifier: MIT
#include "navigation.h"

#include "toolkit/formcode.h"

namespace shell {

// Replaces one window by another through the current form's FormUi; a failed load returns before
// anything is unloaded.
void switchTo(tk::FormCode &current, tk::TextView next)
{
    tk::FormUi &ui = current.ui();
    if (!ui.loadWindow(next))
        return;
    ui.unload();
    ui.showWindow(next);
}

} // namespace shell
