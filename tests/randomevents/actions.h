// SPDX-License-Identifier: MIT
#pragma once

// What the random user does: one action at a time, chosen from what the
// window on screen offers, each with a one-line description.

#include "model.h"

#include <QPoint>
#include <QRandomGenerator>

#include <optional>

namespace testsupport {
class Run;
}

namespace randomevents {

struct Action
{
    enum class Kind {
        Click,     // a control, or the window's background when control is empty
        CtrlClick, // with Ctrl held
        Key,       // one key, to the control with the focus or else the window
        Type,      // into a text box, key by key; what has no key comes as input-method text
        Paste,     // into a text box, from the clipboard with Ctrl+V
        Clear,     // a text box: Ctrl+A, then Backspace
        Close,     // the window's title-bar close button
        Restart,   // the program has ended: start it again
    };

    Kind kind = Kind::Restart;
    QString window {};
    QString control {};
    int item = -1; // a list's item
    QPoint at {};
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers {};
    QString text {};
    QString focus {}; // where a key goes, as chosen

    QString describe() const;
};

// Chooses the next action for what shows now: mostly the window's own
// inputs, with enough weight on going deeper that tests run to their end.
class Generator
{
public:
    explicit Generator(quint64 seed)
        : m_random(seed)
    {
    }

    Action next(const Model &model, const tk::Form &visible);

private:
    int below(int bound) { return int(m_random.bounded(bound)); }
    bool chance(int percent) { return below(100) < percent; }
    QPoint pointIn(const QWidget &widget);
    QString text(bool typed);
    QString character(bool typed);

    Action click(const tk::Form &form, const QString &control);
    Action anyControl(const tk::Form &form);
    Action key(const tk::Form &form);
    Action editBox(const tk::Form &form);
    Action listItem(const tk::Form &form);

    QRandomGenerator m_random;
};

// Whether the platform's clipboard keeps what is put on it. A compositor
// without a seat (headless weston) has no clipboard: a paste there brings
// nothing. Asked once, on the first call.
bool clipboardKeepsText();

// The events a mouse action must raise, or nothing where no prediction is
// made (keys: the toolkit's way through the focus is its own).
std::optional<QList<Event>> expectedEvents(
    const Action &action, const Model &model, const tk::Form &form);

// Plays the action on the program. Restart is the driver's.
void perform(const Action &action, testsupport::Run &run);

} // namespace randomevents
