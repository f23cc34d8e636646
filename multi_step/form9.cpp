// SPDX-License-Identifier: MIT
#include "steptest.h"

// Test H: a visit to the one you love, in six steps, from the walk there to
// the walk home.

namespace multi_step {

namespace {

using namespace shell::design;

// Supplies the data of a test in six steps with two options, one of which is answered without the
// options. Controls lays out the window, the small arrays hold the answers and analyses of the
// single steps, and Steps joins them to a question and a heading. form9 bundles the steps with
// handles to the controls that show them. Within a step, an answer and its analysis are linked by
// position alone.
constexpr tk::TextView Frame1 = u"Frame1";

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 600, .top = 240, .width = 5415, .height = 375, .foreColour = PoseColour, .font = TestFont, .tabIndex = 1},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 240, .top = 720, .width = 6015, .height = 975, .foreColour = PoseColour, .font = TestFont, .tabIndex = 2},
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"您選擇？", .left = 480, .top = 1800, .width = 5535, .height = 1095, .foreColour = PoseColour, .font = TestFont, .tabIndex = 3},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .container = Frame1, .left = 240, .top = 360, .width = 5175, .height = 255, .tabIndex = 4},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .container = Frame1, .left = 240, .top = 720, .width = 5175, .height = 255, .tabIndex = 5},
    {.kind = ControlKind::Label, .name = u"Label3", .left = 1080, .top = 3000, .width = 4335, .height = 255, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 6},
    {.kind = ControlKind::Label, .name = u"Label4", .left = 240, .top = 3360, .width = 6015, .height = 1095, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 7},
    {.kind = ControlKind::CommandButton, .name = u"Command2", .caption = ContinueCaption, .left = 2880, .top = 4680, .width = 615, .height = 375, .tabIndex = 8},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 5280, .top = 5160, .width = 975, .height = 375, .tabIndex = 0},
};

// Label1 to Label4 have no captions in this design; their texts come from the intro and from
// Steps.
constexpr tk::WindowDesign Design{
    u"Form9", u"對愛情的態度", 2370, 1695, 6510, 5760, shell::TestBorder, Controls,
};

// The road there and the road home offer the same two answers.
constexpr tk::TextView Roads[] = {u"(A) 直路", u"(B) 彎路"};
// The first entry belongs to Option1 and the second to Option2, here and in the other answer
// arrays.
constexpr tk::TextView AtTheDoor[] = {u"(A) 請女傭幫你叫你的男友/女友？", u"(B) 自己進去找他/她？"};
constexpr tk::TextView ForTheRoses[] = {u"(A) 窗檻上", u"(B) 他的床上"};
constexpr tk::TextView NextMorning[] = {u"(A) 還在睡覺", u"(B) 已經醒了"};

// Follows the order of Roads: entry 0 is for the straight road, entry 1 for the winding one.
// Cooling depends on the same order, so swapping Roads would turn both steps round.
constexpr tk::TextView Speed[] = {
    u"選擇直路的你，很容易就墜入愛河，而且愛得又快又急。",
    u"選擇彎路的你，談戀愛前總要考慮很久，不容易被打動。",
};
// The rose question is answered in the head, not with the options.
constexpr tk::TextView Selflessness[] = {
    u"紅玫瑰的數目代表你在愛情中付出多少，白玫瑰的數目則代表你希望對方給你多少。",
};
// Entry 0 goes with asking the maid, entry 1 with going in oneself, as in AtTheDoor.
constexpr tk::TextView Trouble[] = {
    u"愛情出了問題時，你通常會找第三者幫忙找出癥結，或乾脆假裝沒事，是鴕鳥型的人。",
    u"愛情觸礁時，你會自己去尋找答案，是單刀直入型的人。",
};
constexpr tk::TextView Clinging[] = {
    u"把花放在窗檻上的你一點也不黏人，不需要常常和情人見面。",
    u"把花放在床上的你，對這段感情沒有把握，要常常見到情人才安心。",
};
constexpr tk::TextView Satisfaction[] = {
    u"看到對方還在睡覺，表示你對目前的情人相當滿意。",
    u"看到對方已經醒了，表示你希望他/她在某些方面能有所改變。",
};
// Shares its options with Speed but not its meaning, so the first and last steps need separate
// analyses.
constexpr tk::TextView Cooling[] = {
    u"回程走直路的你，愛情冷卻得很快。",
    u"回程走彎路的你，談起戀愛通常能維持得比較久。",
};

// question, heading, options, analyses
constexpr Step Steps[] = {
    {u"1.你正要走路去男友或女友的家，眼前有兩條路可以走：一條是直路，又快又近，但沿途平淡無奇、單調乏味；另一條是彎路，路程遠得多，沿途卻有許多新奇有趣的事物等著你去發現。你會選擇走哪一條路呢？",
     u"1.測驗你掉進愛河的速度：", Roads, Speed},
    {u"2.途中你看見兩叢玫瑰，一叢白色、一叢紅色，你決定摘二十朵送給對方。你會摘幾朵白玫瑰、幾朵紅玫瑰呢？（只摘同一種顏色也可以）",
     u"2.測驗你對愛情的無私程度：", {}, Selflessness},
    {u"3.你到了男友/女友家，按下門鈴，來開門的是對方家裡的女傭。這時你會怎麼做？",
     u"3.測驗你在愛情發生問題時的態度：", AtTheDoor, Trouble},
    {u"4.你走進他/她的房間，裡面卻一個人也沒有。你會把摘來的玫瑰放在哪裡？",
     u"4.測驗你的『黏』度：", ForTheRoses, Clinging},
    {u"5.天色已晚，你在他/她家過夜，睡在另一間客房。隔天早上你走進他/她的房間時，對方是什麼情形？",
     u"5.測驗你對你的他/她的滿意度：", NextMorning, Satisfaction},
    {u"6.該回家了，這一次你會走哪一條路？",
     u"6.測驗你對愛情的冷卻速度：", Roads, Cooling},
};

// The rose step, with no options and a single analysis, passes this check too, so a step without a
// choice is an accepted shape beside the usual two and two.
static_assert(wellFormed(Design, Steps));

// The handles are counted from the design for the whole window, not for each step: both exist
// during the rose step as well, although it has no captions for them.
constexpr auto Options = tk::numberedHandles<tk::OptionButton, optionCount(Design)>(Controls, u"Option");

} // namespace

// The headings tell what a question measures, so they are set to appear with the answer and not
// beside the question. The introduction has its own label and is not part of any step.
const StepTestData form9{
    .design = Design,
    .endTest = shell::endTestButton(Controls),
    .introLabel = tk::handleOf<tk::Label>(Controls, u"Label1"),
    .intro = u"＊想知道你對愛情的態度嗎？請回答以下幾個問題！＊",
    .questionLabel = tk::handleOf<tk::Label>(Controls, u"Label2"),
    .headingLabel = tk::handleOf<tk::Label>(Controls, u"Label3"),
    .headingShown = HeadingShown::WithAnswer,
    .analysisLabel = tk::handleOf<tk::Label>(Controls, u"Label4"),
    .options = Options,
    .continueButton = tk::handleOf<tk::CommandButton>(Controls, u"Command2"),
    .steps = Steps,
};

// clang-format on

} // namespace multi_step
