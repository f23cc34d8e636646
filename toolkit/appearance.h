#pragma once

#include "design.h"

#include <QColor>
#include <QFont>
#include <QStringList>

class QWidget;

namespace tk {

class FormWidget;

// "MS Sans Serif" is not to be had outside Windows, and it has no Chinese
// glyphs anyway. Its stand-ins are Ming faces whose line height equals their
// pixel size, as the layouts assume; the first one installed wins.
QStringList textFontFamilies();
// Whether the first choice of the chain, or one of its stand-ins, is installed.
bool hasTextFont();

// Sizes go by pixels at 96 dpi, as the layouts' twips do, so that text and
// geometry scale together on any screen.
QFont fontFor(const Font &font);
QColor colourFor(Colour colour);

// Font and colours of a control from its design line.
void applyAppearance(QWidget &widget, Colour foreColour, const Font &font);

// Style, default font and accessibility of the whole application; once.
void installAppearance();

// Tells assistive technology that the window's group of options has a new name.
void optionGroupRenamed(FormWidget &window);
// Has a screen reader say the text, on behalf of the window.
void announce(FormWidget &window, const QString &text);

} // namespace tk
