#include "objectcount.h"

#include <QMap>
#include <QObject>
#include <QThread>

#ifdef PSYTEST_HAVE_QHOOKS
#include <QtCore/private/qhooks_p.h>
#endif

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace randomevents {

namespace {

std::atomic<qint64> live {0};
std::mutex bornLock;
std::unordered_set<QObject *> born; // since the mark

#ifdef PSYTEST_HAVE_QHOOKS
QHooks::AddQObjectCallback previousAdd = nullptr;
QHooks::RemoveQObjectCallback previousRemove = nullptr;

void added(QObject *object)
{
    ++live;
    {
        const std::lock_guard lock(bornLock);
        born.insert(object);
    }
    if (previousAdd)
        previousAdd(object);
}

void removed(QObject *object)
{
    --live;
    {
        const std::lock_guard lock(bornLock);
        born.erase(object);
    }
    if (previousRemove)
        previousRemove(object);
}
#endif

} // namespace

bool countObjects()
{
#ifdef PSYTEST_HAVE_QHOOKS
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

qint64 liveObjects()
{
    return live;
}

void markObjects()
{
    const std::lock_guard lock(bornLock);
    born.clear();
}

QStringList objectsSinceMark()
{
    QMap<QString, int> classes;
    {
        const std::lock_guard lock(bornLock);
        for (QObject *object : born) {
            // Only this thread's objects can be looked at safely.
            if (object->thread() == QThread::currentThread())
                ++classes[QString::fromLatin1(object->metaObject()->className())];
        }
    }
    QStringList described;
    for (auto it = classes.begin(); it != classes.end(); ++it)
        described.append(it.key() + u" ×" + QString::number(it.value()));
    return described;
}

} // namespace randomevents
