// SPDX-License-Identifier: MIT
#pragma once

// The window model on the desktop. Every window is known by its name and
// exists once (a Window, made on first reference). Loading it builds a fresh
// Form from the window's static design: its widget, its controls and the
// window's code with the state it keeps (a FormCode), and then raises Load,
// all while it is still hidden. Unloading destroys that Form again,
// deferred, so that a handler of the window may unload it and carry on.
// Nothing of one load survives into the next. The run ends when no window
// is loaded any more (see Program).

#include "controls.h"
#include "design.h"
#include "formcode.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace tk {

class Form;
class Program;
class Window;

// Controls of a kind are numbered within their window: Option1, Option2...
inline QString numberedName(QStringView kind, qsizetype number)
{
    return kind + QString::number(number);
}

// The window's code's texts, as Qt holds them.
inline QString toQString(TextView text)
{
    return QStringView(text).toString();
}

// The top-level widget of a loaded window.
class FormWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FormWidget(Form &form);

    // Options that sit on the window itself form one group; to assistive
    // technology a group of this name.
    void setOptionGroupName(const QString &name);
    QString optionGroupName() const { return m_optionGroupName; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Form &m_form;
    QString m_optionGroupName;
};

// One loaded window: its widgets, and its code, which works them through
// the FormUi that this implements.
class Form : public QObject, public FormUi
{
    Q_OBJECT
public:
    Form(Program &program, std::unique_ptr<FormCode> code);
    ~Form() override;

    FormCode &code() const { return *m_code; }
    const WindowDesign &design() const { return m_code->design(); }
    QString name() const { return toQString(design().name); }
    Program &program() const { return m_program; }
    Window &window() const { return *m_window; }
    FormWidget *widget() const { return m_widget.get(); }

    // The window's code reaches its controls by the handles of its design.
    template<typename Widget>
    Widget *widgetOf(Control<Widget> handle) const
    {
        const ControlDesign *line = &handle.design();
        const std::span<const ControlDesign> lines = design().controls;
        const bool afterFirst = std::less_equal<>()(lines.data(), line);
        const bool ours = afterFirst && std::less<>()(line, lines.data() + lines.size());
        Q_ASSERT_X(ours, "tk::Form::widgetOf", "a control of another window's design");
        return ours ? static_cast<Widget *>(m_byLine[line - lines.data()]) : nullptr;
    }
    // By name, for code that walks any window: null if there is none of that kind.
    QWidget *controlNamed(QStringView name) const;
    Label *label(QStringView name) const;
    OptionButton *option(QStringView name) const;
    CommandButton *command(QStringView name) const;
    ListBox *list(QStringView name) const;
    TextBox *textBox(QStringView name) const;
    Frame *frame(QStringView name) const;
    // Controls in keyboard order.
    const QList<QWidget *> &tabOrder() const { return m_tabOrder; }

    // Every text this window can show, for the fit and glyph checks.
    std::vector<ShownText> shownTexts() const { return m_code->shownTexts(); }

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
    // Said once the action is over: after the focus has moved wherever the
    // action sent it, and the control there has been read out. News of
    // quick actions (typing) comes as one: the latest, once the window has
    // been quiet for NewsQuiet.
    void tell(TextView news) override;
    void showMessage(TextView text, MessageStyle style, TextView title, Handler then) override;
    bool loadWindow(TextView name) override;
    void showWindow(TextView name) override;
    void unload() override;
    void endProgram() override;
    bool openAddress(TextView address) override;

    static constexpr std::chrono::milliseconds NewsQuiet = tk::NewsQuiet;

private:
    friend class Window;
    // Connects a handler for as long as this load lasts.
    template<typename Sender, typename Signal>
    void on(Sender *sender, Signal signal, Handler handler)
    {
        connect(sender, signal, m_handlers, std::move(handler));
    }
    void build();
    void buildControl(const ControlDesign &control);
    void ownDialog(QWidget &window);
    void chainTabOrder();
    void disconnectHandlers();
    void focusFirst();

    Program &m_program;
    Window *m_window = nullptr;
    std::unique_ptr<FormCode> m_code;
    std::unique_ptr<FormWidget> m_widget;
    QObject *m_handlers = nullptr; // owns every handler connection of this load
    // Also the handlers': made with the first news, gone with the load.
    QTimer *m_quiet = nullptr;
    QString m_news;
    QHash<QString, QWidget *> m_controls;
    std::vector<QWidget *> m_byLine; // in the order of the design table
    QList<QWidget *> m_tabOrder;
    bool m_shown = false;
};

// A window by name: one instance for the whole run, loaded and unloaded at will.
class Window : public QObject
{
    Q_OBJECT
public:
    Window(Program &program, const QString &name, FormFactory factory);
    ~Window() override;

    QString name() const { return m_name; }
    bool isLoaded() const { return m_form != nullptr; }
    Form *form() const { return m_form; }
    bool isVisible() const;

    // Loads an unloaded window (hidden) and raises its Load; a loaded one
    // stays as it is.
    void load();
    // Modeless: shows and activates the window, returns at once.
    void show();
    // Destroys the loaded window; its running handler may carry on.
    void unload();

private:
    Program &m_program;
    QString m_name;
    FormFactory m_factory;
    Form *m_form = nullptr;
    QList<QPointer<Form>> m_dying; // unloaded, not yet destroyed
};

} // namespace tk
