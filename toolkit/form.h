// SPDX-License-Identifier: MIT
#pragma once

// The window model. Every window is known by its name and exists once (a
// Window, made on first reference). Loading it builds a fresh Form from the
// window's static design: its widget, its controls and the state that its
// code keeps, and then raises Load, all while it is still hidden. Unloading
// destroys that Form again, deferred, so that a handler of the window may
// unload it and carry on. Nothing of one load survives into the next. The
// run ends when no window is loaded any more (see Program).

#include "controls.h"
#include "design.h"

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
enum class MessageStyle;
class Window;

// Controls of a kind are numbered within their window: Option1, Option2...
inline QString numberedName(QStringView kind, qsizetype number)
{
    return kind + QString::number(number);
}

// A text that a window may show, and where: every text of every control
// in every state, so that checks can prove that all of them fit. A text
// with no control (a passing notice, say) only needs its glyphs.
struct ShownText
{
    QString control;
    QString text;
};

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

// The code of one loaded window. Subclasses hold the window's state as
// members and connect their handlers in bindEvents().
class Form : public QObject
{
    Q_OBJECT
public:
    Form(Program &program, const WindowDesign &design);
    ~Form() override;

    const WindowDesign &design() const { return m_design; }
    QString name() const { return m_design.name.toString(); }
    Program &program() const { return m_program; }
    Window &window() const { return *m_window; }
    FormWidget *widget() const { return m_widget.get(); }

    // The window's code reaches its controls by the handles of its design.
    template<typename Widget>
    Widget *widgetOf(Control<Widget> handle) const
    {
        const ControlDesign *line = &handle.design();
        const std::span<const ControlDesign> lines = m_design.controls;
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
    virtual QList<ShownText> shownTexts() const = 0;

    // What the window says before any choice, read out when it opens.
    void setIntroduction(const QStringList &texts);
    // Has a screen reader say what the user's action brought on screen,
    // once the action is over: after the focus has moved wherever the
    // action sent it, and the control there has been read out. News of
    // quick actions (typing) comes as one: the latest, once the window has
    // been quiet for NewsQuiet.
    void tell(const QString &news);
    // Shows the system's message box over this window; then runs once the
    // user has dismissed it, unless this load is over by then.
    void showMessage(
        const QString &text, MessageStyle style, const QString &title, std::function<void()> then);
    // Over the 0.1 s in which a screen reader may pass over a second
    // announcement, and short enough to follow a click without a lag.
    static constexpr std::chrono::milliseconds NewsQuiet {200};

protected:
    // Connect the handlers of the freshly built controls.
    virtual void bindEvents() { }
    // The Load event.
    virtual void onLoad() { }

    // Connects a handler for as long as this load lasts.
    template<typename Sender, typename Signal, typename Handler>
    void on(Sender *sender, Signal signal, Handler &&handler)
    {
        connect(sender, signal, m_handlers, std::forward<Handler>(handler));
    }

private:
    friend class Window;
    void build();
    void buildControl(const ControlDesign &control);
    void ownDialog(QWidget &window);
    void chainTabOrder();
    void disconnectHandlers();
    void focusFirst();

    Program &m_program;
    Window *m_window = nullptr;
    const WindowDesign &m_design;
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
    using Factory = std::function<std::unique_ptr<Form>(Program &)>;

    Window(Program &program, const QString &name, Factory factory);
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
    Factory m_factory;
    Form *m_form = nullptr;
    QList<QPointer<Form>> m_dying; // unloaded, not yet destroyed
};

} // namespace tk
