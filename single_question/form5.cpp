#include "choicetest.h"

// Test D: talking back to elders.

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
// kind, name, caption, container, left, top, width, height, colour, font, tab
constexpr tk::ControlDesign Controls[] = {
    {ControlKind::Label, u"Label1", u"", {}, 240, 240, 5655, 975, PoseColour, TestFont, 0},
    {ControlKind::CommandButton, u"Command1", shell::EndTestCaption, {}, 2520, 3480, 975, 375, tk::DefaultColour, tk::DefaultFont, 1},
    {ControlKind::Frame, u"Frame1", u"你要去那裡?", {}, 600, 1440, 4455, 735, PoseColour, TestFont, 2},
    {ControlKind::OptionButton, u"Option1", u"1. 日本 ", u"Frame1", 240, 360, 975, 255, tk::DefaultColour, tk::DefaultFont, 3},
    {ControlKind::OptionButton, u"Option2", u"2. 美國 ", u"Frame1", 1320, 360, 975, 195, tk::DefaultColour, tk::DefaultFont, 4},
    {ControlKind::OptionButton, u"Option3", u"3. 法國 ", u"Frame1", 2400, 360, 975, 195, tk::DefaultColour, tk::DefaultFont, 5},
    {ControlKind::OptionButton, u"Option4", u"4. 澳洲", u"Frame1", 3360, 360, 975, 195, tk::DefaultColour, tk::DefaultFont, 6},
    {ControlKind::Label, u"Label2", u"", {}, 240, 2400, 5655, 855, AnswerColour, TestFont, 7},
};

constexpr tk::WindowDesign Design{
    u"Form5", u"反唇相對", 2400, 2520, 6135, 4050, shell::TestBorder, Controls,
};

constexpr QStringView Analyses[] = {
    u"不管心裡有多不耐煩，你表面上總是裝出一副乖巧聽話的模樣，把真心話藏在心底。這是雙子座、處女座、天秤座假裝乖巧的特質。",
    u"誰也別想對你頤指氣使，一遇到不合理的要求，你就會毫不客氣地當場反駁回去。這是牡羊座、射手座、水瓶座直接頂嘴的特質。",
    u"無論接到多麼不合理的命令，你通常當下一聲不吭，事後才私底下發牢騷來宣洩不滿。這是金牛座、天蠍座、雙魚座默默生悶氣的特質。",
    u"你會視對方的強弱來決定怎麼回應，面對強勢的人就乖乖聽從，軟弱的人卻怎麼也拿你沒轍。這是巨蟹座、獅子座、摩羯座吃硬不吃軟的特質。",
};

} // namespace

const ChoiceTestData form5{
    Design,
    u"當長輩或上司提出無理的要求，或是死守著老舊的做法不肯改變時，你會不顧後果地頂嘴嗎？來測驗看看：如果最近就能出國旅行，你會選擇去哪個國家呢？",
    {},
    u"Label2",
    Analyses,
};

// clang-format on

} // namespace single_question
