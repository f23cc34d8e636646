// SPDX-License-Identifier: MIT
#pragma once

#include "shell/testwindow.h"

namespace multi_step {

struct OrderingBox;

// Test G: two lists of five things, each ordered by typing the things'
// numbers into a box; under each box, the sentence of criteria that its
// first five characters stand for.
class OrderingTest : public shell::TestWindow
{
public:
    static constexpr tk::TextView Name = u"Form8";

    OrderingTest();

    std::vector<tk::ShownText> shownTexts() const override;

private:
    void bindTest() override;
    void onLoad() override;
    void updateCriteria(const OrderingBox &box);
};

} // namespace multi_step
