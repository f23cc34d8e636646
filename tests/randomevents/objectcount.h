#pragma once

#include <QStringList>

namespace randomevents {

// Counts the QObjects alive in the process from the first call on, through
// Qt's object hooks; false when this build has no access to them.
bool countObjects();
// The change in live QObjects since counting began.
qint64 liveObjects();
// From now on, remembers which objects are made, until they go.
void markObjects();
// The classes of the objects made since the mark that are still alive.
QStringList objectsSinceMark();

} // namespace randomevents
