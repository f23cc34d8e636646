// SPDX-License-Identifier: MIT
#pragma once

#include "design.h"

class QWidget;

namespace tk {

// The look of the windows, put together from the style, the palette and the
// fonts.

// Font and colours of a control from its design line.
void applyAppearance(QWidget &widget, Colour foreColour, const Font &font);

// Style, palette and default font of the whole application; once. The
// palette is kept when the desktop's theme changes later.
void installAppearance();

} // namespace tk
