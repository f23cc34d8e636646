// SPDX-License-Identifier: MIT
#pragma once

#include "text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tk {

// Colours as the window system writes them: &H00BBGGRR&, or a system colour
// index with the top bit set.
using Colour = std::uint32_t;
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
    TextView name {};
    TextView caption {};   // for text and list boxes: their accessible name
    TextView container {}; // empty: the window itself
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
    TextView name;
    TextView caption;
    int left; // client area on the screen, twips
    int top;
    int width;
    int height;
    BorderStyle border;
    std::span<const ControlDesign> controls;
};

// The classes of control, as a window's code names them in its handles. Each
// front end of the toolkit defines them as it draws them (the desktop's are
// widgets); the window's code never needs more than their names.
class Label;
class OptionButton;
class CommandButton;
class ListBox;
class TextBox;
class Frame;

template<typename Widget>
inline constexpr ControlKind kindOf
    = Widget::Kind; // a class of none of these kinds does not compile
template<>
inline constexpr ControlKind kindOf<Label> = ControlKind::Label;
template<>
inline constexpr ControlKind kindOf<OptionButton> = ControlKind::OptionButton;
template<>
inline constexpr ControlKind kindOf<CommandButton> = ControlKind::CommandButton;
template<>
inline constexpr ControlKind kindOf<ListBox> = ControlKind::ListBox;
template<>
inline constexpr ControlKind kindOf<TextBox> = ControlKind::TextBox;
template<>
inline constexpr ControlKind kindOf<Frame> = ControlKind::Frame;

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
    constexpr TextView name() const { return m_line->name; }

private:
    template<typename W>
    friend consteval Control<W> handleOf(std::span<const ControlDesign> table, TextView name);
    template<typename W>
    friend constexpr Control<W> handleAt(const ControlDesign &line);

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

// prefix and number written out, as in Option12.
struct NumberedName
{
    char16_t text[32] {};
    std::size_t length = 0;

    constexpr NumberedName(TextView prefix, std::size_t number)
    {
        for (std::size_t index = 0; index < prefix.size(); ++index)
            text[length++] = prefix[index];
        char16_t digits[20] {};
        std::size_t count = 0;
        do {
            digits[count++] = char16_t(u'0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0)
            text[length++] = digits[--count];
    }
    constexpr TextView view() const { return TextView(text, length); }
};

} // namespace detail

// The handle of the control of that name and class in the table.
template<typename Widget>
consteval Control<Widget> handleOf(std::span<const ControlDesign> table, TextView name)
{
    for (const ControlDesign &line : table) {
        if (line.name != name)
            continue;
        if (line.kind != kindOf<Widget>)
            detail::theControlIsOfAnotherKind();
        return Control<Widget>(line);
    }
    detail::noControlOfThisNameInTheTable();
    return {};
}

// The handle of a line met at run time (walking a table): none where the
// line builds another kind.
template<typename Widget>
constexpr Control<Widget> handleAt(const ControlDesign &line)
{
    return line.kind == kindOf<Widget> ? Control<Widget>(line) : Control<Widget>();
}

// The controls prefix + first to prefix + (first + Count - 1), in that order:
// Option1, Option2...
template<typename Widget, std::size_t Count>
consteval std::array<Control<Widget>, Count> numberedHandles(
    std::span<const ControlDesign> table, TextView prefix, std::size_t first = 1)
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
