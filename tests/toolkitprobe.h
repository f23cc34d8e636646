// SPDX-License-Identifier: MIT
#pragma once

// Shared by the tests of the window layer on its own: a small window made for
// the purpose, another to go to, and a program that knows both, made afresh
// for every test.

#include "testsupport.h"

#include <QObject>
#include <QPalette>

#include <memory>

namespace probe {

using tk::ControlKind;

// clang-format off
constexpr tk::ControlDesign ProbeControls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .caption = u"opening", .left = 150, .top = 150, .width = 1500, .height = 390, .foreColour = 0x000040C0u, .font = {9.75}, .tabIndex = 0},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = u"Leave", .left = 150, .top = 600, .width = 975, .height = 375, .tabIndex = 1},
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"Group", .left = 1800, .top = 150, .width = 2400, .height = 1200, .foreColour = tk::SystemHighlight, .font = {9.75}, .tabIndex = 2},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .caption = u"one", .container = u"Frame1", .left = 150, .top = 300, .width = 1200, .height = 255, .tabIndex = 3},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .caption = u"two", .container = u"Frame1", .left = 150, .top = 600, .width = 1200, .height = 255, .tabIndex = 4},
    {.kind = ControlKind::OptionButton, .name = u"Option3", .caption = u"three", .left = 150, .top = 1200, .width = 1500, .height = 255, .tabIndex = 5},
    {.kind = ControlKind::ListBox, .name = u"list1", .caption = u"Things", .left = 4500, .top = 150, .width = 1500, .height = 1200, .tabIndex = 6},
    {.kind = ControlKind::TextBox, .name = u"Text1", .caption = u"Order", .left = 4500, .top = 1500, .width = 975, .height = 285, .tabIndex = 7},
};

constexpr tk::WindowDesign ProbeDesign{
    u"Probe", u"Probe window", 300, 300, 6300, 2400, tk::BorderStyle::FixedDialog, ProbeControls,
};

constexpr tk::WindowDesign OtherDesign{
    u"Other", u"Other window", 600, 600, 3000, 1500, tk::BorderStyle::Sizable, {},
};
// clang-format on

// What a dark desktop hands out: light text on a dark grey.
inline QPalette darkPalette()
{
    QPalette dark(QColor(0xF0, 0xF0, 0xF0), QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
    return dark;
}

// The kinds of widget a platform theme may give palettes of their own.
inline const char *const ThemedKinds[] = {"QLabel", "QAbstractButton", "QMenu", "QLineEdit"};

// Counts its events and keeps a value that must start afresh on every load.
class Probe : public tk::FormCode
{
public:
    Probe()
        : tk::FormCode(ProbeDesign)
    {
        ++instances;
    }

    std::vector<tk::ShownText> shownTexts() const override { return {}; }

    static inline tk::Program *program = nullptr; // the run it belongs to
    static inline int instances = 0;
    static inline int loads = 0;
    static inline int optionClicks = 0;
    static inline bool visibleDuringLoad = true;
    static inline bool carriedOn = false;
    int answers = 0; // the window's own state

protected:
    void bindEvents() override
    {
        constexpr auto list = tk::handleOf<tk::ListBox>(ProbeControls, u"list1");
        ui().onClick(tk::handleOf<tk::OptionButton>(ProbeControls, u"Option1"),
            [this] { ++optionClicks, ++answers; });
        ui().onClick(
            tk::handleOf<tk::OptionButton>(ProbeControls, u"Option3"), [] { ++optionClicks; });
        // Leaving: open the other window, unload this one from its own handler, go on.
        ui().onClick(tk::handleOf<tk::CommandButton>(ProbeControls, u"Command1"), [this] {
            ui().loadWindow(u"Other");
            ui().unload();
            ui().showWindow(u"Other");
            ui().setCaption(tk::handleOf<tk::Label>(ProbeControls, u"Label1"), u"still here");
            carriedOn = true;
        });
        ui().addItem(list, u"b");
        ui().addItem(list, u"a");
        ui().addItem(list, u"c");
    }
    void onLoad() override
    {
        ++loads;
        visibleDuringLoad = program->window(name())->isVisible();
    }
};

class Other : public tk::FormCode
{
public:
    Other()
        : tk::FormCode(OtherDesign)
    {
    }
    std::vector<tk::ShownText> shownTexts() const override { return {}; }
};

// The tests of one toolkit file, each with a program of the probe and the
// other window of its own. Under a dark theme where the palette matters.
class ProbeTest : public QObject
{
    Q_OBJECT

public:
    enum class Desktop { AsItIs, Dark };
    explicit ProbeTest(Desktop desktop = Desktop::AsItIs);

protected:
    std::unique_ptr<tk::Program> m_program;

    tk::Form *probe() const;
    tk::Form *loadProbe();

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    Desktop m_desktop;
};

} // namespace probe
