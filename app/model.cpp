// SPDX-License-Identifier: MIT
// Prints every window of the program as JSON: its design, in pixels, and
// every text it can show. The tools of the build (the cut of the face for
// the page) and the tests read the windows from here rather than repeating
// them.

#include "app/registry.h"
#include "toolkit/formcode.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds a window from each registered factory, then walks the designs and shown texts into one
// JSON string that is written to standard output at the end. The small functions below each return
// a finished piece of JSON, with quotes or braces where it needs them, so main only joins them.
// The collection owns the windows until main returns, because main refers to their designs while
// it builds the string.
class Collect : public tk::WindowRegistry
{
public:
    // Calls the factory at once rather than keeping it for later. The registered name is not
    // stored, as main prints the one in the design.
    void addWindow(tk::TextView, tk::FormFactory factory) override { windows.push_back(factory()); }

    std::vector<std::unique_ptr<tk::FormCode>> windows;
};

// A JSON string of a UTF-16 text.
std::string jsonString(tk::TextView text)
{
    std::string out = "\"";
    const auto put = [&out](char32_t c) {
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // UTF-8 in two bytes: U+00E9 gives C3 A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes: U+4E2D gives E4 B8 AD.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            // Code points above U+FFFF take two units in UTF-16, so the text is walked by code
            // point; encoding the halves one by one would give invalid UTF-8.
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    };
    tk::forEachCodePoint(text, put);
    return out + '"';
}

const char *kindName(tk::ControlKind kind)
{
    switch (kind) {
    case tk::ControlKind::Label:
        return "label";
    case tk::ControlKind::OptionButton:
        return "option";
    case tk::ControlKind::CommandButton:
        return "button";
    case tk::ControlKind::ListBox:
        return "list";
    case tk::ControlKind::TextBox:
        return "text";
    case tk::ControlKind::Frame:
        return "frame";
    }
    return "";
}

// &H00BBGGRR& as #RRGGBB; the system's highlight by name; none for the kind's own.
std::string colour(tk::Colour value)
{
    // Both special values must be tested before the bytes are taken apart, or they would print as
    // ordinary colours. The quotes belong to the result, since null must stand without them.
    if (value == tk::DefaultColour)
        return "null";
    if (value == tk::SystemHighlight)
        return "\"highlight\"";
    char css[16];
    // Red is the lowest byte, so 0x00FF8000 becomes "#0080ff".
    std::snprintf(css, sizeof css, "\"#%02x%02x%02x\"", unsigned(value & 0xFF),
        unsigned((value >> 8) & 0xFF), unsigned((value >> 16) & 0xFF));
    return css;
}

std::string font(const tk::Font &font)
{
    char text[96];
    std::snprintf(text, sizeof text, "{\"points\": %g, \"bold\": %s, \"underline\": %s}",
        font.points, font.bold ? "true" : "false", font.underline ? "true" : "false");
    return text;
}

std::string geometry(int left, int top, int width, int height)
{
    // Leaves out the braces, so that the four members fit into a window's object and a control's
    // alike.
    return "\"left\": " + std::to_string(tk::pixels(left)) + ", \"top\": "
        + std::to_string(tk::pixels(top)) + ", \"width\": " + std::to_string(tk::pixels(width))
        + ", \"height\": " + std::to_string(tk::pixels(height));
}

} // namespace

int main()
{
    Collect collect;
    app::registerWindows(collect);
    std::string out = "{\"windows\": [";
    for (std::size_t index = 0; index < collect.windows.size(); ++index) {
        const tk::FormCode &code = *collect.windows[index];
        const tk::WindowDesign &design = code.design();
        // The comma goes before each item but the first, because JSON allows none after the last;
        // the loops below do the same.
        out += index ? ",\n" : "\n";
        out += "  {\"name\": " + jsonString(design.name)
            + ", \"caption\": " + jsonString(design.caption) + ", "
            + geometry(design.left, design.top, design.width, design.height) + ", \"border\": "
            + (design.border == tk::BorderStyle::FixedDialog ? "\"fixed\"" : "\"sizable\"")
            + ",\n   \"controls\": [";
        for (std::size_t line = 0; line < design.controls.size(); ++line) {
            const tk::ControlDesign &control = design.controls[line];
            out += line ? ",\n    " : "\n    ";
            out += "{\"kind\": \"" + std::string(kindName(control.kind)) + "\", \"name\": "
                + jsonString(control.name) + ", \"caption\": " + jsonString(control.caption)
                + ", \"container\": " + jsonString(control.container) + ", "
                + geometry(control.left, control.top, control.width, control.height)
                + ", \"colour\": " + colour(control.foreColour) + ", \"font\": "
                + font(control.font) + ", \"tabIndex\": " + std::to_string(control.tabIndex) + "}";
        }
        out += "],\n   \"texts\": [";
        const std::vector<tk::ShownText> texts = code.shownTexts();
        for (std::size_t shown = 0; shown < texts.size(); ++shown) {
            out += shown ? ",\n    " : "\n    ";
            out += "{\"control\": " + jsonString(texts[shown].control)
                + ", \"text\": " + jsonString(texts[shown].text) + "}";
        }
        out += "]}";
    }
    out += "\n]}\n";
    // Output is buffered, so a full disk may show only at the flush. Checking both calls lets a
    // build step see from the exit status that the JSON is incomplete.
    return std::fputs(out.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
