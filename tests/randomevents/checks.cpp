// SPDX-License-Identifier: MIT
#include "checks.h"

#include "testsupport.h"

using namespace Qt::StringLiterals;

namespace randomevents {

namespace {

QString quoted(const QString &text)
{
    // A text of 30 code units is shown whole; one of 31 shows its first 30 and the count.
    // Characters are not escaped, unlike in the descriptions of actions.
    constexpr qsizetype Shown = 30;
    if (text.size() <= Shown)
        return u'«' + text + u'»';
    return u'«' + text.left(Shown) + u"…» (" + QString::number(text.size()) + u" code units)";
}

QString yesNo(bool value)
{
    return value ? u"yes"_s : u"no"_s;
}

} // namespace

QString checkWindows(testsupport::Run &run, const Model &model)
{
    tk::Program &program = run.program();
    // An ended program is judged first and alone, because the model then has no window to compare
    // with.
    if (model.ended()) {
        if (!program.hasEnded())
            return u"the program should have ended, but it runs on"_s;
        if (program.loadedCount() != 0 || program.visibleCount() != 0)
            return u"the program has ended, yet " + QString::number(program.loadedCount())
                + u" windows are loaded and " + QString::number(program.visibleCount())
                + u" visible";
        return {};
    }
    if (program.hasEnded())
        return u"the program has ended while " + model.window() + u" should show";
    // With exactly one window loaded and visible, the name compared below belongs to the only
    // window there is.
    if (program.visibleCount() != 1 || program.loadedCount() != 1)
        return QString::number(program.visibleCount()) + u" windows visible and "
            + QString::number(program.loadedCount()) + u" loaded; one of each is right";
    tk::Form *visible = run.visibleForm();
    if (!visible || visible->name() != model.window())
        return (visible ? visible->name() : u"no window"_s) + u" shows instead of "
            + model.window();
    return {};
}

QString checkLook(const tk::Form &form, const WindowModel &state)
{
    // The checks stop at the first difference, in the order of the design, so a message names one
    // control even if several are wrong.
    const QHash<QString, ControlLook> look = state.look();
    const QString window = form.name();
    if (form.widget()->windowTitle() != QStringView(form.design().caption))
        return window + u" has the title " + quoted(form.widget()->windowTitle());

    for (const tk::ControlDesign &design : form.design().controls) {
        const QString name = tk::toQString(design.name);
        const QString where = window + u'.' + name;
        QWidget *control = form.controlNamed(name);
        if (!control)
            return where + u" is missing";
        // A control that the state does not mention gets an empty look. Each unset field then
        // falls back: enabled, not chosen, an empty text box, the caption of the design.
        const ControlLook want = look.value(name);
        const QString designed = tk::toQString(design.caption);

        // The value is a yes or no, so the wanted one is simply the opposite of what the control
        // has.
        if (control->isEnabled() != want.enabled.value_or(true))
            return where + u" enabled: " + yesNo(control->isEnabled()) + u", but its state wants "
                + yesNo(!control->isEnabled());

        QString caption;
        if (auto *label = qobject_cast<tk::Label *>(control)) {
            caption = label->caption();
            // This comes before the comparison with the wanted caption, so a text from elsewhere
            // is reported as foreign and not merely as the wrong one of the window's texts.
            if (!state.isOwnText(caption) && caption != designed)
                return where + u" shows a text that is none of its window's: " + quoted(caption);
        } else if (auto *option = qobject_cast<tk::OptionButton *>(control)) {
            caption = option->caption();
            // An option that the state does not mark must be unmarked. That way a second marked
            // option in a group is caught too.
            if (option->value() != want.checked.value_or(false))
                return where + u" chosen: " + yesNo(option->value()) + u", but its state wants "
                    + yesNo(!option->value());
        } else if (auto *button = qobject_cast<tk::CommandButton *>(control)) {
            caption = button->caption();
        } else if (auto *frame = qobject_cast<tk::Frame *>(control)) {
            caption = frame->caption();
        } else if (auto *list = qobject_cast<tk::ListBox *>(control)) {
            QStringList items;
            for (int row = 0; row < list->count(); ++row)
                items.append(list->item(row)->text());
            // Items and index are compared only when the state knows them; an unset field here
            // means no demand, not an empty list.
            if (want.items && items != *want.items)
                return where + u" lists " + QString::number(items.size()) + u" items: "
                    + quoted(items.join(u" | "));
            if (want.listIndex && list->listIndex() != *want.listIndex)
                return where + u" has ListIndex " + QString::number(list->listIndex())
                    + u"; the events raised say " + QString::number(*want.listIndex);
            // A list has no caption. Without this it would reach the comparison below with an
            // empty one and fail against any designed caption.
            continue;
        } else if (auto *box = qobject_cast<tk::TextBox *>(control)) {
            const QString wanted = want.text.value_or(QString());
            // A box without a recorded text must be empty. The recorded one came with the event,
            // so a box that changed without raising Change is caught here.
            if (box->text() != wanted)
                return where + u" holds " + quoted(box->text())
                    + u", but its last Change came with " + quoted(wanted);
            continue;
        }
        // The state wins over the design. A control of none of the kinds above arrives with an
        // empty caption and passes only if an empty one is wanted.
        const QString wanted = want.caption.value_or(designed);
        if (caption != wanted)
            return where + u" shows " + quoted(caption) + u" where its state wants "
                + quoted(wanted);
    }
    return {};
}

QString checkServices(testsupport::Run &run, const Model &model)
{
    const testsupport::FakeServices &services = run.services();
    // The number is compared first, so a missing or doubled message is told apart from one with
    // the wrong words.
    if (services.messages.size() != model.expectedMessages())
        return QString::number(services.messages.size()) + u" messages shown where "
            + QString::number(model.expectedMessages()) + u" were due";
    // There is one right message, so each record must match it in text, title and style; which
    // event caused it does not matter here.
    for (const testsupport::MessageRecord &message : services.messages) {
        if (message.text != u"超過五個字" || message.title != u"錯誤"
            || message.style != tk::MessageStyle::Critical)
            return u"a message " + quoted(message.text) + u" titled " + quoted(message.title)
                + u" was shown";
    }
    // The whole lists are compared, so the order counts as well. With equal sizes the message
    // still helps by naming the last address opened.
    if (services.addresses != model.expectedAddresses())
        return QString::number(services.addresses.size()) + u" addresses opened, the last "
            + (services.addresses.isEmpty() ? u"none"_s : services.addresses.last().toString())
            + u"; " + QString::number(model.expectedAddresses().size()) + u" were due";
    return {};
}

QString checkOpeningFocus(const tk::Form &form)
{
    // The first control in keyboard order that can take the focus.
    QWidget *first = nullptr;
    for (QWidget *control : form.tabOrder()) {
        // A control that takes the focus only by a click lacks the Tab bit and is passed over, and
        // so is a disabled one.
        if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled()) {
            first = control;
            break;
        }
    }
    const QString wanted = form.name() == u"form1" ? u"Option1"_s
        : form.name() == u"Form8"                  ? u"Text1"_s
                                                   : u"Command1"_s;
    // Two things are tested apart: that the design's keyboard order starts at the right control,
    // and below, that the focus really went there. The second needs a window that already has the
    // keyboard, which Driver::check waits for.
    if (!first || first->objectName() != wanted)
        return form.name() + u" puts " + (first ? first->objectName() : u"nothing"_s)
            + u" first in its keyboard order, not " + wanted;
    QWidget *focus = QApplication::focusWidget();
    if (focus != first)
        return form.name() + u" opened with the focus on "
            + (focus ? focus->objectName() : u"nothing"_s) + u", not on " + wanted;
    return {};
}

QString checkFocus(const tk::Form &form)
{
    QWidget *focus = QApplication::focusWidget();
    // No focus at all is accepted here; only a focus in the wrong place breaks the rule.
    if (!focus)
        return {};
    if (focus->window() != form.widget())
        return u"the focus is on " + focus->objectName() + u" of " + focus->window()->objectName()
            + u" while " + form.name() + u" shows";
    // A control may be disabled or hidden while it has the focus, and keys would then go to
    // something the user cannot use.
    if (!focus->isEnabled() || !focus->isVisible())
        return u"the focus is on " + focus->objectName() + u", which is disabled or hidden";
    return {};
}

} // namespace randomevents
