// SPDX-License-Identifier: MIT
#pragma once

// What the windows should show after the events so far, worked out from the
// tests' rules alone: a small state machine per window, kept apart from the
// windows' own code. Texts come from the windows' public tables; which of
// them shows when is decided here.

#include "toolkit/form.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace randomevents {

// A user event as the toolkit raises it: the events that handlers answer.
struct Event
{
    enum class Kind { Click, Change };
    Kind kind = Kind::Click;
    QString window {};
    QString control {};
    int listIndex = -1; // Click of a list: the position selected then
    QString text {};    // Change: the text of the box then

    QString describe() const;
    bool operator==(const Event &other) const;
};

// How one control should look; what is left unset is not checked.
struct ControlLook
{
    std::optional<QString> caption;
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<int> listIndex;
    std::optional<QStringList> items;
    std::optional<QString> text;
};

// The state of one open window.
class WindowModel
{
public:
    virtual ~WindowModel() = default;

    // The Click of one of its controls, End-test button aside. Returns how
    // many messages the event brings up.
    virtual int click(const Event &event);
    // The Change of one of its text boxes; returns the messages it brings up.
    virtual int change(const Event &event);

    // The look of the controls whose look the state decides; every other
    // control shows its design caption, enabled, not chosen.
    virtual QHash<QString, ControlLook> look() const = 0;
    // Whether a label of this window may ever show this text.
    virtual bool isOwnText(const QString &text) const;
    // The state in a few words, for failure reports.
    virtual QString describe() const = 0;
    // Whether a test with an end has got there: a type, the last step.
    virtual bool finished() const { return false; }

protected:
    QStringList m_ownTexts; // besides the empty text and the design's captions
};

// Every text a window may show, by control: where the models take the texts
// that no public table holds (introductions, list items).
using TextSource = std::function<std::vector<tk::ShownText>(const QString &window)>;

// The whole program: which window shows, and its state.
class Model
{
public:
    explicit Model(TextSource texts)
        : m_texts(std::move(texts))
    {
    }

    // The program has started: the menu, fresh.
    void start();
    // Applies an event; returns why it could not have happened, or nothing.
    QString apply(const Event &event);
    // The visible window's title-bar close button.
    void close();

    bool ended() const { return m_ended; }
    QString window() const { return m_window; }
    const WindowModel &state() const { return *m_state; }
    // Whether the window showing now was opened since the last call.
    bool takeFreshOpening() { return std::exchange(m_freshOpening, false); }

    int expectedMessages() const { return m_messages; }
    const QList<QUrl> &expectedAddresses() const { return m_addresses; }

private:
    void open(const QString &window);

    TextSource m_texts;
    bool m_ended = true;
    QString m_window;
    std::unique_ptr<WindowModel> m_state;
    bool m_freshOpening = false;
    int m_messages = 0;
    QList<QUrl> m_addresses;
};

// The first characters of a text as the ordering test counts them, as a
// reader sees them (grapheme clusters), each by its first code point.
QList<char32_t> characters(const QString &text, qsizetype limit);

} // namespace randomevents
