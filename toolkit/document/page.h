// SPDX-License-Identifier: MIT
#pragma once

// The toolkit in a browser: every window an element of the page, its
// controls the document's own (text, a fieldset of radio inputs, buttons, a
// text input, a listbox), made and changed by page.js at the calls of the
// windows' code, whose events come back through the functions exported
// below. The window model is the desktop's: a window by name, loaded
// hidden with its Load raised, shown modeless, unloaded from its own
// handler if need be; the run ends when none is loaded.

#include "toolkit/formcode.h"

#include <map>
#include <memory>
#include <vector>

namespace tk::document {

class Form;

class Program : public WindowRegistry
{
public:
    Program();
    ~Program();

    void addWindow(TextView name, FormFactory factory) override;
    // Loads the start window and shows it.
    void start(TextView name);

    // For the forms: the window of that name loaded (hidden), or null if
    // there is none of that name.
    Form *load(TextView name);
    void show(TextView name);
    void unload(Form &form);
    void end();
    bool hasEnded() const { return m_ended; }

    // For the page's events: the loaded form of that number, if it is still loaded.
    Form *form(int id) const;
    void destroyUnloaded();

private:
    struct Entry
    {
        FormFactory factory;
        Form *loaded = nullptr;
    };
    std::map<Text, Entry, std::less<>> m_windows;
    std::vector<std::unique_ptr<Form>> m_forms; // loaded, and unloaded until the event is over
    Text m_start;
    int m_nextId = 1;
    bool m_ended = false;
};

// One loaded window.
class Form final : public FormUi
{
public:
    Form(Program &program, int id, std::unique_ptr<FormCode> code);
    ~Form();

    int id() const { return m_id; }
    FormCode &code() const { return *m_code; }
    bool isLoaded() const { return m_loaded; }
    void build();
    void noteUnloaded() { m_loaded = false; }

    // What the page reports of its controls.
    void raise(int control, int event);
    void dismissed(int message);

    void setCaption(Control<Label> label, TextView caption) override;
    void setCaption(Control<OptionButton> option, TextView caption) override;
    void setValue(Control<OptionButton> option, bool value) override;
    void setEnabled(Control<OptionButton> option, bool enabled) override;
    void setEnabled(Control<CommandButton> button, bool enabled) override;
    void addItem(Control<ListBox> list, TextView item) override;
    int listIndex(Control<ListBox> list) const override;
    Text text(Control<TextBox> box) const override;
    std::vector<TextView> characters(TextView text, std::size_t atMost) const override;
    void setSelectable(Control<Label> label) override;
    void setLink(Control<Label> label, TextView address) override;
    void setDescribes(Control<Label> label, Control<TextBox> box) override;
    void setTopic(Control<OptionButton> option, Control<Label> topic) override;
    void setCancelButton(Control<CommandButton> button) override;
    void showNote(Control<Label> label, TextView note) override;
    void setOptionGroupName(TextView name) override;
    void onClick(Control<Label> label, Handler handler) override;
    void onClick(Control<OptionButton> option, Handler handler) override;
    void onClick(Control<CommandButton> button, Handler handler) override;
    void onClick(Control<ListBox> list, Handler handler) override;
    void onChange(Control<TextBox> box, Handler handler) override;
    void setIntroduction(TextView text) override;
    void tell(TextView news) override;
    void showMessage(TextView text, MessageStyle style, TextView title, Handler then) override;
    bool loadWindow(TextView name) override;
    void showWindow(TextView name) override;
    void unload() override;
    void endProgram() override;
    bool openAddress(TextView address) override;

private:
    template<typename Widget>
    int indexOf(Control<Widget> control) const
    {
        return int(&control.design() - m_code->design().controls.data());
    }
    void bind(int control, int event, Handler handler);

    Program &m_program;
    int m_id;
    std::unique_ptr<FormCode> m_code;
    bool m_loaded = true;
    struct Binding
    {
        int control;
        int event;
        Handler handler;
    };
    std::vector<Binding> m_handlers;
    std::vector<Handler> m_messages; // by number, emptied as each is dismissed
};

} // namespace tk::document
