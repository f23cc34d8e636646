// SPDX-License-Identifier: MIT
#include "appearance.h"

#include "fonts.h"
#include "palette.h"
#include "style.h"

#include <QApplication>
#include <QWidget>

namespace tk {

void applyAppearance(QWidget &widget, Colour foreColour, const Font &font)
{
    // Every role is set, so that nothing is inherited from a frame's colours.
    const QPalette &base = lightPalette();
    const QBrush own(colourFor(foreColour));
    QPalette palette = base;
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        for (auto group : {QPalette::Active, QPalette::Inactive})
            palette.setBrush(
                group, role, foreColour == DefaultColour ? base.brush(group, role) : own);
        palette.setBrush(QPalette::Disabled, role, base.brush(QPalette::Disabled, role));
    }
    // What the container gives already is not given again: a palette or a
    // font of a control's own is resolved afresh for it, and each font of its
    // own is looked up in the font database again when it is first drawn.
    if (widget.palette() != palette)
        widget.setPalette(palette);
    const QFont wanted = fontFor(font);
    if (widget.font() != wanted)
        widget.setFont(wanted);
}

void installAppearance()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    hasTextFont();
    installStyle();
    keepLightPalette();
    QApplication::setFont(fontFor(DefaultFont));
}

} // namespace tk
