// SPDX-License-Identifier: MIT
#include "testwindow.h"

#include "menu.h"
#include "navigation.h"

#include <cassert>

namespace shell {

TestWindow::TestWindow(const tk::WindowDesign &design, tk::Control<tk::CommandButton> endTest)
    : tk::FormCode(design)
    , m_endTest(endTest)
{
    assert(design.border == TestBorder);
}

void TestWindow::addTexts(
    std::vector<tk::ShownText> &shown, tk::TextView control, std::span<const tk::TextView> texts)
{
    for (tk::TextView text : texts)
        shown.push_back({tk::Text(control), tk::Text(text)});
}

void TestWindow::bindEvents()
{
    ui().onClick(m_endTest, [this] { switchTo(*this, MainMenu::Name); });
    ui().setCancelButton(m_endTest);
    // What a test says of the user, in the answer's colour, can be copied to pass on.
    for (const tk::ControlDesign &line : design().controls) {
        if (line.foreColour != AnswerColour)
            continue;
        if (const auto label = tk::handleAt<tk::Label>(line))
            ui().setSelectable(label);
    }
    bindTest();
}

} // namespace shell
