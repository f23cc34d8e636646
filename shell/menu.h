// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/formcode.h"

#include <span>

namespace shell {

// The main menu, form1: one option per test, A to J, the contact labels and
// the button that ends the program.
class MainMenu : public tk::FormCode
{
public:
    static constexpr tk::TextView Name = u"form1";

    MainMenu();

    std::vector<tk::ShownText> shownTexts() const override;

    // Its design table, for whoever builds the same window without it.
    static const tk::WindowDesign &designTable();
    // The test window that each letter opens, in menu order.
    static std::span<const tk::TextView> testWindows();
    // What the contact labels hand to the system.
    static tk::Text homePageAddress();
    static tk::Text emailAddress();

private:
    void bindEvents() override;
    void onLoad() override;
};

} // namespace shell
