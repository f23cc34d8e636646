// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/text.h"

namespace tk {
class FormCode;
}

namespace shell {

// Replaces the current window by the named one: the next window is loaded
// while still hidden, the current one unloaded, and only then the next one
// shown, so that exactly one window is visible and the run never runs out of
// loaded windows in between. Does nothing if there is no such window.
void switchTo(tk::FormCode &current, tk::TextView next);

} // namespace shell
