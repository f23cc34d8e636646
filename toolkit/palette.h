// SPDX-License-Identifier: MIT
#pragma once

#include "design.h"

#include <QColor>
#include <QPalette>

namespace tk {

// The program's own light palette, complete in every role and colour group,
// whatever the desktop's theme or colour scheme.
const QPalette &lightPalette();
// A colour of the design: its own RGB, or a system colour from the palette.
QColor colourFor(Colour colour);

// Gives the application that palette, and keeps it when the desktop's theme
// or colours change later.
void keepLightPalette();

} // namespace tk
