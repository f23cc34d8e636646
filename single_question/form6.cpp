// SPDX-License-Identifier: MIT
#include "choicetest.h"

// Test E: do you change your mind easily.

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 240, .top = 120, .width = 5535, .height = 975, .foreColour = PoseColour, .font = TestFont, .tabIndex = 0},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 2520, .top = 4320, .width = 855, .height = 375, .tabIndex = 1},
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"那人在想什麼?", .left = 1080, .top = 1200, .width = 3495, .height = 1815, .foreColour = PoseColour, .font = TestFont, .tabIndex = 2},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 240, .top = 3120, .width = 5535, .height = 1095, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 3},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .caption = u"(1) 女友怎麼還沒來呢", .container = u"Frame1", .left = 240, .top = 360, .width = 2055, .height = 255, .tabIndex = 4},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .caption = u"(2) 朋友怎麼還沒來呢", .container = u"Frame1", .left = 240, .top = 720, .width = 2055, .height = 255, .tabIndex = 5},
    {.kind = ControlKind::OptionButton, .name = u"Option3", .caption = u"(3) 可能沒有時間去處理其他事情了", .container = u"Frame1", .left = 240, .top = 1080, .width = 3135, .height = 255, .tabIndex = 6},
    {.kind = ControlKind::OptionButton, .name = u"Option4", .caption = u"(4) 竟然有人能遲到這麼久", .container = u"Frame1", .left = 240, .top = 1440, .width = 2535, .height = 255, .tabIndex = 7},
};

// Static storage matters: the record below binds its design member to this object by reference,
// and ChoiceTest hands it on to its base.
constexpr tk::WindowDesign Design{
    u"Form6", u"是否會輕易改變想法?", 2445, 2250, 6015, 4815, shell::TestBorder, Controls,
};

// Option1 shows entry 0 and Option4 entry 3. Only the number of entries is checked when compiling,
// so moving one silently changes what an option says.
constexpr tk::TextView Analyses[] = {
    u"當親近的人說得合情合理時，你原本已經認定的看法，就可能跟著動搖。這是巨蟹座、天蠍座、雙魚座因感情而改變的特質。",
    u"你非常擅長為自己的看法找理由，除非對方提出更有力的論點，否則你不會輕易改變想法。這是雙子座、天秤座、水瓶座因道理而改變的特質。",
    u"你對自己的看法很有信心，但當事實擺在眼前時，還是會心不甘情不願地讓步。這是金牛座、處女座、摩羯座因情勢而修正的特質。",
    u"你的看法通常只能維持一小段時間，隨著時間過去，你可能又會抱持另一種想法。這是牡羊座、獅子座、射手座隨時間而改變的特質。",
};

// Option1 to OptionN, one per analysis, and no other.
constexpr auto Options = tk::numberedHandles<tk::OptionButton, std::size(Analyses)>(Controls, u"Option");
// The count goes by kind, so Label2 standing between the frame and the options in the table does
// not disturb it: 4 option buttons must meet 4 handles. A button without a handle could be chosen
// but would show no analysis.
static_assert(tk::countOf(Controls, ControlKind::OptionButton) == Options.size());

} // namespace

// Designated initialisers must follow the member order of ChoiceTestData. The two left out,
// questionLabel and question, keep their defaults, so shownTexts gives five texts: the
// introduction and four analyses.
const ChoiceTestData form6{
    .design = Design,
    .endTest = shell::endTestButton(Controls),
    .introLabel = tk::handleOf<tk::Label>(Controls, u"Label1"),
    .intro = u"一旦有了自己的看法，你會輕易改變嗎？又能不能把道理說得前後一致、自圓其說呢？來測驗看看：在餐廳裡，你看到一位年輕男子不停地看手錶，你覺得他心裡在想什麼呢？",
    .analysisLabel = tk::handleOf<tk::Label>(Controls, u"Label2"),
    .options = Options,
    .analyses = Analyses,
};

// clang-format on

} // namespace single_question
