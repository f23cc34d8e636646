// SPDX-License-Identifier: MIT
#include "objectcount.h"

#include "toolkit/form.h"
#include "toolkit/program.h"

#include <QMap>
#include <QThread>
#include <QWidget>

#ifdef PSYTEST_HAVE_QHOOKS
#include <QtCore/private/qhooks_p.h>
#endif

#include <mutex>
#include <unordered_set>

namespace randomevents {

namespace {

// Guards the set below, since Qt calls the hooks on whichever thread makes or destroys a QObject.
std::mutex bornLock;
std::unordered_set<QObject *> born; // since the mark

#ifdef PSYTEST_HAVE_QHOOKS
QHooks::AddQObjectCallback previousAdd = nullptr;
QHooks::RemoveQObjectCallback previousRemove = nullptr;

// Stores only the address, as the object is still being constructed when Qt calls this. The lock
// is let go before the earlier hook runs: if that hook made a QObject itself, this function would
// be entered again and block on its own mutex.
void added(QObject *object)
{
    {
        const std::lock_guard lock(bornLock);
        born.insert(object);
    }
    if (previousAdd)
        previousAdd(object);
}

// Keeps dead pointers out of the set, so that the census can dereference what it finds there.
// Erasing an object made before the mark does nothing.
void removed(QObject *object)
{
    {
        const std::lock_guard lock(bornLock);
        born.erase(object);
    }
    if (previousRemove)
        previousRemove(object);
}
#endif

// Starts at the object itself and climbs its parents, so a plain timer several levels below a
// widget still counts.
bool ownedByProgram(const QObject *object)
{
    for (; object; object = object->parent()) {
        if (object->isWidgetType() || qobject_cast<const tk::Program *>(object)
            || qobject_cast<const tk::Window *>(object) || qobject_cast<const tk::Form *>(object))
            return true;
    }
    return false;
}

} // namespace

bool countObjects()
{
#ifdef PSYTEST_HAVE_QHOOKS
    // A static initialiser runs once, so a repeated call does not save our own hooks as the
    // previous ones, which would then call themselves without end.
    static const bool installed = [] {
        previousAdd = reinterpret_cast<QHooks::AddQObjectCallback>(qtHookData[QHooks::AddQObject]);
        previousRemove
            = reinterpret_cast<QHooks::RemoveQObjectCallback>(qtHookData[QHooks::RemoveQObject]);
        qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&removed);
        return true;
    }();
    return installed;
#else
    return false;
#endif
}

void markObjects()
{
    const std::lock_guard lock(bornLock);
    born.clear();
}

Census programObjectsSinceMark()
{
    Census census;
    QMap<QString, int> classes;
    {
        // Held for the whole walk, because an insert or erase from another thread would upset the
        // iteration.
        const std::lock_guard lock(bornLock);
        for (QObject *object : born) {
            // Only this thread's objects can be looked at safely; the
            // program's all live in it.
            if (object->thread() == QThread::currentThread() && ownedByProgram(object)) {
                ++census.count;
                ++classes[QString::fromLatin1(object->metaObject()->className())];
            }
        }
    }
    // The map hands out its keys sorted, so the text does not depend on the order of the hash set.
    QStringList described;
    for (auto it = classes.begin(); it != classes.end(); ++it)
        described.append(it.key() + u" ×" + QString::number(it.value()));
    census.classes = described.join(u", ");
    return census;
}

} // namespace randomevents
