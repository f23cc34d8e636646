// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include "controls.h"
#include "form.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace tk {

namespace {

// Options that sit on the window itself, in the order of their creation.
QList<OptionButton *> windowOptions(const QWidget *window)
{
    return window->findChildren<OptionButton *>(Qt::FindDirectChildrenOnly);
}

// The options on a window have no container widget; assistive technology
// gets one, so that they read as a group with a name.
class OptionGroupAccessible : public QAccessibleInterface
{
public:
    explicit OptionGroupAccessible(FormWidget *window)
        : m_window(window)
    {
    }

    bool isValid() const override { return m_window; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_window.data());
    }
    int childCount() const override { return m_window ? int(options().size()) : 0; }
    QAccessibleInterface *child(int index) const override
    {
        const QList<OptionButton *> members = options();
        return index >= 0 && index < members.size()
            ? QAccessible::queryAccessibleInterface(members[index])
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(options().indexOf(qobject_cast<OptionButton *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (OptionButton *option : options()) {
            if (option->isVisible()
                && QRect(option->mapToGlobal(QPoint()), option->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(option);
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        for (OptionButton *option : options()) {
            if (option->hasFocus())
                return QAccessible::queryAccessibleInterface(option);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_window ? m_window->optionGroupName() : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        QRect united;
        for (OptionButton *option : options())
            united |= QRect(option->mapToGlobal(QPoint()), option->size());
        return united;
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QList<OptionButton *> members = options();
        state.invisible = std::none_of(
            members.begin(), members.end(), [](OptionButton *o) { return o->isVisible(); });
        return state;
    }

private:
    QList<OptionButton *> options() const
    {
        return m_window ? windowOptions(m_window) : QList<OptionButton *>();
    }

    QPointer<FormWidget> m_window;
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt has no announcement of its own before 6.8. A notification that shows
// is read out by screen readers, whatever has the focus; a window has one,
// out of sight, that shows each time the window has something to say.
class NewsAccessible : public QAccessibleInterface
{
public:
    explicit NewsAccessible(FormWidget *window)
        : m_window(window)
    {
    }

    void setNews(const QString &news) { m_news = news; }

    bool isValid() const override { return m_window; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    // Of the application, so that a screen reader says the news alone,
    // without the window around it.
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_news : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = m_news.isEmpty();
        return state;
    }

private:
    QPointer<FormWidget> m_window;
    QString m_news;
};
#endif

// A loaded window reads as a dialog, named by its caption and described by
// what it says before any choice: a screen reader reads both when the
// window opens.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(FormWidget *window)
        : QAccessibleWidget(window, QAccessible::Dialog)
    {
    }
    ~FormAccessible() override
    {
        for (QAccessible::Id id : {m_groupId, m_newsId}) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> all = children();
        return index >= 0 && index < all.size() ? all[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(children().indexOf(child));
    }

    // Made when first asked for, and only for a window with options of its own.
    QAccessibleInterface *optionGroup() const
    {
        if (!m_groupId && !windowOptions(widget()).isEmpty())
            m_groupId = QAccessible::registerAccessibleInterface(
                new OptionGroupAccessible(static_cast<FormWidget *>(widget())));
        return m_groupId ? QAccessible::accessibleInterface(m_groupId) : nullptr;
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessibleInterface *news(const QString &text)
    {
        if (!m_newsId)
            m_newsId = QAccessible::registerAccessibleInterface(
                new NewsAccessible(static_cast<FormWidget *>(widget())));
        auto *news = static_cast<NewsAccessible *>(QAccessible::accessibleInterface(m_newsId));
        news->setNews(text);
        return news;
    }
#endif

private:
    // The window's own, with its options replaced by their group.
    QList<QAccessibleInterface *> children() const
    {
        QList<QAccessibleInterface *> all;
        bool grouped = false;
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
            QAccessibleInterface *child = QAccessibleWidget::child(index);
            if (child && qobject_cast<OptionButton *>(child->object())) {
                if (!std::exchange(grouped, true))
                    all.append(optionGroup());
                continue;
            }
            all.append(child);
        }
        return all;
    }

    mutable QAccessible::Id m_groupId = 0;
    QAccessible::Id m_newsId = 0;
};

// Qt's own interface toggles a radio button without a click, which would
// bypass the Click event; ours chooses it as the user would.
class OptionAccessible : public QAccessibleWidget
{
public:
    explicit OptionAccessible(OptionButton *option)
        : QAccessibleWidget(option, QAccessible::RadioButton)
    {
    }

    QAccessibleInterface *parent() const override
    {
        if (auto *window = qobject_cast<FormWidget *>(widget()->parentWidget())) {
            if (auto *form
                = dynamic_cast<FormAccessible *>(QAccessible::queryAccessibleInterface(window)))
                return form->optionGroup();
        }
        return QAccessibleWidget::parent();
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        // A blank option out of use offers nothing to read: it shows no more
        // to a screen reader than it shows on screen.
        if (button()->text().isEmpty() && !button()->isEnabled())
            state.invisible = true;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList {toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == toggleAction() || action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    OptionButton *button() const { return static_cast<OptionButton *>(widget()); }
};

// A label reads as its caption; one with a Click handler reads and presses
// like a link. Asked each time, since the handler comes after the label.
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(Label *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QAccessible::Role role() const override
    {
        return label()->isActivatable() ? QAccessible::Link : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    // A label with a buddy labels that control.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            found.append(
                {QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        return found;
    }

    QStringList actionNames() const override
    {
        if (!label()->isActivatable())
            return QAccessibleWidget::actionNames();
        return QStringList {pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && label()->isActivatable()) {
            if (label()->isEnabled())
                label()->activate();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    Label *label() const { return static_cast<Label *>(widget()); }
};

QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    // A loaded window is a window to assistive technology, named by its caption.
    if (auto *window = qobject_cast<FormWidget *>(object))
        return new FormAccessible(window);
    if (auto *option = qobject_cast<OptionButton *>(object))
        return new OptionAccessible(option);
    if (auto *label = qobject_cast<Label *>(object))
        return new LabelAccessible(label);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(&accessibleFor);
}

void optionGroupRenamed(FormWidget &window)
{
    if (!QAccessible::isActive())
        return;
    auto *form = dynamic_cast<FormAccessible *>(QAccessible::queryAccessibleInterface(&window));
    if (QAccessibleInterface *group = form ? form->optionGroup() : nullptr) {
        QAccessibleEvent event(group, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

bool anyoneListens()
{
    return QAccessible::isActive();
}

void announce(FormWidget &window, const QString &text)
{
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(&window, text);
    QAccessible::updateAccessibility(&event);
#else
    if (auto *form
        = dynamic_cast<FormAccessible *>(QAccessible::queryAccessibleInterface(&window))) {
        QAccessibleEvent shown(form->news(text), QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
#endif
}

} // namespace tk
