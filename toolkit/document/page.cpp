// SPDX-License-Identifier: MIT
#include "page.h"

#include <algorithm>
#include <cassert>

// The page's side, in page.js: texts pass as UTF-16 units and their count.
extern "C" {
// Windows are named by the id Program gives each Form, and controls by their line in the design's
// table. Texts carry a count because a view need not end in a zero.
void psytest_page_window(int form, const char16_t *name, int nameLength, const char16_t *caption,
    int captionLength, int left, int top, int width, int height, int fixed);
void psytest_page_control(int form, int index, int kind, const char16_t *name, int nameLength,
    const char16_t *caption, int captionLength, int container, int left, int top, int width,
    int height, int colour, int pixels, int bold, int underline, int order);
void psytest_page_built(int form);
void psytest_page_set_caption(int form, int control, const char16_t *text, int length);
void psytest_page_set_value(int form, int control, int value);
void psytest_page_set_enabled(int form, int control, int enabled);
void psytest_page_add_item(int form, int control, const char16_t *text, int length);
int psytest_page_list_index(int form, int control);
int psytest_page_text_length(int form, int control);
void psytest_page_text(int form, int control, char16_t *text, int length);
// Fills ends with the offset just past each character, in UTF-16 units, up to atMost entries, and
// returns how many it found.
int psytest_page_characters(const char16_t *text, int length, int *ends, int atMost);
void psytest_page_set_selectable(int form, int control);
void psytest_page_set_link(int form, int control, const char16_t *address, int length);
void psytest_page_set_describes(int form, int label, int box);
void psytest_page_set_topic(int form, int option, int label);
void psytest_page_set_cancel(int form, int button);
void psytest_page_show_note(int form, int control, const char16_t *text, int length);
void psytest_page_set_group_name(int form, const char16_t *text, int length);
void psytest_page_set_introduction(int form, const char16_t *text, int length);
void psytest_page_tell(int form, const char16_t *text, int length, int quiet);
void psytest_page_message(int form, int message, const char16_t *text, int textLength,
    const char16_t *title, int titleLength, int style);
void psytest_page_show(int form, int first);
void psytest_page_remove(int form);
int psytest_page_open(const char16_t *address, int length);
void psytest_page_end();
}

namespace tk::document {

namespace {

// Set by Program's constructor and cleared by its destructor. The psytest_ event functions at the
// end are plain C calls with no object of their own, so they reach the program through this and do
// nothing while it is null.
Program *running = nullptr; // the one run of the page

int length(TextView text)
{
    return int(text.size());
}

// &H00BBGGRR& as 0xRRGGBB, the system's highlight as -2, the kind's own as -1.
int cssColour(Colour colour)
{
    // Both special values are tested before the unpacking below, which would otherwise shuffle
    // their bytes into some ordinary colour.
    if (colour == DefaultColour)
        return -1;
    if (colour == SystemHighlight)
        return -2;
    // Swaps the outer bytes and leaves green in place: 0x00112233 becomes 0x332211, and pure red,
    // 0x000000FF, becomes 0xFF0000.
    return int(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

// The order of the page's elements, which is the keyboard's: the design's
// tab order, a control outside it just before the next control of the
// table that is in it.
std::vector<int> readingOrder(std::span<const ControlDesign> controls)
{
    std::vector<int> order(controls.size());
    // Controls after the last one in the tab order get this minus one, which puts them at the end
    // as long as tab indexes stay below 524288.
    int next = 1 << 20;
    // Walks backwards so that next already holds the key of the nearest following control in the
    // tab order. Doubling the tab index leaves an odd key free before each one. Tab indexes 1,
    // none, 0, none give the keys 2, -1, 0, 1048575: the second control comes just before the
    // third, and the last one ends the order. Neighbours outside the tab order share one key.
    for (std::size_t line = controls.size(); line-- > 0;) {
        if (controls[line].tabIndex >= 0)
            next = 2 * controls[line].tabIndex;
        order[line] = controls[line].tabIndex >= 0 ? next : next - 1;
    }
    return order;
}

} // namespace

Program::Program()
{
    assert(!running);
    running = this;
}

Program::~Program()
{
    running = nullptr;
}

void Program::addWindow(TextView name, FormFactory factory)
{
    // Only the factory is stored; the window is made when load() first needs it. Adding a name
    // again replaces its factory.
    m_windows[Text(name)].factory = std::move(factory);
}

void Program::start(TextView name)
{
    m_start = Text(name);
    // The window's Load handler runs inside load() and may unload the window or end the program;
    // load() then returns null and nothing is shown.
    if (load(name))
        show(name);
}

Form *Program::load(TextView name)
{
    const auto found = m_windows.find(name);
    if (found == m_windows.end() || m_ended)
        return nullptr;
    Entry &entry = found->second;
    if (!entry.loaded) {
        // Ids count up and are not reused, so a late event for a window that is gone cannot reach
        // a newer one loaded under the same name.
        auto form = std::make_unique<Form>(*this, m_nextId++, entry.factory());
        // Recorded before build(), which runs the Load handler: a handler that loads or shows its
        // own window by name must find this form instead of making a second one.
        entry.loaded = form.get();
        m_forms.push_back(std::move(form));
        entry.loaded->build();
    }
    // Read again after build() rather than kept from before, because the Load handler may have
    // unloaded the form, which leaves null here.
    return entry.loaded;
}

void Program::show(TextView name)
{
    const auto found = m_windows.find(name);
    // Showing does not load: a window that is unknown or not loaded is passed over silently.
    if (found == m_windows.end() || m_ended || !found->second.loaded)
        return;
    psytest_page_show(found->second.loaded->id(), 1);
}

void Program::unload(Form &form)
{
    for (auto &[name, entry] : m_windows) {
        if (entry.loaded != &form)
            continue;
        // Only the entry lets go of the form here. The object stays in m_forms, since one of its
        // own handlers may be what called this, until destroyUnloaded() deletes it.
        entry.loaded = nullptr;
        form.noteUnloaded();
        psytest_page_remove(form.id());
    }
    // The program ends with its last loaded window. A window that is loaded but was never shown
    // still counts and keeps it running.
    const bool anyLoaded = std::any_of(m_windows.begin(), m_windows.end(),
        [](const auto &window) { return window.second.loaded != nullptr; });
    if (!anyLoaded && !m_ended) {
        m_ended = true;
        psytest_page_end();
    }
}

void Program::end()
{
    if (m_ended)
        return;
    for (auto &[name, entry] : m_windows) {
        // The entry is emptied while its form is taken, so the name no longer leads to a window
        // that is being removed. As in unload(), the objects themselves wait for
        // destroyUnloaded().
        if (Form *form = std::exchange(entry.loaded, nullptr)) {
            form->noteUnloaded();
            psytest_page_remove(form->id());
        }
    }
    m_ended = true;
    psytest_page_end();
}

Form *Program::form(int id) const
{
    for (const auto &form : m_forms) {
        // A form that was unloaded but not yet deleted counts as absent, so events still on their
        // way to it are dropped.
        if (form->id() == id)
            return form->isLoaded() ? form.get() : nullptr;
    }
    return nullptr;
}

// Called once an event is over: its handler may have unloaded its own window.
void Program::destroyUnloaded()
{
    std::erase_if(m_forms, [](const auto &form) { return !form->isLoaded(); });
}

Form::Form(Program &program, int id, std::unique_ptr<FormCode> code)
    : m_program(program)
    , m_id(id)
    , m_code(std::move(code))
{
}

Form::~Form() = default;

void Form::build()
{
    const WindowDesign &design = m_code->design();
    psytest_page_window(m_id, design.name.data(), length(design.name), design.caption.data(),
        length(design.caption), pixels(design.left), pixels(design.top), pixels(design.width),
        pixels(design.height), design.border == BorderStyle::FixedDialog);
    const std::vector<int> order = readingOrder(design.controls);
    for (std::size_t line = 0; line < design.controls.size(); ++line) {
        const ControlDesign &control = design.controls[line];
        // Stays -1 for a control placed directly in the window. The whole table is searched, so a
        // container may stand after the controls it holds.
        int container = -1;
        for (std::size_t other = 0; other < design.controls.size(); ++other) {
            if (!control.container.empty() && design.controls[other].name == control.container)
                container = int(other);
        }
        // The line passed here is the number by which the page later reports events, so it must
        // agree with what indexOf() gives for the same control. Font points become pixels at 96 to
        // the inch, rounded: 8 points are 10.67, so 11 pixels.
        psytest_page_control(m_id, int(line), int(control.kind), control.name.data(),
            length(control.name), control.caption.data(), length(control.caption), container,
            pixels(control.left), pixels(control.top), pixels(control.width),
            pixels(control.height), cssColour(control.foreColour),
            int(control.font.points * 96.0 / 72.0 + 0.5), control.font.bold, control.font.underline,
            order[line]);
    }
    psytest_page_built(m_id);
    // Handlers are bound once the page has all the controls and before Load is raised, so Load
    // code can already use every control.
    m_code->bind(*this);
    m_code->raiseLoad();
}

void Form::raise(int control, int event)
{
    // Copied: the handler may unload this window, and with it the list.
    std::vector<Handler> due;
    // Handlers for the same control and event run in the order they were bound. One bound while
    // these run waits for the next event.
    for (const Binding &binding : m_handlers) {
        if (binding.control == control && binding.event == event)
            due.push_back(binding.handler);
    }
    for (const Handler &handler : due) {
        // Checked before each handler, because the one before it may have unloaded this window or
        // ended the program. Reading the members is still valid then, as the form is deleted only
        // after the event.
        if (!m_loaded || m_program.hasEnded())
            return;
        handler();
    }
}

void Form::dismissed(int message)
{
    if (message < 0 || message >= int(m_messages.size()))
        return;
    // Taking the handler out makes it run at most once, even if the message is reported dismissed
    // again. It also keeps the running handler out of m_messages, which may reallocate if that
    // handler shows another message.
    Handler then = std::exchange(m_messages[std::size_t(message)], nullptr);
    if (then && m_loaded && !m_program.hasEnded())
        then();
}

void Form::bind(int control, int event, Handler handler)
{
    m_handlers.push_back({control, event, std::move(handler)});
}

void Form::setCaption(Control<Label> label, TextView caption)
{
    psytest_page_set_caption(m_id, indexOf(label), caption.data(), length(caption));
}

void Form::setCaption(Control<OptionButton> option, TextView caption)
{
    psytest_page_set_caption(m_id, indexOf(option), caption.data(), length(caption));
}

void Form::setValue(Control<OptionButton> option, bool value)
{
    psytest_page_set_value(m_id, indexOf(option), value);
}

void Form::setEnabled(Control<OptionButton> option, bool enabled)
{
    psytest_page_set_enabled(m_id, indexOf(option), enabled);
}

void Form::setEnabled(Control<CommandButton> button, bool enabled)
{
    psytest_page_set_enabled(m_id, indexOf(button), enabled);
}

void Form::addItem(Control<ListBox> list, TextView item)
{
    psytest_page_add_item(m_id, indexOf(list), item.data(), length(item));
}

int Form::listIndex(Control<ListBox> list) const
{
    return psytest_page_list_index(m_id, indexOf(list));
}

Text Form::text(Control<TextBox> box) const
{
    // The length is asked first to size the buffer. A negative answer is raised to 0, as it would
    // turn into a huge size when converted.
    Text text(std::size_t(std::max(0, psytest_page_text_length(m_id, indexOf(box)))), u'\0');
    psytest_page_text(m_id, indexOf(box), text.data(), length(text));
    return text;
}

std::vector<TextView> Form::characters(TextView text, std::size_t atMost) const
{
    // No more characters than code units.
    std::vector<int> ends(std::min(atMost, text.size()));
    // The size of ends is passed as the limit, and the loop below relies on the count staying
    // within it.
    const int count
        = psytest_page_characters(text.data(), length(text), ends.data(), int(ends.size()));
    std::vector<TextView> found;
    std::size_t start = 0;
    for (int index = 0; index < count; ++index) {
        const auto end = std::size_t(ends[std::size_t(index)]);
        // Each character runs from the previous end to its own: ends of 1, 3 and 4 give pieces of
        // one, two and one units. The pieces are views into the caller's text, which must outlive
        // them.
        found.push_back(text.substr(start, end - start));
        start = end;
    }
    return found;
}

void Form::setSelectable(Control<Label> label)
{
    psytest_page_set_selectable(m_id, indexOf(label));
}

void Form::setLink(Control<Label> label, TextView address)
{
    psytest_page_set_link(m_id, indexOf(label), address.data(), length(address));
}

void Form::setDescribes(Control<Label> label, Control<TextBox> box)
{
    psytest_page_set_describes(m_id, indexOf(label), indexOf(box));
}

void Form::setTopic(Control<OptionButton> option, Control<Label> topic)
{
    psytest_page_set_topic(m_id, indexOf(option), indexOf(topic));
}

void Form::setCancelButton(Control<CommandButton> button)
{
    psytest_page_set_cancel(m_id, indexOf(button));
}

void Form::showNote(Control<Label> label, TextView note)
{
    psytest_page_show_note(m_id, indexOf(label), note.data(), length(note));
}

void Form::setOptionGroupName(TextView name)
{
    psytest_page_set_group_name(m_id, name.data(), length(name));
}

// The events as page.js numbers them.
constexpr int ClickEvent = 0;
constexpr int ChangeEvent = 1;

void Form::onClick(Control<Label> label, Handler handler)
{
    // Only records the handler on this side; the page is not told, and raise() picks it out when
    // an event with this control and number arrives.
    bind(indexOf(label), ClickEvent, std::move(handler));
}

void Form::onClick(Control<OptionButton> option, Handler handler)
{
    bind(indexOf(option), ClickEvent, std::move(handler));
}

void Form::onClick(Control<CommandButton> button, Handler handler)
{
    bind(indexOf(button), ClickEvent, std::move(handler));
}

void Form::onClick(Control<ListBox> list, Handler handler)
{
    bind(indexOf(list), ClickEvent, std::move(handler));
}

void Form::onChange(Control<TextBox> box, Handler handler)
{
    bind(indexOf(box), ChangeEvent, std::move(handler));
}

void Form::setIntroduction(TextView text)
{
    psytest_page_set_introduction(m_id, text.data(), length(text));
}

void Form::tell(TextView news)
{
    // Empty news is dropped here and never reaches the page.
    if (!news.empty())
        psytest_page_tell(m_id, news.data(), length(news), int(NewsQuiet.count()));
}

void Form::showMessage(TextView text, MessageStyle style, TextView title, Handler then)
{
    // Stored before the page is told, so the slot exists whenever the dismissal comes. A message
    // without a handler takes a slot too, and slots are never removed, which keeps each message's
    // number equal to its index. The handler runs later, from dismissed(), not within this call.
    m_messages.push_back(std::move(then));
    psytest_page_message(m_id, int(m_messages.size() - 1), text.data(), length(text), title.data(),
        length(title), int(style));
}

bool Form::loadWindow(TextView name)
{
    // Loads without showing. False means the name is unknown, the program has ended, or the window
    // unloaded itself while loading; a window already loaded gives true.
    return m_program.load(name) != nullptr;
}

void Form::showWindow(TextView name)
{
    m_program.show(name);
}

void Form::unload()
{
    // The form outlives this call, so a handler may finish its remaining statements after
    // unloading its own window.
    m_program.unload(*this);
}

void Form::endProgram()
{
    m_program.end();
}

bool Form::openAddress(TextView address)
{
    return psytest_page_open(address.data(), length(address)) != 0;
}

} // namespace tk::document

// The page's events, as page.js reports them.
extern "C" {

// The attribute keeps the function in the output although no C++ code calls it; the same holds for
// the two below.
__attribute__((used)) void psytest_event(int form, int control, int event)
{
    using tk::document::running;
    if (!running)
        return;
    if (tk::document::Form *target = running->form(form))
        target->raise(control, event);
    // Runs after raise() has returned, when no method of the form is on this call's stack any
    // more, so deleting it is possible. It also clears forms left over from unloads outside an
    // event, such as during start().
    running->destroyUnloaded();
}

__attribute__((used)) void psytest_dismissed(int form, int message)
{
    using tk::document::running;
    if (!running)
        return;
    if (tk::document::Form *target = running->form(form))
        target->dismissed(message);
    running->destroyUnloaded();
}

// The window's own close button: closing unloads it.
__attribute__((used)) void psytest_closed(int form)
{
    using tk::document::running;
    if (!running)
        return;
    // Takes the same path as an unload from the window's own code, so closing the last loaded
    // window ends the program.
    if (tk::document::Form *target = running->form(form))
        running->unload(*target);
    running->destroyUnloaded();
}
}
