#include "choicetest.h"

// Test E: do you change your mind easily.

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
// kind, name, caption, container, left, top, width, height, colour, font, tab
constexpr tk::ControlDesign Controls[] = {
    {ControlKind::Label, u"Label1", u"", {}, 240, 120, 5535, 975, PoseColour, TestFont, 0},
    {ControlKind::CommandButton, u"Command1", shell::EndTestCaption, {}, 2520, 4320, 855, 375, tk::DefaultColour, tk::DefaultFont, 1},
    {ControlKind::Frame, u"Frame1", u"那人在想什麼?", {}, 1080, 1200, 3495, 1815, PoseColour, TestFont, 2},
    {ControlKind::Label, u"Label2", u"", {}, 240, 3120, 5535, 1095, AnswerColour, TestFont, 3},
    {ControlKind::OptionButton, u"Option1", u"(1) 女友怎麼還沒來呢", u"Frame1", 240, 360, 2055, 255, tk::DefaultColour, tk::DefaultFont, 4},
    {ControlKind::OptionButton, u"Option2", u"(2) 朋友怎麼還沒來呢", u"Frame1", 240, 720, 2055, 255, tk::DefaultColour, tk::DefaultFont, 5},
    {ControlKind::OptionButton, u"Option3", u"(3) 可能沒有時間去處理其他事情了", u"Frame1", 240, 1080, 3135, 255, tk::DefaultColour, tk::DefaultFont, 6},
    {ControlKind::OptionButton, u"Option4", u"(4) 竟然有人能遲到這麼久", u"Frame1", 240, 1440, 2535, 255, tk::DefaultColour, tk::DefaultFont, 7},
};

constexpr tk::WindowDesign Design{
    u"Form6", u"是否會輕易改變想法?", 2445, 2250, 6015, 4815, shell::TestBorder, Controls,
};

constexpr QStringView Analyses[] = {
    u"當親近的人說得合情合理時，你原本已經認定的看法，就可能跟著動搖。這是巨蟹座、天蠍座、雙魚座因感情而改變的特質。",
    u"你非常擅長為自己的看法找理由，除非對方提出更有力的論點，否則你不會輕易改變想法。這是雙子座、天秤座、水瓶座因道理而改變的特質。",
    u"你對自己的看法很有信心，但當事實擺在眼前時，還是會心不甘情不願地讓步。這是金牛座、處女座、摩羯座因情勢而修正的特質。",
    u"你的看法通常只能維持一小段時間，隨著時間過去，你可能又會抱持另一種想法。這是牡羊座、獅子座、射手座隨時間而改變的特質。",
};

} // namespace

const ChoiceTestData form6{
    Design,
    u"一旦有了自己的看法，你會輕易改變嗎？又能不能把道理說得前後一致、自圓其說呢？來測驗看看：在餐廳裡，你看到一位年輕男子不停地看手錶，你覺得他心裡在想什麼呢？",
    {},
    u"Label2",
    Analyses,
};

// clang-format on

} // namespace single_question
