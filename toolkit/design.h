#pragma once

#include <QStringView>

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

inline constexpr int TwipsPerPixel = 15;

constexpr int pixels(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

} // namespace tk
