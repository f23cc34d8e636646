// SPDX-License-Identifier: MIT
#include "form10.h"

// Test I: the flowchart personality test.

namespace multi_step {

namespace {

using namespace shell::design;

// Walks the reader through a flowchart of forty two-answer questions to one of four personality
// texts. The tables hold the whole route: each answer carries a Successor, and m_question is the
// only state this class keeps between clicks. onLoad() puts up question 1; a click on an option
// reaches answer(), which follows that option's Successor either to the next question through
// showQuestion() or to a personality text, after which both options are disabled. The tables are
// checked at compile time, because the lookups by number make no range check of their own.
constexpr Successor question(int number)
{
    return {Successor::Kind::Question, number};
}

// The same number can mean two tables: question(2) is flowchart[1], type(2) is
// personalityTypes[1], and only the kind tells them apart.
constexpr Successor type(int number)
{
    return {Successor::Kind::Type, number};
}

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 2400, .top = 4080, .width = 975, .height = 375, .tabIndex = 0},
    {.kind = ControlKind::Label, .name = u"Label1", .left = 240, .top = 360, .width = 5415, .height = 615, .foreColour = PoseColour, .font = TestFont, .tabIndex = 1},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 240, .top = 2040, .width = 5415, .height = 1935, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 2},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .left = 360, .top = 1080, .width = 5295, .height = 375, .tabIndex = 3},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .left = 360, .top = 1560, .width = 5295, .height = 375, .tabIndex = 4},
};

// Found by name in Controls at compile time, so a control renamed in the table has to be renamed
// here too.
constexpr auto QuestionLabel = tk::handleOf<tk::Label>(Controls, u"Label1");
constexpr auto TypeLabel = tk::handleOf<tk::Label>(Controls, u"Label2");
// Answers[0] is Option1 and Answers[1] is Option2. The count of 2 has to match the size of
// FlowQuestion::answers, since showQuestion() and shownTexts() use one index for both.
constexpr auto Answers = tk::numberedHandles<tk::OptionButton, 2>(Controls, u"Option");

constexpr tk::WindowDesign Design{
    Form10::Name, u"測驗你的性格", 2475, 2190, 5910, 4620, shell::TestBorder, Controls,
};
// clang-format on

} // namespace

// clang-format off
// question, then for Option1 and Option2: caption and where it leads
constexpr FlowQuestion flowchart[] = {
    /*  1 */ {u"你覺得自己是個有個性、有主見的人嗎？", {{u"是", question(2)}, {u"否", question(8)}}},
    /*  2 */ {u"星形和心形的項鍊，你比較喜歡哪一種？", {{u"星形", question(3)}, {u"心形", question(9)}}},
    /*  3 */ {u"你喜歡玩洋娃娃或機器人嗎？", {{u"喜歡", question(11)}, {u"不喜歡", question(4)}}},
    /*  4 */ {u"你對中國傳統服飾有興趣嗎？", {{u"有興趣", question(11)}, {u"沒有太大興趣", question(5)}}},
    /*  5 */ {u"你的衣櫃裡有紅色的衣服嗎？", {{u"有", question(6)}, {u"沒有", question(12)}}},
    /*  6 */ {u"你願意去應徵需要工作經驗的職缺嗎？", {{u"願意", question(7)}, {u"不願意", question(13)}}},
    /*  7 */ {u"你在朋友間很受歡迎，是因為你值得信賴嗎？", {{u"是", type(1)}, {u"否", type(2)}}},
    /*  8 */ {u"你現在留的是短髮嗎？", {{u"是", question(2)}, {u"否", question(15)}}},
    /*  9 */ {u"你覺得自己的皮膚不夠白嗎？", {{u"是", question(3)}, {u"否", question(16)}}},
    /* 10 */ {u"下面兩種花，你比較喜歡哪一種？", {{u"向日葵", question(14)}, {u"野菊花", question(11)}}},
    /* 11 */ {u"你是個負責任的學生或員工嗎？", {{u"是", question(5)}, {u"否", question(17)}}},
    /* 12 */ {u"你最近對手工藝產生興趣了嗎？", {{u"有興趣", question(18)}, {u"沒有興趣", question(6)}}},
    /* 13 */ {u"你認為自己是個熱情友善的人嗎？", {{u"是", question(7)}, {u"否", question(19)}}},
    /* 14 */ {u"和一群異性朋友同睡一張床，你會介意嗎？", {{u"介意", question(20)}, {u"不介意", type(1)}}},
    /* 15 */ {u"工作或上課之餘，你主要的活動是運動嗎？", {{u"是", question(9)}, {u"否", question(21)}}},
    /* 16 */ {u"你對自然科學有興趣嗎？", {{u"有興趣", question(10)}, {u"沒有興趣", question(22)}}},
    /* 17 */ {u"下面兩種顏色，你比較喜歡哪一種？", {{u"橙/橘色", question(12)}, {u"紅色", question(24)}}},
    /* 18 */ {u"你比較喜歡山，還是海洋？", {{u"山", question(13)}, {u"海洋", question(25)}}},
    /* 19 */ {u"你會嫉妒比你出色的人嗎？", {{u"會", question(14)}, {u"不會", question(26)}}},
    /* 20 */ {u"在公共場所大聲說笑，你會介意嗎？", {{u"介意", type(3)}, {u"不介意", type(2)}}},
    /* 21 */ {u"你會常常整理自己的房間嗎？", {{u"會", question(16)}, {u"不會", question(28)}}},
    /* 22 */ {u"你喜歡看電視上的體育節目嗎？", {{u"喜歡", question(23)}, {u"不喜歡", question(29)}}},
    /* 23 */ {u"你相信異性朋友之間能夠只有純友誼嗎？", {{u"能夠", question(17)}, {u"不能夠", question(10)}}},
    /* 24 */ {u"你想學習怎麼做菜嗎？", {{u"想", question(18)}, {u"不想", question(31)}}},
    /* 25 */ {u"你對網際網路有興趣嗎？", {{u"有興趣", question(19)}, {u"沒有太大興趣", question(32)}}},
    /* 26 */ {u"下面兩種類型的人，你比較欣賞哪一種？", {{u"運動型", question(20)}, {u"成熟型", question(39)}}},
    /* 27 */ {u"你喜歡穿上名牌服飾，向別人炫耀嗎？", {{u"喜歡", type(2)}, {u"不喜歡", type(4)}}},
    /* 28 */ {u"你比較喜歡狗，還是貓？", {{u"狗", question(22)}, {u"貓", question(34)}}},
    /* 29 */ {u"你出門時通常會隨身攜帶香水嗎？", {{u"會", question(30)}, {u"不會", question(35)}}},
    /* 30 */ {u"你比較喜歡太陽，還是月亮？", {{u"月亮", question(23)}, {u"太陽", question(24)}}},
    /* 31 */ {u"你常常變換自己的髮型嗎？", {{u"是", question(25)}, {u"否", question(37)}}},
    /* 32 */ {u"為別人服務，會讓你覺得非常忙碌嗎？", {{u"是", question(26)}, {u"否", question(38)}}},
    /* 33 */ {u"你平時總是把頭髮梳理得整整齊齊嗎？", {{u"是", question(27)}, {u"否", type(3)}}},
    /* 34 */ {u"你對下廚有恐懼感嗎？", {{u"有", question(29)}, {u"沒有", question(35)}}},
    /* 35 */ {u"你擁有許多裝飾品嗎？", {{u"是", question(36)}, {u"否", question(37)}}},
    /* 36 */ {u"你喜歡在假日或節慶時逛街購物嗎？", {{u"喜歡", question(37)}, {u"不喜歡", question(31)}}},
    /* 37 */ {u"你希望有一天能親手創作雕塑嗎？", {{u"希望", question(32)}, {u"不希望", question(38)}}},
    /* 38 */ {u"你對內衣褲的款式非常講究嗎？", {{u"是", question(40)}, {u"否", question(39)}}},
    /* 39 */ {u"你對動手做手工藝品有興趣嗎？", {{u"有興趣", question(33)}, {u"沒有興趣", question(27)}}},
    /* 40 */ {u"你是個會追隨流行趨勢的人嗎？", {{u"是", type(3)}, {u"否", type(4)}}},
};

// A text's place is its type number, so two texts swapped here would still compile and give the
// wrong result.
constexpr tk::TextView personalityTypes[] = {
    u"你個性外向又樂觀，遇到挫折也能很快重新振作。你待人熱情友善，寬容又大方，所以人緣很好；不過另一半可能因此缺乏安全感，而你也不太擅長表達自己的感情。正因為你天真單純，同性朋友往往難以理解你，而這份單純正是最吸引異性的地方。",
    u"你天生喜歡照顧別人，也很有保護欲，所以朋友們總把你當成大哥哥、大姊姊般看待。大家都信任你，覺得和你談天既自在又愉快，有心事也願意向你傾訴。比你年輕、感情比較脆弱的異性，通常都會被你吸引。",
    u"你依賴心強，也比較缺乏主見，在異性眼中就像個弟弟或妹妹。在四種類型中，你是最適合結婚的一型，會把另一半的空閒時間填得滿滿的，也喜歡成為眾人注目的焦點。你那種惹人憐愛的無助感，讓朋友們總想保護你、照顧你；若再穿得乾淨整齊，人緣會更好。",
    u"在四種類型中，你是最性感的一型：魅力十足、人緣極佳，走到哪裡都是眾人注目的焦點。不過，朋友們往往只在意你的外表，所以別太相信異性的甜言蜜語；不妨多展現你的智慧與見解，做個內外兼美的人。",
};
// clang-format on

namespace {

// A row left out or an answer that leads nowhere would only show at run time.
constexpr bool leadsSomewhere(const Successor &next)
{
    // The upper limit depends on the kind: question(40) and type(4) pass, question(41) and type(5)
    // do not. Zero, the number in a value-initialised row, fails for both.
    const int last = next.kind == Successor::Kind::Question ? QuestionCount : TypeCount;
    return next.number >= 1 && next.number <= last;
}

constexpr bool isComplete()
{
    for (const FlowQuestion &row : flowchart) {
        // The header gives flowchart a bound of QuestionCount, which the definition takes over.
        // With 39 rows the fortieth element would be value-initialised, and its empty text is
        // caught here.
        if (row.text.empty())
            return false;
        for (const FlowAnswer &answer : row.answers) {
            if (answer.caption.empty() || !leadsSomewhere(answer.next))
                return false;
        }
    }
    for (tk::TextView analysis : personalityTypes) {
        if (analysis.empty())
            return false;
    }
    return true;
}
// Covers empty texts and numbers out of range only. An answer that leads to the wrong but existing
// question still compiles.
static_assert(isComplete());

// The number has to lie in 1 to QuestionCount. It does for m_question, which starts at 1 and
// afterwards takes only the numbers of Question successors that isComplete() has passed.
const FlowQuestion &questionNumber(int number)
{
    return flowchart[number - 1];
}

} // namespace

Form10::Form10()
    : shell::TestWindow(Design, shell::endTestButton(Controls))
{
}

// Pairs each text with the control that shows it: 40 questions for Label1, 40 captions for each
// option and 4 analyses for Label2.
std::vector<tk::ShownText> Form10::shownTexts() const
{
    std::vector<tk::ShownText> texts;
    for (const FlowQuestion &row : flowchart) {
        addTexts(texts, QuestionLabel, {&row.text, 1});
        for (std::size_t index = 0; index < Answers.size(); ++index)
            addTexts(texts, Answers[index], {&row.answers[index].caption, 1});
    }
    addTexts(texts, TypeLabel, personalityTypes);
    return texts;
}

void Form10::bindTest()
{
    // The index is captured by value, so that each handler keeps its own 0 or 1 once the loop is
    // over.
    for (int index = 0; index < int(Answers.size()); ++index)
        ui().onClick(Answers[index], [this, index] { answer(index); });
}

void Form10::onLoad()
{
    // Set here although the member already starts at 1, so that each load begins at the first
    // question.
    m_question = 1;
    showQuestion();
    ui().setIntroduction(questionNumber(m_question).text);
}

void Form10::answer(int index)
{
    // Read while m_question still names the question just answered. On question 1, Option2 has
    // index 1 and gives question(8), so m_question becomes 8.
    const Successor next = questionNumber(m_question).answers[index].next;
    if (next.kind == Successor::Kind::Question) {
        m_question = next.number;
        showQuestion();
        const FlowQuestion &row = questionNumber(m_question);
        // The new question goes out together with both captions. Question 1 never passes here at
        // the start: onLoad() hands its text to setIntroduction() instead.
        ui().tell(tk::joined({row.text, row.answers[0].caption, row.answers[1].caption}));
        return;
    }
    // The end: the last question and the chosen answer stay on screen.
    const tk::TextView analysis = personalityTypes[next.number - 1];
    // Question 7 with Option2 gives type(2), hence personalityTypes[1]. Label2 has no caption in
    // the design and is set nowhere else in this class, so it needs no clearing between questions.
    ui().setCaption(TypeLabel, analysis);
    ui().tell(analysis);
    // The second first, so that the focus leaves the options in one move.
    ui().setEnabled(Answers[1], false);
    // With both options off the reader cannot answer the last question again; m_question has not
    // moved, so its row would still be the one looked up.
    ui().setEnabled(Answers[0], false);
}

// Both answers start unselected under every question, so that choosing the
// same one as last time is a new answer too.
void Form10::showQuestion()
{
    const FlowQuestion &row = questionNumber(m_question);
    ui().setCaption(QuestionLabel, row.text);
    // The options stand directly on the form, without a Frame whose caption could name them, so
    // the question names the group and has to change with it.
    ui().setOptionGroupName(row.text);
    for (std::size_t index = 0; index < Answers.size(); ++index) {
        ui().setCaption(Answers[index], row.answers[index].caption);
        ui().setValue(Answers[index], false);
    }
}

} // namespace multi_step
