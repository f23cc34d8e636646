// SPDX-License-Identifier: MIT
// A window's code refers to its controls through its design table. As
// built, this file shows the look-ups that compile; each case of
// compilefail.cmake defines one PSYTEST_CASE_... and must fail to compile.

#include "toolkit/form.h"

namespace {

using tk::ControlKind;

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 0, .top = 0, .width = 900, .height = 255},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .left = 0, .top = 300, .width = 900, .height = 255},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .left = 0, .top = 600, .width = 900, .height = 255},
};
// clang-format on

#if defined(PSYTEST_CASE_MISSPELT)
constexpr auto Greeting = tk::handleOf<tk::Label>(Controls, u"Lable1");
#elif defined(PSYTEST_CASE_WRONG_KIND)
constexpr auto Greeting = tk::handleOf<tk::CommandButton>(Controls, u"Label1");
#elif defined(PSYTEST_CASE_MISSING_NUMBER)
constexpr auto Options = tk::numberedHandles<tk::OptionButton, 3>(Controls, u"Option");
#elif defined(PSYTEST_CASE_ROW_ORDER)
constexpr tk::ControlDesign Swapped[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .top = 0, .left = 0},
};
#else
constexpr auto Greeting = tk::handleOf<tk::Label>(Controls, u"Label1");
constexpr auto Options = tk::numberedHandles<tk::OptionButton, 2>(Controls, u"Option");
static_assert(&Greeting.design() == &Controls[0]);
static_assert(&Options[0].design() == &Controls[1] && &Options[1].design() == &Controls[2]);
static_assert(!tk::Control<tk::Label>());
#endif

} // namespace
