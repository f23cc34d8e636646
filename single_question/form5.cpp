// SPDX-License-Identifier: MIT
#include "choicetest.h"

// Test D: talking back to elders.

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 240, .top = 240, .width = 5655, .height = 975, .foreColour = PoseColour, .font = TestFont, .tabIndex = 0},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 2520, .top = 3480, .width = 975, .height = 375, .tabIndex = 1},
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"你要去那裡?", .left = 600, .top = 1440, .width = 4455, .height = 735, .foreColour = PoseColour, .font = TestFont, .tabIndex = 2},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .caption = u"1. 日本 ", .container = u"Frame1", .left = 240, .top = 360, .width = 975, .height = 255, .tabIndex = 3},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .caption = u"2. 美國 ", .container = u"Frame1", .left = 1320, .top = 360, .width = 975, .height = 195, .tabIndex = 4},
    {.kind = ControlKind::OptionButton, .name = u"Option3", .caption = u"3. 法國 ", .container = u"Frame1", .left = 2400, .top = 360, .width = 975, .height = 195, .tabIndex = 5},
    {.kind = ControlKind::OptionButton, .name = u"Option4", .caption = u"4. 澳洲", .container = u"Frame1", .left = 3360, .top = 360, .width = 975, .height = 195, .tabIndex = 6},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 240, .top = 2400, .width = 5655, .height = 855, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 7},
};

// The name is a literal here because ChoiceTest, shared by several windows, defines no Name
// constant as Form2 and Form3 do.
constexpr tk::WindowDesign Design{
    u"Form5", u"反唇相對", 2400, 2520, 6135, 4050, shell::TestBorder, Controls,
};

// Option2, America, leads to entry 1, answering back on the spot. The length of this table also
// sets how many options are looked up and bound, so a fifth entry needs an Option5 in Controls.
constexpr tk::TextView Analyses[] = {
    u"不管心裡有多不耐煩，你表面上總是裝出一副乖巧聽話的模樣，把真心話藏在心底。這是雙子座、處女座、天秤座假裝乖巧的特質。",
    u"誰也別想對你頤指氣使，一遇到不合理的要求，你就會毫不客氣地當場反駁回去。這是牡羊座、射手座、水瓶座直接頂嘴的特質。",
    u"無論接到多麼不合理的命令，你通常當下一聲不吭，事後才私底下發牢騷來宣洩不滿。這是金牛座、天蠍座、雙魚座默默生悶氣的特質。",
    u"你會視對方的強弱來決定怎麼回應，面對強勢的人就乖乖聽從，軟弱的人卻怎麼也拿你沒轍。這是巨蟹座、獅子座、摩羯座吃硬不吃軟的特質。",
};

// Option1 to OptionN, one per analysis, and no other.
constexpr auto Options = tk::numberedHandles<tk::OptionButton, std::size(Analyses)>(Controls, u"Option");
// Compares the option buttons in Controls, 4 here, with the handles taken, also 4. Without it an
// extra button would compile, yet bindTest loops over the analyses and would give it no click
// handler.
static_assert(tk::countOf(Controls, ControlKind::OptionButton) == Options.size());

} // namespace

// The extern declaration in the included header gives this const object external linkage; without
// it the object would be private to this file. Label2 is in AnswerColour, so bindEvents also makes
// the analysis selectable.
const ChoiceTestData form5{
    .design = Design,
    .endTest = shell::endTestButton(Controls),
    .introLabel = tk::handleOf<tk::Label>(Controls, u"Label1"),
    .intro = u"當長輩或上司提出無理的要求，或是死守著老舊的做法不肯改變時，你會不顧後果地頂嘴嗎？來測驗看看：如果最近就能出國旅行，你會選擇去哪個國家呢？",
    .analysisLabel = tk::handleOf<tk::Label>(Controls, u"Label2"),
    .options = Options,
    .analyses = Analyses,
};

// clang-format on

} // namespace single_question
