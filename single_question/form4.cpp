// SPDX-License-Identifier: MIT
#include "choicetest.h"

// Test C: where you pour out your troubles.

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 240, .top = 240, .width = 5535, .height = 975, .foreColour = PoseColour, .font = TestFont, .tabIndex = 0},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 2400, .top = 3960, .width = 975, .height = 375, .tabIndex = 1},
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"身在何處", .left = 1800, .top = 1440, .width = 2295, .height = 1335, .foreColour = PoseColour, .font = TestFont, .tabIndex = 2},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .caption = u"(1) 躺在沙發上。", .container = u"Frame1", .left = 360, .top = 240, .width = 1695, .height = 255, .tabIndex = 3},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .caption = u"(2) 躺在床上。", .container = u"Frame1", .left = 360, .top = 480, .width = 1455, .height = 255, .tabIndex = 4},
    {.kind = ControlKind::OptionButton, .name = u"Option3", .caption = u"(3) 躺在綠地上。", .container = u"Frame1", .left = 360, .top = 720, .width = 1695, .height = 255, .tabIndex = 5},
    {.kind = ControlKind::OptionButton, .name = u"Option4", .caption = u"(4) 躺在沙灘上。", .container = u"Frame1", .left = 360, .top = 960, .width = 1695, .height = 255, .tabIndex = 6},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 240, .top = 3000, .width = 5535, .height = 735, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 7},
};

// ChoiceTestData keeps a reference to this object, so it needs static storage. The border must be
// TestBorder, which the base constructor asserts.
constexpr tk::WindowDesign Design{
    u"Form4", u"你常把苦水倒往何處?", 2565, 2355, 6015, 4680, shell::TestBorder, Controls,
};

// Position decides the pairing: clicking Option3 shows entry 2, the one about telling troubles
// little by little. Swapped entries cause no compile error, so keep them in option order.
constexpr tk::TextView Analyses[] = {
    u"遇到不開心的事，你很容易向親朋好友傾訴，讓許多人一起聽你訴說、分擔你的心情。這是雙子座、天秤座、水瓶座到處倒苦水的特質。",
    u"你會直接向惹你不快的那個人倒苦水，坦白告訴對方他讓你有什麼感受，絕不拐彎抹角。這是牡羊座、獅子座、射手座當場倒苦水的特質。",
    u"只要是親近的人，都可能聽你訴說心事，但你總是一點一滴慢慢傾吐，從不一口氣全說出來。這是金牛座、處女座、摩羯座慢慢倒苦水的特質。",
    u"你習慣把煩惱存進心中的大水桶，等時機一到，才一股腦兒地向知心好友猛力傾瀉而出。這是巨蟹座、天蠍座、雙魚座不輕易倒苦水的特質。",
};

// Option1 to OptionN, one per analysis, and no other.
constexpr auto Options = tk::numberedHandles<tk::OptionButton, std::size(Analyses)>(Controls, u"Option");
// numberedHandles already fails when an analysis has no option; this catches the reverse. A fifth
// option button without an analysis would count 5 against 4 and stop the build, instead of
// becoming a button that shows nothing when chosen.
static_assert(tk::countOf(Controls, ControlKind::OptionButton) == Options.size());

} // namespace

// No questionLabel is given, so it stays an empty handle and ChoiceTest leaves that label out in
// both shownTexts and onLoad. The spans view the tables above, which last as long as the program.
const ChoiceTestData form4{
    .design = Design,
    .endTest = shell::endTestButton(Controls),
    .introLabel = tk::handleOf<tk::Label>(Controls, u"Label1"),
    .intro = u"每個人心裡都有些煩惱，總想找個出口一吐為快。當你心事滿溢時，會往哪裡倒苦水呢？來做個小測驗：想像今晚你夢見自己和一位迷人的異性躺在一起，你們兩人是在什麼地方呢？",
    .analysisLabel = tk::handleOf<tk::Label>(Controls, u"Label2"),
    .options = Options,
    .analyses = Analyses,
};

// clang-format on

} // namespace single_question
