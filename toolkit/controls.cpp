// SPDX-License-Identifier: MIT
#include "controls.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include <limits>

namespace tk {

namespace {

bool isActivationKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    default:
        return false;
    }
}

} // namespace

Label::Label(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText); // captions are never markup
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setMargin(0);
    setIndent(0);
    setFocusPolicy(Qt::NoFocus);
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
}

void Label::setActivatable(bool activatable)
{
    m_activatable = activatable;
    setFocusPolicy(activatable ? Qt::StrongFocus : Qt::NoFocus);
}

void Label::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    // Qt would let a click take the focus, and so reorder the keyboard's path.
    setFocusPolicy(m_activatable ? Qt::StrongFocus : Qt::NoFocus);
    if (!selectable)
        return;
    // Without the focus the label never sees Ctrl+C: the window copies for
    // it, once for all its labels. A text box with the focus copies its own.
    QWidget *window = this->window();
    const QString name = QStringLiteral("copySelectedText");
    if (window->findChild<QShortcut *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *copy = new QShortcut(QKeySequence::Copy, window, [window] {
        for (const Label *label : window->findChildren<Label *>()) {
            if (label->hasSelectedText()) {
                QGuiApplication::clipboard()->setText(label->selectedText());
                return;
            }
        }
    });
    copy->setObjectName(name);
}

void Label::activate()
{
    emit clicked();
}

void Label::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    if (m_pressed && (textInteractionFlags() & Qt::TextSelectableByMouse)) {
        // A new selection takes the place of the one in another label.
        for (Label *other : window()->findChildren<Label *>()) {
            if (other != this && other->hasSelectedText())
                other->setSelection(0, 0);
        }
    }
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = std::exchange(m_pressed, false);
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Label::keyPressEvent(QKeyEvent *event)
{
    if (m_activatable && isActivationKey(event)) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

// Qt's own menu of a selectable label, Copy and Select All, in Qt's words.
void Label::contextMenuEvent(QContextMenuEvent *event)
{
    if (!(textInteractionFlags() & Qt::TextSelectableByMouse) || text().isEmpty()) {
        QLabel::contextMenuEvent(event);
        return;
    }
    event->accept();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
        this, [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(hasSelectedText());
    menu->addSeparator();
    menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
        [this] { setSelection(0, int(text().size())); });
    menu->popup(event->globalPos());
}

void Label::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!m_activatable || !hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    const QRect text = fontMetrics().boundingRect(
        contentsRect(), int(alignment()) | Qt::TextWordWrap, this->text());
    option.rect = text.adjusted(-1, 0, 1, 0) & rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

OptionButton::OptionButton(QWidget *parent)
    : QRadioButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void OptionButton::setCaption(const QString &caption)
{
    setText(caption);
    fitCaption();
}

void OptionButton::setValue(bool value)
{
    if (value == isChecked())
        return;
    if (value) {
        setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked member.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

void OptionButton::setDesignedGeometry(const QRect &rect)
{
    m_designed = rect;
    setGeometry(rect);
    fitCaption();
}

// Our fonts are not the ones the layout was drawn with: where a caption would
// be cut, the button grows to the right, never past its container.
void OptionButton::fitCaption()
{
    if (!m_designed.isValid())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(), m_designed.size());
    const QRect room = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    const int shortfall = fontMetrics().horizontalAdvance(text()) - room.width();
    int width = m_designed.width();
    if (shortfall > 0 && parentWidget())
        width = std::max(
            width, std::min(width + shortfall, parentWidget()->width() - m_designed.x() - 1));
    setGeometry(QRect(m_designed.topLeft(), QSize(width, m_designed.height())));
}

bool OptionButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

// Qt makes an exclusive group a single tab stop by taking the others out of
// the tab chain whenever one gets the focus; here every option keeps its
// place in the keyboard order, so that Tab reaches each one.
void OptionButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event); // NOLINT(bugprone-parent-virtual-call)
}

CommandButton::CommandButton(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    // Click is a change of the selection, whatever the user did to make it:
    // a click, a drag across the items, a key.
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::clicked);
}

void ListBox::addItem(const QString &text)
{
    QListWidget::addItem(text);
}

int ListBox::listIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (listIndex() < 0 && arrow && count() > 0) {
        // The first arrow key selects the item that has the focus mark.
        event->accept();
        const int row = std::max(currentRow(), 0);
        const bool stays = row == currentRow();
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        // Qt tells of the focus mark only when it moves; the item it is on
        // is read out again now that it is selected.
        if (stays && QAccessible::isActive()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(row);
            QAccessible::updateAccessibility(&focus);
        }
    } else {
        QListWidget::keyPressEvent(event);
    }
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // What the window shows answers the item selected: the user may choose
    // another one, never none.
    if (command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // A text box has no length limit of its own; Qt's default would cut a paste.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &TextBox::changed);
}

Frame::Frame(QWidget *parent)
    : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Frame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // An etched box whose top edge runs through the middle of the caption.
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1, 0);

    if (title().isEmpty())
        return;
    const QRect caption = captionRect();
    painter.fillRect(caption, palette().window());
    // Through the style, which draws captions as on the screen's own pixels;
    // in the disabled colour, though not etched as disabled labels are.
    QPalette colours = palette();
    colours.setCurrentColorGroup(isEnabled() ? QPalette::Active : QPalette::Disabled);
    style()->drawItemText(&painter, caption.adjusted(CaptionPadding, 0, -CaptionPadding, 0),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, colours, true, title(),
        QPalette::WindowText);
}

QRect Frame::captionRect() const
{
    const QFontMetrics metrics(font());
    return {CaptionIndent, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding,
        metrics.height()};
}

} // namespace tk
