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
// Whether a screen reader would hear an announcement.
bool anyoneListens();
// Has a screen reader say the text, on behalf of the window; in a browser,
// through Qt's one live region, so that it is heard once.
void announce(FormWidget &window, const QString &text);

} // namespace tk
