// SPDX-License-Identifier: MIT
#include "registry.h"

#include "multi_step/form10.h"
#include "multi_step/form8.h"
#include "multi_step/steptest.h"
#include "shell/menu.h"
#include "single_question/choicetest.h"
#include "single_question/form2.h"
#include "single_question/form3.h"
#include "toolkit/formcode.h"

namespace app {

namespace {

// A window registers under the name it carries.
template<typename Window>
void add(tk::WindowRegistry &program)
{
    program.addWindow(Window::Name, [] { return std::make_unique<Window>(); });
}

// For a family of windows: one class, one table of data per window, named by
// the design in that table.
template<typename Window, typename Data>
void add(tk::WindowRegistry &program, const Data &data)
{
    program.addWindow(
        data.design.name, [table = &data] { return std::make_unique<Window>(*table); });
}

} // namespace

void registerWindows(tk::WindowRegistry &program)
{
    using multi_step::StepTest;
    using single_question::ChoiceTest;
    add<shell::MainMenu>(program);
    add<single_question::Form2>(program);
    add<single_question::Form3>(program);
    add<ChoiceTest>(program, single_question::form4);
    add<ChoiceTest>(program, single_question::form5);
    add<ChoiceTest>(program, single_question::form6);
    add<ChoiceTest>(program, single_question::form7);
    add<multi_step::OrderingTest>(program);
    add<StepTest>(program, multi_step::form9);
    add<multi_step::Form10>(program);
    add<StepTest>(program, multi_step::form11);
}

} // namespace app
