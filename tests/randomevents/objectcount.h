// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace randomevents {

// Follows the QObjects made from the first call on, through Qt's object
// hooks; false when this build has no access to them.
bool countObjects();
// From now on, remembers which objects are made, until they go.
void markObjects();

// The program's objects among those made since the mark that are still
// alive: its widgets, its windows (tk::Program, tk::Window, tk::Form) and
// whatever those own, such as a window's handler object. What Qt makes for
// itself (the clipboard's data, a thread pool's threads, gestures) is not
// the program's, and differs between Qt versions.
struct Census
{
    qint64 count = 0;
    QString classes; // "tk::Label ×2, QTimer ×1"
};
Census programObjectsSinceMark();

} // namespace randomevents
