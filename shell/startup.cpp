#include "startup.h"

#include "menu.h"

#include "multi_step/form10.h"
#include "multi_step/form8.h"
#include "multi_step/steptest.h"
#include "single_question/choicetest.h"
#include "single_question/form2.h"
#include "single_question/form3.h"
#include "toolkit/appearance.h"
#include "toolkit/program.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace shell {

namespace {

template<typename Window>
tk::Window::Factory make()
{
    return [](tk::Program &program) {
        return std::make_unique<Window>(program);
    };
}

// For a family of windows: one class, one table of data per window.
template<typename Window, typename Data>
tk::Window::Factory make(const Data &data)
{
    return [table = &data](tk::Program &program) {
        return std::make_unique<Window>(program, *table);
    };
}

} // namespace

void addWindows(tk::Program &program)
{
    using multi_step::StepTest;
    using single_question::ChoiceTest;
    program.addWindow(MainMenu::Name.toString(), make<MainMenu>());
    program.addWindow(single_question::Form2::Name.toString(), make<single_question::Form2>());
    program.addWindow(single_question::Form3::Name.toString(), make<single_question::Form3>());
    program.addWindow(QStringLiteral("Form4"), make<ChoiceTest>(single_question::form4));
    program.addWindow(QStringLiteral("Form5"), make<ChoiceTest>(single_question::form5));
    program.addWindow(QStringLiteral("Form6"), make<ChoiceTest>(single_question::form6));
    program.addWindow(QStringLiteral("Form7"), make<ChoiceTest>(single_question::form7));
    program.addWindow(multi_step::OrderingTest::Name.toString(), make<multi_step::OrderingTest>());
    program.addWindow(QStringLiteral("Form9"), make<StepTest>(multi_step::form9));
    program.addWindow(QStringLiteral("Form10"), make<multi_step::Form10>());
    program.addWindow(QStringLiteral("Form11"), make<StepTest>(multi_step::form11));
}

void setUpApplication()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/psytest/icon.png")));
    static bool warned = false;
    if (!warned && !tk::hasTextFont()) {
        warned = true;
        std::fputs("psytest: no Traditional Chinese font found (on Debian: fonts-arphic-uming); "
                   "texts may not show.\n",
            stderr);
    }
}

} // namespace shell
