// SPDX-License-Identifier: MIT
#include "form.h"

#include "accessibility.h"
#include "appearance.h"
#include "desktop.h"
#include "program.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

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

Form::Form(Program &program, std::unique_ptr<FormCode> code)
    : m_program(program)
    , m_code(std::move(code))
{
}

Form::~Form() = default;

void Form::build()
{
    m_handlers = new QObject(this);
    m_widget = std::make_unique<FormWidget>(*this);
    FormWidget *window = m_widget.get();
    const WindowDesign &windowDesign = design();
    window->setObjectName(toQString(windowDesign.name));
    window->setWindowTitle(toQString(windowDesign.caption));
    window->setAttribute(Qt::WA_QuitOnClose, false); // the run's end is ours to decide
    applyAppearance(*window, DefaultColour, DefaultFont);

    const QSize size(pixels(windowDesign.width), pixels(windowDesign.height));
    if (windowDesign.border == BorderStyle::FixedDialog) {
        window->setWindowFlags(fixedDialogFlags);
        window->setFixedSize(size);
        ownDialog(*window);
    }
    QPoint position(pixels(windowDesign.left), pixels(windowDesign.top));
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
    if (windowDesign.border == BorderStyle::FixedDialog) {
        describeFixedDialog(*window);
        holdNormalState(*window);
        keepFloating(*window);
    } else if (m_program.keepsSizes()) {
        // A tiled window would fill the screen with its controls in a corner.
        window->setFixedSize(size);
        keepFloating(*window);
    }

    m_byLine.resize(windowDesign.controls.size());
    // Containers first, so that their contents can measure them.
    for (const ControlDesign &control : windowDesign.controls) {
        if (control.kind == ControlKind::Frame)
            buildControl(control);
    }
    for (const ControlDesign &control : windowDesign.controls) {
        if (control.kind != ControlKind::Frame)
            buildControl(control);
    }

    std::vector<const ControlDesign *> ordered;
    for (const ControlDesign &control : windowDesign.controls) {
        if (control.tabIndex >= 0)
            ordered.push_back(&control);
    }
    std::stable_sort(
        ordered.begin(), ordered.end(), [](auto *a, auto *b) { return a->tabIndex < b->tabIndex; });
    for (const ControlDesign *control : ordered)
        m_tabOrder.append(m_controls.value(toQString(control->name)));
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
    QWidget *parent
        = design.container.empty() ? m_widget.get() : m_controls.value(toQString(design.container));
    Q_ASSERT_X(parent, "tk::Form::build", "a control's container must be a frame of its window");
    const QString caption = toQString(design.caption);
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
    control->setObjectName(toQString(design.name));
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
    m_byLine[&design - this->design().controls.data()] = control;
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

void Form::setCaption(Control<Label> label, TextView caption)
{
    widgetOf(label)->setCaption(toQString(caption));
}

void Form::setCaption(Control<OptionButton> option, TextView caption)
{
    widgetOf(option)->setCaption(toQString(caption));
}

void Form::setValue(Control<OptionButton> option, bool value)
{
    widgetOf(option)->setValue(value);
}

void Form::setEnabled(Control<OptionButton> option, bool enabled)
{
    widgetOf(option)->setEnabled(enabled);
}

void Form::setEnabled(Control<CommandButton> button, bool enabled)
{
    widgetOf(button)->setEnabled(enabled);
}

void Form::addItem(Control<ListBox> list, TextView item)
{
    widgetOf(list)->addItem(toQString(item));
}

int Form::listIndex(Control<ListBox> list) const
{
    return widgetOf(list)->listIndex();
}

Text Form::text(Control<TextBox> box) const
{
    return widgetOf(box)->text().toStdU16String();
}

std::vector<TextView> Form::characters(TextView text, std::size_t atMost) const
{
    std::vector<TextView> found;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme,
        reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
    for (qsizetype start = 0; found.size() < atMost;) {
        const qsizetype end = boundaries.toNextBoundary();
        if (end < 0)
            break;
        found.push_back(text.substr(std::size_t(start), std::size_t(end - start)));
        start = end;
    }
    return found;
}

void Form::setSelectable(Control<Label> label)
{
    widgetOf(label)->setSelectable(true);
}

// The address is its Click handler's to open.
void Form::setLink(Control<Label> label, TextView)
{
    Label *widget = widgetOf(label);
    widget->setActivatable(true);
    widget->setCursor(Qt::PointingHandCursor);
}

void Form::setDescribes(Control<Label> label, Control<TextBox> box)
{
    widgetOf(label)->setBuddy(widgetOf(box));
}

void Form::setTopic(Control<OptionButton> option, Control<Label> topic)
{
    widgetOf(option)->setAccessibleDescription(widgetOf(topic)->caption());
}

// The desktop has no Back, and its windows keep the keys they had.
void Form::setCancelButton(Control<CommandButton>) { }

// A tooltip closes on any mouse press or release it sees: the note waits
// until the click that asked for it has been handled.
void Form::showNote(Control<Label> label, TextView note)
{
    QMetaObject::invokeMethod(
        m_handlers,
        [widget = widgetOf(label), note = toQString(note)] {
            QToolTip::showText(widget->mapToGlobal(QPoint(0, widget->height())), note, widget);
        },
        Qt::QueuedConnection);
}

void Form::setOptionGroupName(TextView name)
{
    m_widget->setOptionGroupName(toQString(name));
}

void Form::onClick(Control<Label> label, Handler handler)
{
    on(widgetOf(label), &Label::clicked, std::move(handler));
}

void Form::onClick(Control<OptionButton> option, Handler handler)
{
    on(widgetOf(option), &OptionButton::clicked, std::move(handler));
}

void Form::onClick(Control<CommandButton> button, Handler handler)
{
    on(widgetOf(button), &CommandButton::clicked, std::move(handler));
}

void Form::onClick(Control<ListBox> list, Handler handler)
{
    on(widgetOf(list), &ListBox::clicked, std::move(handler));
}

void Form::onChange(Control<TextBox> box, Handler handler)
{
    on(widgetOf(box), &TextBox::changed, std::move(handler));
}

void Form::setIntroduction(TextView text)
{
    m_widget->setAccessibleDescription(toQString(text));
}

void Form::tell(TextView text)
{
    const QString news = toQString(text);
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

void Form::showMessage(TextView text, MessageStyle style, TextView title, Handler then)
{
    m_program.services().messageBox(m_widget.get(), toQString(text), style, toQString(title),
        [handlers = QPointer<QObject>(m_handlers), then = std::move(then)] {
            if (handlers && then)
                then();
        });
}

bool Form::loadWindow(TextView name)
{
    Window *window = m_program.window(name);
    if (window)
        window->load();
    return window;
}

void Form::showWindow(TextView name)
{
    if (Window *window = m_program.window(name))
        window->show();
}

void Form::unload()
{
    window().unload();
}

void Form::endProgram()
{
    m_program.end();
}

bool Form::openAddress(TextView address)
{
    return m_program.services().openAddress(QUrl(toQString(address), QUrl::StrictMode));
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

Window::Window(Program &program, const QString &name, FormFactory factory)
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
        auto form = std::make_unique<Form>(m_program, m_factory());
        form->m_window = this;
        form->build();
        m_form = form.release();
        m_form->m_code->bind(*m_form);
        m_form->chainTabOrder();
        m_form->m_code->raiseLoad();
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
