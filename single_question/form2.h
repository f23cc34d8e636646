// SPDX-License-Identifier: MIT
#pragma once

#include "shell/testwindow.h"

#include <span>

namespace single_question {

// Test A, sociability: one thing to pack from a list, and its analysis.
class Form2 : public shell::TestWindow
{
    Q_OBJECT
public:
    static constexpr QStringView Name = u"form2";

    explicit Form2(tk::Program &program);

    QList<tk::ShownText> shownTexts() const override;

    // One per item, in list order.
    static std::span<const QStringView> analyses();

private:
    void bindTest() override;
    void onLoad() override;
};

} // namespace single_question
