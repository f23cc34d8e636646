// SPDX-License-Identifier: MIT
#pragma once

namespace tk {
class WindowRegistry;
}

namespace app {

// Makes every window of the program known by its name: the menu and the ten
// test windows. The one place that knows them all, above the shell and the
// tests alike, and the same whichever front end draws them.
void registerWindows(tk::WindowRegistry &program);

} // namespace app
