// SPDX-License-Identifier: MIT
#pragma once

namespace tk {

// Fusion, with the metrics the layouts were made for, Qt's own message-box
// icons, and captions drawn on a scaled screen as crisp as at 96 dpi; for the
// whole application.
void installStyle();

} // namespace tk
