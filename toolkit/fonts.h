// SPDX-License-Identifier: MIT
#pragma once

#include "design.h"

#include <QFont>
#include <QStringList>

namespace tk {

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

} // namespace tk
