#pragma once

#include "design.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>

class QWidget;

namespace tk {

// "MS Sans Serif" is not to be had outside Windows, and it has no Chinese
// glyphs anyway. Its stand-ins are Ming faces whose line height equals their
// pixel size, as the layouts assume; the first one installed wins.
QStringList textFontFamilies();
// Whether the first choice of the chain, or one of its stand-ins, is installed.
bool hasTextFont();

// Sizes go by pixels at 96 dpi, as the layouts' twips do, so that text and
// geometry scale together on any screen.
QFont fontFor(const Font &font);
// The program's own light palette, complete in every role and colour group,
// whatever the desktop's theme or colour scheme.
const QPalette &lightPalette();
QColor colourFor(Colour colour);

// Font and colours of a control from its design line.
void applyAppearance(QWidget &widget, Colour foreColour, const Font &font);

// Style, palette, default font and accessibility of the whole application;
// once. The palette is kept when the desktop's theme changes later.
void installAppearance();

} // namespace tk
