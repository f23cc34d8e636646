// SPDX-License-Identifier: MIT
#pragma once

#include "shell/testwindow.h"

#include <span>

namespace single_question {

// Test A, sociability: one thing to pack from a list, and its analysis.
class Form2 : public shell::TestWindow
{
public:
    static constexpr tk::TextView Name = u"form2";

    Form2();

    std::vector<tk::ShownText> shownTexts() const override;

    // One per item, in list order.
    static std::span<const tk::TextView> analyses();

private:
    void bindTest() override;
    void onLoad() override;
};

} // namespace single_question
