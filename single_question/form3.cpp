// SPDX-License-Identifier: MIT
#include "form3.h"

#include <cassert>
#include <cmath>

// Test B: whether you are what others take you for.

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 360, .top = 240, .width = 4695, .height = 975, .foreColour = PoseColour, .font = TestFont, .tabIndex = 0},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 2160, .top = 4080, .width = 975, .height = 375, .tabIndex = 1},
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"一、你常看八點檔連續劇？", .left = 1200, .top = 1440, .width = 2775, .height = 615, .foreColour = PoseColour, .font = TestFont, .tabIndex = 2},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .caption = u"常看", .container = u"Frame1", .left = 480, .top = 240, .width = 735, .height = 255, .tabIndex = 3},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .caption = u"不常看", .container = u"Frame1", .left = 1560, .top = 240, .width = 855, .height = 255, .tabIndex = 4},
    {.kind = ControlKind::Frame, .name = u"Frame2", .caption = u"二、你常看綜藝節目？", .left = 1200, .top = 2160, .width = 2775, .height = 615, .foreColour = PoseColour, .font = TestFont, .tabIndex = 5},
    {.kind = ControlKind::OptionButton, .name = u"Option3", .caption = u"常看", .container = u"Frame2", .left = 480, .top = 240, .width = 735, .height = 255, .tabIndex = 6},
    {.kind = ControlKind::OptionButton, .name = u"Option4", .caption = u"不常看", .container = u"Frame2", .left = 1560, .top = 240, .width = 855, .height = 255, .tabIndex = 7},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 240, .top = 2880, .width = 4815, .height = 1095, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 8},
};

constexpr tk::WindowDesign Design{
    Form3::Name, u"別人眼中的你", 2850, 2100, 5460, 4560, shell::TestBorder, Controls,
};

constexpr auto IntroLabel = tk::handleOf<tk::Label>(Controls, u"Label1");
constexpr auto AnalysisLabel = tk::handleOf<tk::Label>(Controls, u"Label2");
// Options[0] is Option1, so indices 0 and 1 are the answers in Frame1, and 2 and 3 those in
// Frame2. All four must exist in the table, or this does not compile.
constexpr auto Options = tk::numberedHandles<tk::OptionButton, 4>(Controls, u"Option");

// What each option answers, and its score. The scores make the four pairs
// add up to four different even numbers, and question one alone to an odd one.
struct Answer
{
    tk::Control<tk::OptionButton> option;
    // Used as the index into m_scores, so it has to stay below that array's size of 2.
    int question; // 0 or 1
    double score;
};

// The pairs add up to 1+1=2, 1+3=4, 5+1=6 and 5+3=8. A changed score leads to another slot, so
// this table and Analyses have to change together.
constexpr Answer Answers[] = {
    {Options[0], 0, 1}, // 常看
    {Options[1], 0, 5}, // 不常看
    {Options[2], 1, 1}, // 常看
    {Options[3], 1, 3}, // 不常看
};

constexpr tk::TextView Intro =
    u"俗話說：「人不可貌相。」從外表看來，或是在家人和朋友的眼中，你是個什麼樣的人呢？真正的你，又是不是那個樣子？一起來玩個小小的測驗遊戲吧！請直接回答下面兩個問題。";

// Nine slots, 0 to 8, with text at 2, 4, 6 and 8. The empty ones let the sum serve directly as the
// index while question two is still open: 1 or 5 after question one alone shows a blank analysis.
constexpr tk::TextView Analyses[] = {
    {},
    {},
    u"跟你夠親近的人，都很清楚你是怎樣的一個人；可是面對陌生人，你往往只說三分話，其餘的心思都藏在心裡。這是巨蟹座、處女座、雙魚座親疏有別的特質。",
    {},
    u"你把內心真正的自己隱藏得非常好，萬一你心懷不軌、存心欺騙別人，恐怕人人都會被你騙過。這是金牛座、天秤座、天蠍座藏著難言祕密的特質。",
    {},
    u"你的外表和內心是一致的，別人眼中的你，幾乎就是真正的你；你既不會、也不想刻意包裝自己。這是雙子座、獅子座、射手座把一切攤在陽光下的特質。",
    {},
    u"只要仔細觀察你的臉色、聽聽你說話的語氣，就能知道你是怎樣的人；但粗心大意的人，卻可能把你看錯。這是牡羊座、摩羯座、水瓶座喜怒形於色的特質。",
};
// clang-format on

} // namespace

Form3::Form3()
    : shell::TestWindow(Design, shell::endTestButton(Controls))
{
}

std::span<const tk::TextView> Form3::analyses()
{
    return Analyses;
}

// The analyses go in with their empty slots, so the result has ten entries, five of them blank.
std::vector<tk::ShownText> Form3::shownTexts() const
{
    std::vector<tk::ShownText> texts;
    addTexts(texts, IntroLabel, {&Intro, 1});
    addTexts(texts, AnalysisLabel, Analyses);
    return texts;
}

void Form3::bindTest()
{
    for (const Answer &answer : Answers) {
        // The captured reference stays valid after the loop because it names an element of the
        // static Answers table, not a copy local to the loop.
        ui().onClick(answer.option, [this, &answer] {
            // Each question overwrites its own score, so an answer can be changed: going from
            // Option1 to Option2 while Option4 is chosen moves the sum from 4 to 8.
            m_scores[answer.question] = answer.score;
            if (answer.question == 0) {
                ui().setEnabled(Options[2], true);
                ui().setEnabled(Options[3], true);
            }
            // The scores are doubles and an index must be whole, so the sum is rounded; an
            // unanswered question adds its initial 0.
            const long slot = std::lround(m_scores[0] + m_scores[1]);
            assert(slot >= 0 && slot < long(std::size(Analyses)));
            ui().setCaption(AnalysisLabel, Analyses[slot]);
            ui().tell(Analyses[slot]);
        });
    }
}

void Form3::onLoad()
{
    // Label1 has no caption in the design table and gets it here. Label2 has none either, and
    // shows no text until both questions are answered.
    ui().setCaption(IntroLabel, Intro);
    ui().setIntroduction(Intro);
    // Question two waits for question one.
    ui().setEnabled(Options[2], false);
    ui().setEnabled(Options[3], false);
}

} // namespace single_question
