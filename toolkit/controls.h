// SPDX-License-Identifier: MIT
#pragma once

#include "design.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace tk {

// Text from the top left, wrapped to the label's width and cut at its bottom
// edge. A label with a Click handler can also be reached and pressed from the
// keyboard, like a link.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return text(); }

    // Makes the label take the focus and react to Enter and Space.
    void setActivatable(bool activatable);
    // Lets the user select the text with the mouse and copy it, from the
    // context menu or with the window's Copy key. The keyboard focus stays
    // where it is, and one label of a window at a time holds a selection.
    void setSelectable(bool selectable);
    bool isActivatable() const { return m_activatable; }
    // Raises Click as a press from the keyboard or an assistive technology would.
    void activate();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_activatable = false;
    bool m_pressed = false;
};

// One of an exclusive group: the options that share a container. clicked()
// is the Click event: raised when the user chooses the option, never by a
// change the program makes.
class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit OptionButton(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return text(); }

    // false clears the mark even inside an exclusive group; raises no Click.
    void setValue(bool value);
    bool value() const { return isChecked(); }

    // The rectangle of the design; the button may be wider to show its caption.
    void setDesignedGeometry(const QRect &rect);
    QRect designedGeometry() const { return m_designed; }

protected:
    bool hitButton(const QPoint &pos) const override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void fitCaption();

    QRect m_designed;
};

class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(QWidget *parent = nullptr);

    void setCaption(const QString &caption) { setText(caption); }
    QString caption() const { return text(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Single selection, unsorted. clicked() is the Click event: the user selected
// an item, by mouse or keyboard. Once an item is selected, one stays
// selected: Ctrl with a click or Space does not take it off.
class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    void addItem(const QString &text);
    // 0-based position of the selected item, -1 if none.
    int listIndex() const;

signals:
    // Click: the user changed the selection.
    void clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;
};

// changed() is the Change event: raised after every change of the text.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

signals:
    void changed();
};

// A captioned box that groups options. Painted here so that its caption
// keeps the font and colour of its design whatever the style prefers.
class Frame : public QGroupBox
{
    Q_OBJECT
public:
    explicit Frame(QWidget *parent = nullptr);

    void setCaption(const QString &caption) { setTitle(caption); }
    QString caption() const { return title(); }

    // Where the caption stands, over the top edge of the box.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int CaptionIndent = 6;
    static constexpr int CaptionPadding = 2;
};

} // namespace tk
