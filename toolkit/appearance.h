#pragma once

#include "design.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>

class QWidget;

namespace tk {

class FormWidget;

// "MS Sans Serif" is not to be had outside Windows, and it has no Chinese
// glyphs anyway. Its stand-in is a Ming face whose line height equals its
// pixel size, as the layouts assume: a cut of AR PL UMing TW that the program
// carries (resources/fonts), first in the chain, whatever fonts the system
// has. The rest of the chain serves for what a user types that it lacks.
QStringList textFontFamilies();
// Where the face the program carries is, among the resources.
QString textFacePath();
// Registers that face, once; whether it is there to draw the texts.
bool hasTextFont();

// Before the application is made: Windows' own font engine makes that face a
// pixel wider and taller than the layouts allow, so the windows platform
// draws through Qt's FreeType engine, as elsewhere, unless its options were
// chosen (QT_QPA_PLATFORM or -platform with a colon).
void preferFreeTypeText(int argc, char *argv[]);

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

// Tells assistive technology that the window's group of options has a new name.
void optionGroupRenamed(FormWidget &window);
// Has a screen reader say the text, on behalf of the window.
void announce(FormWidget &window, const QString &text);

} // namespace tk
