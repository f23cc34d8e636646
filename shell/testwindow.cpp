// SPDX-License-Identifier: MIT
#include "testwindow.h"

#include "menu.h"
#include "navigation.h"

namespace shell {

// Gives test windows their common wiring: bindEvents connects the End-test button to the menu,
// makes the answer labels selectable and then calls bindTest, where a derived test connects its
// own controls. textsOf pairs each text with a control's name for shownTexts.
TestWindow::TestWindow(
    tk::Program &program, const tk::WindowDesign &design, tk::Control<tk::CommandButton> endTest)
    : tk::Form(program, design)
    , m_endTest(endTest)
{
    Q_ASSERT(design.border == TestBorder);
}

QList<tk::ShownText> TestWindow::textsOf(QStringView control, std::span<const QStringView> texts)
{
    QList<tk::ShownText> shown;
    for (QStringView text : texts)
        shown.append({control.toString(), text.toString()});
    return shown;
}

void TestWindow::bindEvents()
{
    tk::CommandButton *endTest = widgetOf(m_endTest);
    Q_ASSERT_X(endTest && endTest->caption() == EndTestCaption, "shell::TestWindow",
        "every test window has its End-test button");
    on(endTest, &tk::CommandButton::clicked, [this] { switchTo(*this, MainMenu::Name); });
    // What a test says of the user, in the answer's colour, can be copied to pass on.
    for (const tk::ControlDesign &line : design().controls) {
        // The colour decides, so a label given AnswerColour in a design becomes selectable without
        // being named here.
        if (line.kind == tk::ControlKind::Label && line.foreColour == AnswerColour)
            label(line.name)->setSelectable(true);
    }
    bindTest();
}

} // namespace shell
