// SPDX-License-Identifier: MIT
#include "form2.h"

// Test A: how sociable you are, from what you would pack.

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 240, .top = 240, .width = 5415, .height = 1215, .foreColour = PoseColour, .font = TestFont, .tabIndex = 0},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 2400, .top = 4560, .width = 975, .height = 375, .tabIndex = 1},
    {.kind = ControlKind::ListBox, .name = u"list1", .caption = u"要帶出國的東西", .left = 1800, .top = 1560, .width = 2415, .height = 1620, .tabIndex = 2},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 360, .top = 3360, .width = 5325, .height = 1095, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 3},
};

// Looked up while compiling: a misspelt name, or a control of another kind under that name, stops
// the build.
constexpr auto IntroLabel = tk::handleOf<tk::Label>(Controls, u"Label1");
constexpr auto ItemList = tk::handleOf<tk::ListBox>(Controls, u"list1");
constexpr auto AnalysisLabel = tk::handleOf<tk::Label>(Controls, u"Label2");

// The base constructor asserts TestBorder, so another border style here stops a build with
// assertions when the window is created.
constexpr tk::WindowDesign Design{
    Form2::Name, u"社交", 2670, 2325, 5940, 5175, shell::TestBorder, Controls,
};

constexpr tk::TextView Intro =
    u"明天你就要出國，展開為期十天的愉快假期了！前一晚整理行李時，你卻發現東西多得怎麼也塞不進行李箱。如果只能帶一樣東西出國，你會選擇下面哪一樣呢？";

// The list shows them in this order: an item's row is its slot in both tables.
constexpr tk::TextView Items[] = {
    u"１．吹風機",
    u"２．旅遊指南",
    u"３．換穿的衣服",
    u"４．底片十捲",
    u"５．台灣的食物乾糧、罐頭等",
    u"６．各種藥品",
    u"７．外語字典",
    u"８．隨身聽",
};

// Reordering this table alone still compiles, since the check below compares only the lengths; the
// pairing with Items has to be kept by hand.
constexpr tk::TextView Analyses[] = {
    u"你外表看起來沉著冷靜，其實是個粗心又莽撞的人。你常在不知不覺中把感情藏起來，凡事一個人默默承受。試著把心裡真正的想法告訴身邊的人吧！",
    u"你非常獨立，凡事都靠自己，就算是臨時起意的計畫，也會認真地貫徹到底。堅持己見而贏得的成功固然甜美，但老是孤軍奮鬥，久而久之恐怕會讓你變得有些孤僻。",
    u"你能把自己的能力完全發揮出來，在團體中尤其如此。你重視人際關係，也很懂得與人相處，所以每當你遇上麻煩，身邊總有許多人願意伸出援手。",
    u"不論發生什麼事，你都能冷靜地找出原因，再一步一步地處理。像你這樣做事有條理的人，最適合考取專業技術證照，有了證書在手，事業上的機會也會跟著增加。",
    u"你總是一馬當先、積極向前，對手稍有風吹草動，你馬上就能察覺，是個非常敏銳、勇於挑戰新事物的人。只可惜你有點過於自信，所以始終只是領導者的候補人選，永遠成不了真正的領導者。",
    u"你充滿自信，自我意識很強，不太在乎別人怎麼想。乍看之下，你似乎有點傲慢無禮，但等大家了解你的個性之後，你反而會變得很受歡迎。",
    u"你喜歡和大家待在一起，熱鬧的場合總少不了你。你有自己的主見，看事情的眼光也與眾不同，常常靈光一閃，展現出過人的才華，讓大家對你刮目相看。",
    u"你對自己的感情很誠實，從不隱瞞，但只要別人沒問起，你就很少主動說出心裡的想法。保持沉默雖然可以避免誤會，不過你還是該開始多和身邊的人聊聊，走出自己的象牙塔吧！",
};
// clang-format on

static_assert(std::size(Items) == std::size(Analyses));

} // namespace

// endTestButton is consteval, so a Command1 that is missing from Controls or has another caption
// fails to compile.
Form2::Form2()
    : shell::TestWindow(Design, shell::endTestButton(Controls))
{
}

// The span views a table of static storage, so it stays valid after the call, and no window is
// needed to ask for it.
std::span<const tk::TextView> Form2::analyses()
{
    return Analyses;
}

// Gives 17 texts: the introduction, eight items and eight analyses, each paired with the control
// that shows it, whatever is selected at the moment.
std::vector<tk::ShownText> Form2::shownTexts() const
{
    std::vector<tk::ShownText> texts;
    addTexts(texts, IntroLabel, {&Intro, 1});
    addTexts(texts, ItemList, Items);
    addTexts(texts, AnalysisLabel, Analyses);
    return texts;
}

void Form2::bindTest()
{
    ui().onClick(ItemList, [this] {
        // Read at each click, not when the handler is bound, so it is the current row: the third
        // item gives slot 2 and so Analyses[2].
        const int slot = ui().listIndex(ItemList);
        // With nothing selected there is nothing to analyse.
        if (slot < 0 || slot >= int(std::size(Analyses)))
            return;
        ui().setCaption(AnalysisLabel, Analyses[slot]);
        ui().tell(Analyses[slot]);
    });
}

void Form2::onLoad()
{
    ui().setCaption(IntroLabel, Intro);
    ui().setIntroduction(Intro);
    // Adding the items in table order is what makes a row number usable as an analysis slot in
    // bindTest.
    for (tk::TextView item : Items)
        ui().addItem(ItemList, item);
}

} // namespace single_question
