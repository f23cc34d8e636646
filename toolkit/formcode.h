// SPDX-License-Identifier: MIT
#pragma once

// Where the windows' code meets the toolkit, and the only place: the code of
// a window (the menu, each test) derives from FormCode and works its window
// through FormUi, by the handles of its design. Each front end of the
// toolkit implements FormUi, over Qt's widgets on the desktop or over the
// document in a browser, and none of this depends on either; a window's code
// compiles with these headers alone.
//
// A property set shows at once and raises no event. Events come one at a
// time, each handler running to its end; a handler may unload its own window
// and carry on.

#include "design.h"
#include "text.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tk {

enum class MessageStyle {
    Critical = 16, // stop icon, OK only
};

// A text that a window may show, and where: every text of every control in
// every state, so that checks can prove that all of them fit. A text with no
// control (a passing notice, say) only needs its glyphs.
struct ShownText
{
    Text control;
    Text text;
};

using Handler = std::function<void()>;

// How long a window must be quiet before its news is read out: over the
// 0.1 s in which a screen reader may pass over a second announcement, and
// short enough to follow a click without a lag.
inline constexpr std::chrono::milliseconds NewsQuiet {200};

// A loaded window, as its code sees it.
class FormUi
{
public:
    virtual void setCaption(Control<Label> label, TextView caption) = 0;
    virtual void setCaption(Control<OptionButton> option, TextView caption) = 0;
    // false clears the mark, even inside an exclusive group.
    virtual void setValue(Control<OptionButton> option, bool value) = 0;
    // A disabled control can't be chosen and raises no Click.
    virtual void setEnabled(Control<OptionButton> option, bool enabled) = 0;
    virtual void setEnabled(Control<CommandButton> button, bool enabled) = 0;
    // Appended: the list is unsorted.
    virtual void addItem(Control<ListBox> list, TextView item) = 0;
    // 0-based position of the selected item, -1 if none.
    virtual int listIndex(Control<ListBox> list) const = 0;
    virtual Text text(Control<TextBox> box) const = 0;
    // The first characters of the text as a reader sees them, at most
    // atMost, as views into it: extended grapheme clusters, so that a
    // letter with its combining marks, an emoji sequence, a flag, a Hangul
    // syllable of jamo or CR LF is one. Each front end segments by the
    // Unicode rules its platform carries.
    virtual std::vector<TextView> characters(TextView text, std::size_t atMost) const = 0;

    // The user may select the label's text and copy it; the focus stays.
    virtual void setSelectable(Control<Label> label) = 0;
    // The label is a link to the address (which its Click handler opens):
    // it takes the focus, and Enter and Space click it.
    virtual void setLink(Control<Label> label, TextView address) = 0;
    // The label says what is typed into the box, and is read with it.
    virtual void setDescribes(Control<Label> label, Control<TextBox> box) = 0;
    // The label beside the option says what the option stands for, and is
    // read with it.
    virtual void setTopic(Control<OptionButton> option, Control<Label> topic) = 0;
    // The button that goes back where the window came from: a browser's Back
    // presses it.
    virtual void setCancelButton(Control<CommandButton> button) = 0;
    // A passing note under the label, once the event in hand is over.
    virtual void showNote(Control<Label> label, TextView note) = 0;
    // What assistive technology calls the options that sit on the window itself.
    virtual void setOptionGroupName(TextView name) = 0;

    // Handlers for as long as this load lasts. Click: the user chose the
    // option, pressed the button or the label, selected an item (focus
    // alone chooses nothing). Change: after every change of the text.
    virtual void onClick(Control<Label> label, Handler handler) = 0;
    virtual void onClick(Control<OptionButton> option, Handler handler) = 0;
    virtual void onClick(Control<CommandButton> button, Handler handler) = 0;
    virtual void onClick(Control<ListBox> list, Handler handler) = 0;
    virtual void onChange(Control<TextBox> box, Handler handler) = 0;

    // What the window says before any choice, read out as it opens.
    virtual void setIntroduction(TextView text) = 0;
    // Has a screen reader say what the user's action brought on screen,
    // once the action is over; news of quick actions comes as one, the
    // latest, once the window has been quiet for NewsQuiet.
    virtual void tell(TextView news) = 0;
    // The system's message box over this window, modal; then runs once it is
    // dismissed, unless this load is over by then.
    virtual void showMessage(TextView text, MessageStyle style, TextView title, Handler then) = 0;

    // Other windows by name: false if there is none of that name. Loading
    // builds the window hidden and raises its Load; a loaded one stays as it is.
    virtual bool loadWindow(TextView name) = 0;
    // Modeless: shown and activated, the call returns at once.
    virtual void showWindow(TextView name) = 0;
    // This window: destroyed, no handler of it runs again; the running one carries on.
    virtual void unload() = 0;
    // Ends the run at once: every window is unloaded and no handler runs again.
    virtual void endProgram() = 0;
    // Hands the address to the program registered for it; false when none
    // could be started.
    virtual bool openAddress(TextView address) = 0;

protected:
    ~FormUi() = default;
};

// The code of one loaded window: made afresh for every load, with the state
// that the window keeps as members. Subclasses bind their handlers in
// bindEvents() and set their opening state in onLoad().
class FormCode
{
public:
    explicit FormCode(const WindowDesign &design)
        : m_design(design)
    {
    }
    virtual ~FormCode() = default;
    FormCode(const FormCode &) = delete;
    FormCode &operator=(const FormCode &) = delete;

    const WindowDesign &design() const { return m_design; }
    TextView name() const { return m_design.name; }
    // Every text this window can show, for the fit and glyph checks.
    virtual std::vector<ShownText> shownTexts() const = 0;

    // The front end, as it loads the window: its controls built, then the
    // handlers bound, then (the keyboard order set) the Load event.
    void bind(FormUi &ui)
    {
        m_ui = &ui;
        bindEvents();
    }
    void raiseLoad() { onLoad(); }

    FormUi &ui() const { return *m_ui; }

protected:
    virtual void bindEvents() { }
    virtual void onLoad() { }

private:
    const WindowDesign &m_design;
    FormUi *m_ui = nullptr;
};

using FormFactory = std::function<std::unique_ptr<FormCode>()>;

// Where the program's windows are made known by their names.
class WindowRegistry
{
public:
    virtual void addWindow(TextView name, FormFactory factory) = 0;

protected:
    ~WindowRegistry() = default;
};

} // namespace tk
