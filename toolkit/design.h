// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

#include <array>
#include <cstddef>
#include <span>

namespace tk {

// Colours as the window system writes them: &H00BBGGRR&, or a system colour
// index with the top bit set.
using Colour = quint32;
inline constexpr Colour DefaultColour = 0xFFFFFFFFu; // the control kind's own colour
inline constexpr Colour SystemHighlight = 0x8000000Du;

// Fonts are all "MS Sans Serif" by design; only size and weight vary.
struct Font
{
    double points = 8.25;
    bool bold = false;
    bool underline = false;
};
inline constexpr Font DefaultFont {};

enum class ControlKind { Label, OptionButton, CommandButton, ListBox, TextBox, Frame };

// One line of a window's design table, written with its fields named in
// this order. Positions and sizes are in twips, relative to the window's
// client area or to the containing frame.
struct ControlDesign
{
    ControlKind kind;
    QStringView name {};
    QStringView caption {};   // for text and list boxes: their accessible name
    QStringView container {}; // empty: the window itself
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Colour foreColour = DefaultColour;
    Font font = DefaultFont;
    int tabIndex = -1; // -1: not in the keyboard order
};

enum class BorderStyle {
    Sizable,     // resizable, minimise and maximise, in the taskbar
    FixedDialog, // fixed size, close button only, not in the taskbar
};

struct WindowDesign
{
    QStringView name;
    QStringView caption;
    int left; // client area on the screen, twips
    int top;
    int width;
    int height;
    BorderStyle border;
    std::span<const ControlDesign> controls;
};

// A control of a window's design table, as the window's code refers to it:
// made at compile time from the table by handleOf() or numberedHandles(), so that a
// name the table lacks, or a control asked for as another kind, does not
// compile. Widget is the class that builds its kind (Label for a label...).
// A default-made one refers to no control.
template<typename Widget>
class Control
{
public:
    constexpr Control() = default;

    constexpr explicit operator bool() const { return m_line != nullptr; }
    constexpr const ControlDesign &design() const { return *m_line; }
    constexpr QStringView name() const { return m_line->name; }

private:
    template<typename W>
    friend consteval Control<W> handleOf(std::span<const ControlDesign> table, QStringView name);

    constexpr explicit Control(const ControlDesign &line)
        : m_line(&line)
    {
    }

    const ControlDesign *m_line = nullptr;
};

namespace detail {

// Not constexpr: a look-up that reaches one of these does not compile.
void noControlOfThisNameInTheTable();
void theControlIsOfAnotherKind();

constexpr bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype index = 0; index < a.size(); ++index) {
        if (a[index] != b[index])
            return false;
    }
    return true;
}

// prefix and number written out, as in Option12.
struct NumberedName
{
    char16_t text[32] {};
    qsizetype length = 0;

    constexpr NumberedName(QStringView prefix, std::size_t number)
    {
        for (qsizetype index = 0; index < prefix.size(); ++index)
            text[length++] = prefix[index].unicode();
        char16_t digits[20] {};
        qsizetype count = 0;
        do {
            digits[count++] = char16_t(u'0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0)
            text[length++] = digits[--count];
    }
    constexpr QStringView view() const { return QStringView(text, length); }
};

} // namespace detail

// The handle of the control of that name and class in the table.
template<typename Widget>
consteval Control<Widget> handleOf(std::span<const ControlDesign> table, QStringView name)
{
    for (const ControlDesign &line : table) {
        if (!detail::sameName(line.name, name))
            continue;
        if (line.kind != Widget::Kind)
            detail::theControlIsOfAnotherKind();
        return Control<Widget>(line);
    }
    detail::noControlOfThisNameInTheTable();
    return {};
}

// The controls prefix + first to prefix + (first + Count - 1), in that order:
// Option1, Option2...
template<typename Widget, std::size_t Count>
consteval std::array<Control<Widget>, Count> numberedHandles(
    std::span<const ControlDesign> table, QStringView prefix, std::size_t first = 1)
{
    std::array<Control<Widget>, Count> controls {};
    for (std::size_t index = 0; index < Count; ++index) {
        const detail::NumberedName name(prefix, first + index);
        controls[index] = handleOf<Widget>(table, name.view());
    }
    return controls;
}

// How many lines of the table build that kind of control.
constexpr std::size_t countOf(std::span<const ControlDesign> table, ControlKind kind)
{
    std::size_t count = 0;
    for (const ControlDesign &line : table)
        count += line.kind == kind;
    return count;
}

inline constexpr int TwipsPerPixel = 15;

constexpr int pixels(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

} // namespace tk
