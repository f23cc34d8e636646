#include "choicetest.h"

// Test C: where you pour out your troubles.

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
// kind, name, caption, container, left, top, width, height, colour, font, tab
constexpr tk::ControlDesign Controls[] = {
    {ControlKind::Label, u"Label1", u"", {}, 240, 240, 5535, 975, PoseColour, TestFont, 0},
    {ControlKind::CommandButton, u"Command1", shell::EndTestCaption, {}, 2400, 3960, 975, 375, tk::DefaultColour, tk::DefaultFont, 1},
    {ControlKind::Frame, u"Frame1", u"身在何處", {}, 1800, 1440, 2295, 1335, PoseColour, TestFont, 2},
    {ControlKind::OptionButton, u"Option1", u"(1) 躺在沙發上。", u"Frame1", 360, 240, 1695, 255, tk::DefaultColour, tk::DefaultFont, 3},
    {ControlKind::OptionButton, u"Option2", u"(2) 躺在床上。", u"Frame1", 360, 480, 1455, 255, tk::DefaultColour, tk::DefaultFont, 4},
    {ControlKind::OptionButton, u"Option3", u"(3) 躺在綠地上。", u"Frame1", 360, 720, 1695, 255, tk::DefaultColour, tk::DefaultFont, 5},
    {ControlKind::OptionButton, u"Option4", u"(4) 躺在沙灘上。", u"Frame1", 360, 960, 1695, 255, tk::DefaultColour, tk::DefaultFont, 6},
    {ControlKind::Label, u"Label2", u"", {}, 240, 3000, 5535, 735, AnswerColour, TestFont, 7},
};

constexpr tk::WindowDesign Design{
    u"Form4", u"你常把苦水倒往何處?", 2565, 2355, 6015, 4680, shell::TestBorder, Controls,
};

constexpr QStringView Analyses[] = {
    u"遇到不開心的事，你很容易向親朋好友傾訴，讓許多人一起聽你訴說、分擔你的心情。這是雙子座、天秤座、水瓶座到處倒苦水的特質。",
    u"你會直接向惹你不快的那個人倒苦水，坦白告訴對方他讓你有什麼感受，絕不拐彎抹角。這是牡羊座、獅子座、射手座當場倒苦水的特質。",
    u"只要是親近的人，都可能聽你訴說心事，但你總是一點一滴慢慢傾吐，從不一口氣全說出來。這是金牛座、處女座、摩羯座慢慢倒苦水的特質。",
    u"你習慣把煩惱存進心中的大水桶，等時機一到，才一股腦兒地向知心好友猛力傾瀉而出。這是巨蟹座、天蠍座、雙魚座不輕易倒苦水的特質。",
};

} // namespace

const ChoiceTestData form4{
    Design,
    u"每個人心裡都有些煩惱，總想找個出口一吐為快。當你心事滿溢時，會往哪裡倒苦水呢？來做個小測驗：想像今晚你夢見自己和一位迷人的異性躺在一起，你們兩人是在什麼地方呢？",
    {},
    u"Label2",
    Analyses,
};

// clang-format on

} // namespace single_question
