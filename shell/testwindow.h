// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/formcode.h"

#include <span>

namespace shell {

// What every test window shares: texts that pose a question in the
// highlight colour, texts that answer in dark orange, both in this font.
inline constexpr tk::Colour PoseColour = tk::SystemHighlight;
inline constexpr tk::Colour AnswerColour = 0x000040C0u;
inline constexpr tk::Font TestFont {9.75};

inline constexpr auto TestBorder = tk::BorderStyle::FixedDialog;
inline constexpr tk::TextView EndTestCaption = u"結束測驗";

// The words a test window's design table is written in.
namespace design {
using shell::AnswerColour;
using shell::PoseColour;
using shell::TestFont;
using tk::ControlKind;
using tk::DefaultColour;
using tk::DefaultFont;
} // namespace design

namespace detail {
// Not constexpr: a table whose Command1 is not captioned End test does not compile.
void endTestButtonHasAnotherCaption();
} // namespace detail

// Every test window's End-test button, Command1 of its design table.
consteval tk::Control<tk::CommandButton> endTestButton(std::span<const tk::ControlDesign> controls)
{
    const auto button = tk::handleOf<tk::CommandButton>(controls, u"Command1");
    if (button.design().caption != EndTestCaption)
        detail::endTestButtonHasAnotherCaption();
    return button;
}

// A test window: its End-test button brings the menu back.
class TestWindow : public tk::FormCode
{
public:
    TestWindow(const tk::WindowDesign &design, tk::Control<tk::CommandButton> endTest);

protected:
    // Connect the test's own handlers.
    virtual void bindTest() { }

    // For shownTexts(): each of the texts, shown in that control.
    template<typename Widget>
    static void addTexts(std::vector<tk::ShownText> &shown, tk::Control<Widget> control,
        std::span<const tk::TextView> texts)
    {
        addTexts(shown, control.name(), texts);
    }
    static void addTexts(std::vector<tk::ShownText> &shown, tk::TextView control,
        std::span<const tk::TextView> texts);

private:
    void bindEvents() final;

    tk::Control<tk::CommandButton> m_endTest;
};

} // namespace shell
