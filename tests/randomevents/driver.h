// SPDX-License-Identifier: MIT
#pragma once

// Plays a seeded run of random user actions against the whole program,
// starting it again whenever it ends, and checks the invariants after
// every action.

#include "actions.h"

#include <QMap>

#include <memory>

namespace testsupport {
class Run;
}

namespace randomevents {

class EventTap;

struct Figures
{
    qint64 actions = 0;
    qint64 starts = 0;
    qint64 events = 0;
    qint64 messages = 0;
    QMap<QString, qint64> openings; // by window, the menu's returns included
    QMap<QString, qint64> finished; // by window: visits that reached a type or the last step
    QString line(quint64 seed, qint64 milliseconds) const;
};

// What broke, and where.
struct Failure
{
    qint64 action = -1; // its index; -1: nothing broke
    QString invariant {};
    QString state {};
    QList<Action> actions {}; // since the program last started, the failing one last
    qint64 firstAction = 0;

    bool failed() const { return action >= 0; }
};

class Driver
{
public:
    explicit Driver(quint64 seed);
    ~Driver();

    // Plays that many actions, or up to the first one after which an
    // invariant breaks.
    Failure play(qint64 count);
    // The same actions again, on a fresh start of the program; the failure
    // they lead to, if any.
    static Failure replay(const QList<Action> &actions);

    Figures figures() const;
    // The actions since the program last started.
    const QList<Action> &sinceStart() const { return m_sinceStart; }

private:
    QString act(const Action &action);
    QString check(bool reopened);
    void start();
    QString stop();
    std::vector<tk::ShownText> textsOf(const QString &window);

    quint64 m_seed;
    Generator m_generator;
    Model m_model;
    std::unique_ptr<EventTap> m_tap;
    std::unique_ptr<testsupport::Run> m_run;
    QHash<QString, std::vector<tk::ShownText>> m_texts;
    QList<Action> m_sinceStart;
    Figures m_figures;

    // What the process holds without the program, and with the menu alone.
    qsizetype m_widgetsBefore = 0;
    qsizetype m_widgetsAtMenu = 0;
    qint64 m_objectsAtMenu = 0; // the program's
    QSet<QString> m_referenced; // the windows opened since the program started
    bool m_firstReference = false;
};

// The fewest of the failure's actions that still fail when played on a
// fresh start; empty when even all of them do not.
QList<Action> shrink(const Failure &failure);

// The failure in full: seed, action, invariant and the actions to replay.
QString report(quint64 seed, const Failure &failure, const QList<Action> &shortest);

} // namespace randomevents
