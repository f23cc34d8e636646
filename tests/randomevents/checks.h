// SPDX-License-Identifier: MIT
#pragma once

// The invariants that must hold after every action. Each returns what broke,
// in words, or the empty text when it holds.

#include "model.h"

namespace testsupport {
class Run;
}

namespace randomevents {

// One window shows and no other is loaded; none once the program has ended.
QString checkWindows(testsupport::Run &run, const Model &model);

// Every control of the window shows what the state allows: captions,
// enabled states, the option marked, the list and the text boxes; and no
// label shows a text that is not the window's own.
QString checkLook(const tk::Form &form, const WindowModel &state);

// The messages shown and the addresses opened are those the events called for.
QString checkServices(testsupport::Run &run, const Model &model);

// A window just opened has the keyboard where its design puts it first.
QString checkOpeningFocus(const tk::Form &form);

// The keyboard is nowhere but in the window that shows.
QString checkFocus(const tk::Form &form);

} // namespace randomevents
