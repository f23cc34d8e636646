// SPDX-License-Identifier: MIT
#pragma once

class QString;

namespace tk {

class FormWidget;

// How loaded windows, their options and labels show to assistive technology,
// for the whole application; once.
void installAccessibility();

// Tells assistive technology that the window's group of options has a new name.
void optionGroupRenamed(FormWidget &window);
// Has a screen reader say the text, on behalf of the window.
void announce(FormWidget &window, const QString &text);

} // namespace tk
