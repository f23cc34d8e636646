// SPDX-License-Identifier: MIT
#include "actions.h"

#include "testsupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeySequence>

#include <array>

using namespace Qt::StringLiterals;

namespace randomevents {

namespace {

QString shortText(const QString &text)
{
    constexpr qsizetype Shown = 24;
    QString shown;
    for (QChar unit : QStringView(text).left(Shown)) {
        if (unit.isPrint() && !unit.isSurrogate())
            shown += unit;
        else
            shown += u"\\u" + QString::number(unit.unicode(), 16).rightJustified(4, u'0');
    }
    // The size is that of the whole text, so a cut text of 1000 units can be told from one of 25.
    if (text.size() > Shown)
        shown += u"… (" + QString::number(text.size()) + u" code units)";
    return u'"' + shown + u'"';
}

// Typing: a printable ASCII character is a key; anything else comes whole,
// one character at a time, from an input method.
QStringList typedPieces(const QString &text)
{
    // perform sends these pieces and expectedEvents counts them, so both must split the same way.
    // A surrogate pair stays whole, while a joined emoji falls apart into pair, joiner and pair:
    // three pieces from five code units.
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A high surrogate takes the next unit with it, whatever that is; one at the very end has
        // no partner and goes alone.
        if (text.at(at).isHighSurrogate() && at + 1 < text.size()) {
            pieces.append(text.mid(at, 2));
            ++at;
        } else {
            pieces.append(text.mid(at, 1));
        }
    }
    return pieces;
}

bool isKey(const QString &piece)
{
    // The range runs from space to tilde, which is why perform can turn such a piece into a
    // Latin-1 character without loss.
    return piece.size() == 1 && piece.at(0).unicode() >= 0x20 && piece.at(0).unicode() < 0x7F;
}

QWidget *target(const tk::Form &form, const Action &action)
{
    // An empty control name stands for the window itself, so a click on the background and a key
    // without a focused control use the same path as the rest.
    return action.control.isEmpty() ? form.widget() : form.controlNamed(action.control);
}

// A text box takes the keyboard as a user would give it: by a click.
void focusBox(tk::TextBox *box)
{
    // The click is left out when the box already has the focus, because it would move the cursor
    // and drop a selection that the next input should act on.
    if (QApplication::focusWidget() != box)
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
}

// The generator draws from these evenly. The size must match the list: with a larger number the
// array would end in zeroed entries without an error from the compiler. Ctrl+V is not among them;
// pasting is an action of its own.
constexpr std::array<std::pair<Qt::Key, Qt::KeyboardModifiers>, 19> Keys = {{
    {Qt::Key_Tab, Qt::NoModifier},
    {Qt::Key_Tab, Qt::ShiftModifier},
    {Qt::Key_Up, Qt::NoModifier},
    {Qt::Key_Down, Qt::NoModifier},
    {Qt::Key_Left, Qt::NoModifier},
    {Qt::Key_Right, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},
    {Qt::Key_Return, Qt::NoModifier},
    {Qt::Key_Enter, Qt::KeypadModifier},
    {Qt::Key_Escape, Qt::NoModifier},
    {Qt::Key_Backspace, Qt::NoModifier},
    {Qt::Key_Delete, Qt::NoModifier},
    {Qt::Key_Home, Qt::NoModifier},
    {Qt::Key_End, Qt::NoModifier},
    // What a text box makes of them: undo, redo, cut, copy, select all.
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_A, Qt::ControlModifier},
}};

} // namespace

bool clipboardKeepsText()
{
    // The first call leaves the probe on the clipboard, so it must not fall between setting a text
    // and pasting it. perform asks before it sets the text, and later calls only return the
    // remembered answer.
    static const bool keeps = [] {
        const QString probe = u"剪貼簿"_s;
        QGuiApplication::clipboard()->setText(probe);
        return QGuiApplication::clipboard()->text() == probe;
    }();
    return keeps;
}

QString Action::describe() const
{
    const QString where = control.isEmpty() ? QString(window + u" (its background)")
                                            : QString(window + u'.' + control);
    const QString point
        = u" at (" + QString::number(at.x()) + u',' + QString::number(at.y()) + u')';
    switch (kind) {
    case Kind::Click:
    case Kind::CtrlClick: {
        const QString how = kind == Kind::Click ? u"click "_s : u"ctrl+click "_s;
        // A list click is told by its item, which decides the result; other clicks are told by
        // their point.
        if (item >= 0)
            return how + where + u" item " + QString::number(item);
        return how + where + point;
    }
    case Kind::Key:
        // The text in focus was put together when the key was chosen, so the line still names the
        // right control after the focus has moved on.
        return u"key " + QKeySequence(key | modifiers).toString() + u" to " + focus;
    case Kind::Type:
        return u"type " + shortText(text) + u" into " + where;
    case Kind::Paste:
        return u"paste " + shortText(text) + u" into " + where;
    case Kind::Clear:
        return u"select all and delete in " + where;
    case Kind::Close:
        return u"close " + window + u" by its title bar";
    case Kind::Restart:
        return u"start the program again"_s;
    }
    return {};
}

QPoint Generator::pointIn(const QWidget &widget)
{
    // Points run from 0 to one less than the size. The lower bound of 1 lets a widget without
    // width or height still give 0. Braces fix the order of the two draws, x before y, which a
    // repeatable seed needs.
    return {below(std::max(1, widget.width())), below(std::max(1, widget.height()))};
}

QString Generator::character(bool typed)
{
    static const QString Chinese
        = QStringLiteral("火車花雪水山樹河流性容貌內涵緣份身材外表錢學識你我的");
    static const QStringList Odd = {
        u"\U0001F600"_s,                 // emoji, beyond the basic plane
        u"\U0001F469\u200D\U0001F4BB"_s, // a joined emoji sequence
        u"\u0301"_s,                     // combining acute accent
        u"\u0308"_s,                     // combining diaeresis
        u"\u200B"_s,                     // zero-width space
        u"\u202E"_s,                     // right-to-left override
        u"\uFEFF"_s,                     // byte-order mark
        u"\u0663"_s,                     // Arabic-Indic three
        u"\u00B3"_s,                     // superscript three
        u"\u3000"_s,                     // ideographic space
    };
    // One roll picks the class of character, in percent: 40 ASCII digits, 12 full-width digits, 10
    // other visible ASCII, 4 spaces, 12 Chinese. Typed text takes the remaining 22 from the odd
    // list; pasted text splits them into 16 odd, 4 control characters and 2 surrogates.
    const int roll = below(100);
    if (roll < 40)
        return QString(QChar(u'0' + below(10)));
    if (roll < 52)
        return QString(QChar(u'０' + below(10)));
    // The bound is exclusive, so this gives 0x21 to 0x7D.
    if (roll < 62)
        return QString(QChar(0x21 + below(0x7E - 0x21)));
    if (roll < 66)
        return u" "_s;
    if (roll < 78)
        return Chinese.at(below(int(Chinese.size())));
    // An entry may be several code units long, up to five for the joined emoji, so a caller must
    // not count one unit for each call.
    if (roll < 94 || typed)
        return Odd.at(below(int(Odd.size())));
    // Only a paste brings these: control characters and a lone surrogate.
    static const QString Controls = QStringLiteral("\t\n\r\x01\x07\x1B\x7F");
    if (roll < 98)
        return Controls.at(below(int(Controls.size())));
    // The 0x800 values from 0xD800 cover high and low surrogates alike.
    return QString(QChar(0xD800 + below(0x800)));
}

QString Generator::text(bool typed)
{
    // Of 1000 texts about 600 have 1 to 8 units, 300 have 8 to 39, 90 have 40 to 299 and 10 have
    // 1000 to 3999.
    const int roll = below(1000);
    int length = 1 + below(8);
    if (roll >= 990)
        length = 1000 + below(3000);
    else if (roll >= 900)
        length = 40 + below(260);
    else if (roll >= 600)
        length = 8 + below(32);
    if (typed)
        length = std::min(length, 600); // every key is a Change; a paste is one
    QString text;
    // The length is a lower limit: the last character may be longer than one unit and carry the
    // text up to four units past it.
    while (text.size() < length)
        text += character(typed);
    return text;
}

Action Generator::click(const tk::Form &form, const QString &control)
{
    // The item stays at -1, which tells describe, expectedEvents and perform that the point
    // counts. With an empty control the point lies somewhere in the window.
    Action action {Action::Kind::Click, form.name(), control};
    QWidget *widget = target(form, action);
    // Buttons are pressed in their middle; anything else anywhere.
    action.at
        = qobject_cast<tk::CommandButton *>(widget) ? widget->rect().center() : pointIn(*widget);
    return action;
}

Action Generator::anyControl(const tk::Form &form)
{
    const auto controls = form.design().controls;
    // One number more than there are controls: the last stands for the background. With 9 controls
    // each of the ten choices has the same chance.
    const int pick = below(int(controls.size()) + 1);
    if (pick == int(controls.size()))
        return click(form, {});
    const tk::ControlDesign &design = controls[pick];
    // A list must be clicked by item. expectedEvents foretells no event for a list action without
    // one, so a random point that hit a row would look like a failure.
    if (design.kind == tk::ControlKind::ListBox)
        return listItem(form);
    return click(form, tk::toQString(design.name));
}

Action Generator::key(const tk::Form &form)
{
    const auto &[key, modifiers] = Keys[below(int(Keys.size()))];
    Action action {Action::Kind::Key, form.name()};
    action.key = key;
    action.modifiers = modifiers;
    QWidget *focus = QApplication::focusWidget();
    // The key goes to a control only if the focus lies in this very window and has a name to find
    // it by; otherwise control stays empty and target sends the key to the window.
    if (focus && focus->window() == form.widget() && !focus->objectName().isEmpty())
        action.control = focus->objectName();
    action.focus = action.control.isEmpty() ? form.name() : form.name() + u'.' + action.control;
    return action;
}

Action Generator::listItem(const tk::Form &form)
{
    tk::ListBox *list = form.list(u"list1");
    Action action {
        chance(25) ? Action::Kind::CtrlClick : Action::Kind::Click, form.name(), u"list1"_s};
    // The list must hold at least one item, since the bound has to be positive. An item already
    // selected may be drawn; expectedEvents then foretells no event.
    action.item = below(list->count());
    return action;
}

Action Generator::editBox(const tk::Form &form)
{
    Action action {Action::Kind::Type, form.name(), chance(50) ? u"Text1"_s : u"Text2"_s};
    // Of 100 edits 60 type, 25 paste and 15 clear. The action starts as Type, and the other
    // branches change its kind.
    const int roll = below(100);
    if (roll < 60) {
        action.text = text(true);
    } else if (roll < 85) {
        action.kind = Action::Kind::Paste;
        action.text = text(false);
    } else {
        action.kind = Action::Kind::Clear;
    }
    return action;
}

Action Generator::next(const Model &model, const tk::Form &visible)
{
    const QString window = model.window();
    const QHash<QString, ControlLook> look = model.state().look();
    const auto optionCount = std::ranges::count(
        visible.design().controls, tk::ControlKind::OptionButton, &tk::ControlDesign::kind);
    // Options are numbered from 1, and the design must have at least one before this is called.
    const auto anOption = [&] {
        return click(visible, tk::numberedName(u"Option", 1 + below(int(optionCount))));
    };

    // Weights out of 1000.
    int roll = below(1000);
    // Each weight is taken off the roll, and the first to bring it below zero wins. A roll of 712
    // leaves 12 after the options and -3 after Command1, so Command1 is clicked. Here 245 of 1000
    // rolls fall through to the keys and random controls below.
    if (window == u"form1") {
        if ((roll -= 700) < 0)
            return anOption();
        if ((roll -= 15) < 0)
            return click(visible, u"Command1"_s);
        if ((roll -= 10) < 0)
            return {Action::Kind::Close, window};
        if ((roll -= 30) < 0)
            return click(visible, chance(50) ? u"Label14"_s : u"Label15"_s);
    } else {
        if ((roll -= 30) < 0)
            return click(visible, u"Command1"_s);
        if ((roll -= 5) < 0)
            return {Action::Kind::Close, window};
        if (window == u"Form8") {
            if ((roll -= 600) < 0)
                return editBox(visible);
        } else if (window == u"form2") {
            if ((roll -= 500) < 0)
                return listItem(visible);
        } else if (optionCount > 0) {
            // Without a Command2 the subtraction is skipped, so the options keep their full 500
            // and the other 200 go to the keys and random clicks below.
            if (visible.command(u"Command2") && (roll -= 200) < 0)
                return click(visible, u"Command2"_s);
            if ((roll -= 500) < 0)
                return anOption();
        }
    }
    if (chance(55))
        return key(visible);
    return anyControl(visible);
}

std::optional<QList<Event>> expectedEvents(
    const Action &action, const Model &model, const tk::Form &form)
{
    // This reads the model, the focus and the selection as they are before the action, so it must
    // run before perform.
    const QHash<QString, ControlLook> look = model.state().look();
    const ControlLook control = look.value(action.control);
    const Event click {Event::Kind::Click, action.window, action.control};
    const Event change {Event::Kind::Change, action.window, action.control};
    switch (action.kind) {
    case Action::Kind::Click:
    case Action::Kind::CtrlClick: {
        if (action.item >= 0) {
            // Click is a change of the selection; Ctrl and a click on the
            // selected item leave it selected.
            const int selected = control.listIndex.value_or(-1);
            // With item 2 selected, a click on 2 foretells nothing and a click on 5 foretells one
            // Click with listIndex 5. If no index is known, -1 makes each item a change.
            const int after = action.item;
            if (after == selected)
                return QList<Event> {};
            Event selection = click;
            selection.listIndex = after;
            return QList<Event> {selection};
        }
        QWidget *widget = target(form, action);
        // The background, text boxes and frames raise no Click of their own, and a disabled
        // control raises nothing. A state that is silent about enabled means enabled, as in
        // checkLook.
        const bool clickable = qobject_cast<tk::OptionButton *>(widget)
            || qobject_cast<tk::CommandButton *>(widget) || qobject_cast<tk::Label *>(widget);
        if (!clickable || !control.enabled.value_or(true))
            return QList<Event> {};
        return QList<Event> {click};
    }
    case Action::Kind::Type:
        // One Change for each piece: "a", an emoji and "7" are four code units but three events.
        // What the box then holds is compared later, in checkLook.
        return QList<Event>(typedPieces(action.text).size(), change);
    case Action::Kind::Paste: {
        if (clipboardKeepsText())
            return QList<Event> {change};
        // With nothing to paste, Ctrl+V only takes a selection away; the
        // click that gives a box the keyboard leaves none.
        auto *box = qobject_cast<tk::TextBox *>(target(form, action));
        // Only a box that already has the focus can bring a selection into the paste, because
        // focusBox clicks any other first.
        const bool selected = box && QApplication::focusWidget() == box && box->hasSelectedText();
        return selected ? QList<Event> {change} : QList<Event> {};
    }
    case Action::Kind::Clear:
        // Ctrl+A raises no Change, and Backspace raises one only if there was something to delete.
        return control.text.value_or(QString()).isEmpty() ? QList<Event> {} : QList<Event> {change};
    case Action::Kind::Close:
    case Action::Kind::Restart:
        return QList<Event> {};
    case Action::Kind::Key:
        break;
    }
    // No value means that nothing is foretold, whereas an empty list foretells that no event
    // comes. act skips the comparison only for the former.
    return std::nullopt;
}

void perform(const Action &action, testsupport::Run &run)
{
    tk::Form *form = run.form(action.window);
    if (!form)
        return;
    switch (action.kind) {
    case Action::Kind::Click:
    case Action::Kind::CtrlClick: {
        const Qt::KeyboardModifiers modifiers
            = action.kind == Action::Kind::CtrlClick ? Qt::ControlModifier : Qt::NoModifier;
        if (action.item >= 0) {
            tk::ListBox *list = form->list(action.control);
            // Item rectangles are in the coordinates of the viewport, so the click must go there
            // and not to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                list->visualItemRect(list->item(action.item)).center());
        } else {
            QTest::mouseClick(target(*form, action), Qt::LeftButton, modifiers, action.at);
        }
        break;
    }
    case Action::Kind::Key:
        QTest::keyClick(target(*form, action), action.key, action.modifiers);
        break;
    case Action::Kind::Type: {
        tk::TextBox *box = form->textBox(action.control);
        focusBox(box);
        for (const QString &piece : typedPieces(action.text)) {
            if (isKey(piece)) {
                QTest::keyClick(box, piece.at(0).toLatin1());
            } else {
                // Text without a key arrives as a committed string. sendEvent delivers it before
                // it returns, so the event can live on the stack.
                QInputMethodEvent typed;
                typed.setCommitString(piece);
                QCoreApplication::sendEvent(box, &typed);
            }
        }
        break;
    }
    case Action::Kind::Paste: {
        tk::TextBox *box = form->textBox(action.control);
        focusBox(box);
        if (clipboardKeepsText())
            QGuiApplication::clipboard()->setText(action.text);
        // The keys are pressed even where the clipboard keeps nothing, since they may still remove
        // a selection, as expectedEvents allows for.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    }
    case Action::Kind::Clear: {
        tk::TextBox *box = form->textBox(action.control);
        focusBox(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        break;
    }
    case Action::Kind::Close:
        form->widget()->close();
        break;
    // Nothing to do here: Driver::act handles a restart itself and does not pass it on.
    case Action::Kind::Restart:
        break;
    }
}

} // namespace randomevents
