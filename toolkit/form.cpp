// SPDX-License-Identifier: MIT
#include "form.h"

#include "accessibility.h"
#include "appearance.h"
#include "desktop.h"
#include "program.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace tk {

FormWidget::FormWidget(Form &form)
    : m_form(form)
{
}

void FormWidget::setOptionGroupName(const QString &name)
{
    if (name == m_optionGroupName)
        return;
    m_optionGroupName = name;
    optionGroupRenamed(*this);
}

void FormWidget::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_form.window().form() == &m_form)
        m_form.window().unload();
}

// A fixed dialog: a caption with a close button only, a border that does not
// resize, no taskbar entry.
constexpr Qt::WindowFlags fixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
    | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

void Form::ownDialog(QWidget &window)
{
#ifdef Q_OS_WIN
    // Windows keeps an owned window off the taskbar and lists it for Alt+Tab
    // in its hidden owner's place. X11 has no such owner: describeFixedDialog
    // tells its window managers.
    window.winId();
    window.windowHandle()->setTransientParent(&m_program.dialogOwner());
#else
    Q_UNUSED(window)
#endif
}

Form::Form(Program &program, const WindowDesign &design)
    : m_program(program)
    , m_design(design)
{
}

Form::~Form() = default;

void Form::build()
{
    m_handlers = new QObject(this);
    m_widget = std::make_unique<FormWidget>(*this);
    FormWidget *window = m_widget.get();
    window->setObjectName(m_design.name.toString());
    window->setWindowTitle(m_design.caption.toString());
    window->setAttribute(Qt::WA_QuitOnClose, false); // the run's end is ours to decide
    applyAppearance(*window, DefaultColour, DefaultFont);

    const QSize size(pixels(m_design.width), pixels(m_design.height));
    if (m_design.border == BorderStyle::FixedDialog) {
        window->setWindowFlags(fixedDialogFlags);
        window->setFixedSize(size);
        ownDialog(*window);
    }
    QPoint position(pixels(m_design.left), pixels(m_design.top));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Keep the whole window on a screen smaller than the one it was laid out for.
        const QRect available = screen->availableGeometry();
        position += screen->geometry().topLeft();
        position.setX(std::clamp(position.x(), available.left(),
            std::max(available.left(), available.right() - size.width())));
        position.setY(std::clamp(position.y(), available.top(),
            std::max(available.top(), available.bottom() - size.height())));
    }
    window->setGeometry(QRect(position, size));
    if (m_design.border == BorderStyle::FixedDialog) {
        describeFixedDialog(*window);
        holdNormalState(*window);
        keepFloating(*window);
    }

    m_byLine.resize(m_design.controls.size());
    // Containers first, so that their contents can measure them.
    for (const ControlDesign &control : m_design.controls) {
        if (control.kind == ControlKind::Frame)
            buildControl(control);
    }
    for (const ControlDesign &control : m_design.controls) {
        if (control.kind != ControlKind::Frame)
            buildControl(control);
    }

    std::vector<const ControlDesign *> ordered;
    for (const ControlDesign &control : m_design.controls) {
        if (control.tabIndex >= 0)
            ordered.push_back(&control);
    }
    std::stable_sort(
        ordered.begin(), ordered.end(), [](auto *a, auto *b) { return a->tabIndex < b->tabIndex; });
    for (const ControlDesign *control : ordered)
        m_tabOrder.append(m_controls.value(control->name.toString()));
}

// After the handlers are bound: a control with a handler may take the focus.
void Form::chainTabOrder()
{
    QWidget *previous = nullptr;
    for (QWidget *control : std::as_const(m_tabOrder)) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void Form::buildControl(const ControlDesign &design)
{
    QWidget *parent = design.container.isEmpty() ? m_widget.get()
                                                 : m_controls.value(design.container.toString());
    Q_ASSERT_X(parent, "tk::Form::build", "a control's container must be a frame of its window");
    const QString caption = design.caption.toString();
    QWidget *control = nullptr;
    switch (design.kind) {
    case ControlKind::Label: {
        auto *label = new Label(parent);
        label->setCaption(caption);
        control = label;
        break;
    }
    case ControlKind::OptionButton:
        control = new OptionButton(parent);
        break;
    case ControlKind::CommandButton: {
        auto *button = new CommandButton(parent);
        button->setCaption(caption);
        control = button;
        break;
    }
    case ControlKind::ListBox: {
        auto *list = new ListBox(parent);
        list->setAccessibleName(caption);
        control = list;
        break;
    }
    case ControlKind::TextBox: {
        auto *box = new TextBox(parent);
        box->setAccessibleName(caption);
        control = box;
        break;
    }
    case ControlKind::Frame: {
        auto *frame = new Frame(parent);
        frame->setCaption(caption);
        control = frame;
        break;
    }
    }
    control->setObjectName(design.name.toString());
    applyAppearance(*control, design.foreColour, design.font);
    const QRect rect(
        pixels(design.left), pixels(design.top), pixels(design.width), pixels(design.height));
    if (auto *option = qobject_cast<OptionButton *>(control)) {
        option->setDesignedGeometry(rect);
        option->setCaption(caption);
    } else {
        control->setGeometry(rect);
    }
    m_controls.insert(control->objectName(), control);
    m_byLine[&design - m_design.controls.data()] = control;
}

QWidget *Form::controlNamed(QStringView name) const
{
    return m_controls.value(name.toString());
}

Label *Form::label(QStringView name) const
{
    return qobject_cast<Label *>(controlNamed(name));
}

OptionButton *Form::option(QStringView name) const
{
    return qobject_cast<OptionButton *>(controlNamed(name));
}

CommandButton *Form::command(QStringView name) const
{
    return qobject_cast<CommandButton *>(controlNamed(name));
}

ListBox *Form::list(QStringView name) const
{
    return qobject_cast<ListBox *>(controlNamed(name));
}

TextBox *Form::textBox(QStringView name) const
{
    return qobject_cast<TextBox *>(controlNamed(name));
}

Frame *Form::frame(QStringView name) const
{
    return qobject_cast<Frame *>(controlNamed(name));
}

void Form::setIntroduction(const QStringList &texts)
{
    QStringList said;
    for (const QString &text : texts) {
        if (!text.isEmpty())
            said.append(text);
    }
    m_widget->setAccessibleDescription(said.join(u' '));
}

void Form::tell(const QString &news)
{
    // Nobody listens: nothing to say, and nothing to cost.
    if (news.isEmpty() || !anyoneListens() || !m_handlers)
        return;
    if (!m_quiet) {
        // Dies with the handlers: nothing is said once the window is unloaded.
        m_quiet = new QTimer(m_handlers);
        m_quiet->setSingleShot(true);
        m_quiet->setInterval(NewsQuiet);
        connect(m_quiet, &QTimer::timeout, m_handlers,
            [this] { announce(*m_widget, std::exchange(m_news, QString())); });
    }
    // A screen reader passes over an announcement that follows another
    // too closely: the last of a quick series would go unheard.
    m_news = news;
    m_quiet->start();
}

void Form::showMessage(
    const QString &text, MessageStyle style, const QString &title, std::function<void()> then)
{
    m_program.services().messageBox(m_widget.get(), text, style, title,
        [handlers = QPointer<QObject>(m_handlers), then = std::move(then)] {
            if (handlers && then)
                then();
        });
}

void Form::disconnectHandlers()
{
    m_quiet = nullptr;
    m_news.clear();
    delete std::exchange(m_handlers, nullptr);
}

void Form::focusFirst()
{
    for (QWidget *control : std::as_const(m_tabOrder)) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled()) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

Window::Window(Program &program, const QString &name, Factory factory)
    : m_program(program)
    , m_name(name)
    , m_factory(std::move(factory))
{
}

Window::~Window()
{
    unload();
    for (const QPointer<Form> &form : std::as_const(m_dying))
        delete form.data();
}

bool Window::isVisible() const
{
    return m_form && m_form->widget()->isVisible();
}

void Window::load()
{
    if (m_program.hasEnded())
        return;
    if (!m_form) {
        std::unique_ptr<Form> form = m_factory(m_program);
        form->m_window = this;
        form->build();
        m_form = form.release();
        m_form->bindEvents();
        m_form->chainTabOrder();
        m_form->onLoad();
        m_program.noteLoaded(*this);
    }
}

void Window::show()
{
    if (m_program.hasEnded())
        return;
    const bool fresh = !m_form || !m_form->m_shown;
    load();
    if (!m_form)
        return;
    FormWidget *widget = m_form->widget();
    // The platform window first: a platform that activates a window as it
    // is made (the browser's) finds the focus on a control not yet visible
    // and moves it on to the next one.
    widget->winId();
    if (fresh)
        m_form->focusFirst();
    m_form->m_shown = true;
    // Not show(): that takes the platform's default state for a window,
    // full screen in a browser, where the design has its own size and place.
    widget->setVisible(true);
    widget->activateWindow();
    m_program.noteShown(*this);
}

void Window::unload()
{
    Form *form = std::exchange(m_form, nullptr);
    if (!form)
        return;
    form->disconnectHandlers();
    form->widget()->hide();
    // Deferred: the handler that unloads its own window is still running.
    m_dying.removeAll(nullptr);
    m_dying.append(form);
    form->deleteLater();
    m_program.noteUnloaded(*this);
}

} // namespace tk
