// SPDX-License-Identifier: MIT
#include "steptest.h"

// Test J: eight questions, four animals each, and what each animal says.

namespace multi_step {

namespace {

using namespace shell::design;

// Supplies the data of a test in eight steps with four options each; the code here only builds and
// checks tables at compile time. Controls lays out the window, Captions and Analyses hold the
// texts by step and option, and Steps joins one row of each to a question and its topic line.
// form11 then bundles the steps with handles to the controls that show them. Frame1 is named once
// as a constant because the four option buttons refer to it as their container, which makes their
// positions relative to the frame.
constexpr tk::TextView Frame1 = u"Frame1";

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 240, .top = 240, .width = 5415, .height = 615, .foreColour = PoseColour, .font = TestFont, .tabIndex = 1},
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"您選擇?", .left = 240, .top = 1080, .width = 5415, .height = 1095, .foreColour = PoseColour, .font = TestFont, .tabIndex = 2},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .container = Frame1, .left = 600, .top = 360, .width = 2175, .height = 255, .tabIndex = 4},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .container = Frame1, .left = 2880, .top = 360, .width = 2295, .height = 255, .tabIndex = 5},
    {.kind = ControlKind::OptionButton, .name = u"Option3", .container = Frame1, .left = 600, .top = 720, .width = 2175, .height = 255, .tabIndex = 6},
    {.kind = ControlKind::OptionButton, .name = u"Option4", .container = Frame1, .left = 2880, .top = 720, .width = 2295, .height = 255, .tabIndex = 7},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 240, .top = 2400, .width = 5415, .height = 255, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 3},
    {.kind = ControlKind::Label, .name = u"Label3", .left = 240, .top = 2760, .width = 5415, .height = 975, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 9},
    {.kind = ControlKind::CommandButton, .name = u"Command2", .caption = ContinueCaption, .left = 1680, .top = 3960, .width = 615, .height = 375, .tabIndex = 8},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 3600, .top = 3960, .width = 975, .height = 375, .tabIndex = 0},
};

// The window has its own name and caption here, while the control texts that change from step to
// step are left out of Controls and come from Steps.
constexpr tk::WindowDesign Design{
    u"Form11", u"以動物測心理", 2595, 2220, 5940, 4635, shell::TestBorder, Controls,
};

// Options A to D of each step; A to C end in a blank.
constexpr tk::TextView Captions[][4] = {
    {u"A.兔 ", u"B.羊 ", u"C.鹿 ", u"D.馬"},
    {u"A.猴 ", u"B.獅 ", u"C.蛇 ", u"D.長頸鹿"},
    {u"A.狗 ", u"B.貓 ", u"C.馬 ", u"D.蛇"},
    {u"A.獅 ", u"B.蛇 ", u"C.鱷魚 ", u"D.鯊魚"},
    {u"A.羊 ", u"B.馬 ", u"C.兔 ", u"D.鳥"},
    {u"A.人 ", u"B.豬 ", u"C.母牛 ", u"D.鳥"},
    {u"A.恐龍 ", u"B.白老虎 ", u"C.北極熊 ", u"D.豹"},
    {u"A.獅 ", u"B.貓 ", u"C.馬 ", u"D.鴿子"},
};

// Rows and columns run parallel to Captions: the third step's option B is Captions[2][1], the cat,
// and its analysis is Analyses[2][1]. Position is the only link. The animal cannot serve as a key,
// since the lion appears in steps 2, 4 and 8 with a different meaning each time, and the texts
// differ in the blank after the name.
constexpr tk::TextView Analyses[][4] = {
    {
        u"A.兔－雙重性格的人：外表冷若冰霜，內心卻熱情如火。",
        u"B.羊－忠實、柔順又溫暖的人。",
        u"C.鹿－優雅大方、彬彬有禮的人。",
        u"D.馬－崇尚自由、不願受到任何束縛的人。",
    },
    {
        u"A.猴－對方創意十足、花樣百出，讓你永遠不會感到無聊。",
        u"B.獅－對方個性直接，毫不拐彎抹角地對你說「我愛你」。",
        u"C.蛇－對方的態度忽冷忽熱，總是搖擺不定。",
        u"D.長頸鹿－對方很有耐心，無論如何都不會放棄你。",
    },
    {
        u"A.狗－忠誠專一，永遠不變心。",
        u"B.貓－很有個人風格。",
        u"C.馬－樂觀開朗。",
        u"D.蛇－隨和體貼，凡事都好商量。",
    },
    {
        u"A.獅－傲慢自大、作風像獨裁者的情人，讓你怒不可遏。",
        u"B.蛇－過於情緒化、喜怒無常，讓你不知該如何討好的人。",
        u"C.鱷魚－無情冷血、說話尖酸刻薄的人。",
        u"D.鯊魚－缺乏安全感又不可靠的人。",
    },
    {
        u"A.羊－你們之間不需要太多言語，心有靈犀一點通。",
        u"B.馬－你們無話不談，彼此之間沒有祕密。",
        u"C.兔－一段永遠讓你感受到溫暖與浪漫的關係。",
        u"D.鳥－一段長遠的關係，不只重視現在，也關心未來，兩人一起成長。",
    },
    {
        u"A.人－你尊重社會與道德規範，一旦結婚就不會出軌。",
        u"B.豬－你抵擋不了慾望的誘惑，很可能會出軌。",
        u"C.母牛－你承認自己會受誘惑，但會努力克制、不讓自己出軌。",
        u"D.鳥－你的心從來定不下來，不適合婚姻，總是逃避承諾。",
    },
    {
        u"A.恐龍－你對婚姻非常悲觀，不相信世上有幸福的婚姻。",
        u"B.白老虎－你視婚姻為珍寶，婚後會好好珍惜婚姻與另一半。",
        u"C.北極熊－你害怕婚姻，覺得它會奪走你的自由。",
        u"D.豹－你一直很想結婚，卻不真正了解婚姻是什麼。",
    },
    {
        u"A.獅－你渴望愛情，願意為愛付出一切，卻不輕易墜入情網。",
        u"B.貓－你非常自我中心，覺得愛情得來容易、拋棄也容易，卻又需要它。",
        u"C.馬－你不想被一段穩定的感情束縛，只想四處調情。",
        u"D.鴿子－你認為愛情是兩個人之間相互的承諾。",
    },
};

// question, topic line, options, analyses
constexpr Step Steps[] = {
    {u"１．世界末日即將來臨，你只能拯救一種動物，你會選擇救哪一種呢？",
     u"１．現實生活中最吸引你的是哪一種人", Captions[0], Analyses[0]},
    {u"２．你到非洲拜訪一個部落，族人熱情地要你挑一種動物當紀念，你會選哪一種？",
     u"２．被追求時，哪種情況最容易讓你意亂情迷", Captions[1], Analyses[1]},
    {u"３．你犯了錯，上帝罰你變成人以外的動物，你會選擇變成哪一種？",
     u"３．你希望留給情人什麼樣的印象", Captions[2], Analyses[2]},
    {u"４．如果可以讓某一種動物從地球上永遠消失，你會選擇哪一種？",
     u"４．情人身上哪一種你最痛恨的特質，會讓你想分手", Captions[3], Analyses[3]},
    {u"５．有一天你遇見一隻會說人話的動物，你希望牠是哪一種？",
     u"５．你想和情人建立什麼樣的關係", Captions[4], Analyses[4]},
    {u"６．你被困在一座孤島上，只能留一隻動物作伴，你會選哪一種？",
     u"６．看看你是否可能發生外遇", Captions[5], Analyses[5]},
    {u"７．如果你能馴服所有的動物，你會選哪一種當作寵物來養？",
     u"７．你對婚姻抱持什麼樣的看法", Captions[6], Analyses[6]},
    {u"８．如果你能變成某種動物五分鐘，你會選擇變成哪一種？",
     u"８．你此時此刻對愛情的看法", Captions[7], Analyses[7]},
};

// A step list that does not fit the design stops the build instead of showing up in the window. A
// new step needs a row in Captions, a row in Analyses and an entry in Steps that uses the same
// index for both.
static_assert(wellFormed(Design, Steps));

// The count comes from the design rather than from a number written here, so it follows the option
// buttons in Controls. Options[0] is Option1 and takes column 0 of a step's texts, up to
// Options[3] for Option4 and column 3.
constexpr auto Options = tk::numberedHandles<tk::OptionButton, optionCount(Design)>(Controls, u"Option");

} // namespace

// Designated initialisers have to keep the order in which StepTestData declares its fields.
// introLabel and intro are left out and keep their defaults, as this window has no label for an
// introduction. The topic line in Label2 is set to appear with the question, ahead of the analysis
// in Label3.
const StepTestData form11{
    .design = Design,
    .endTest = shell::endTestButton(Controls),
    .questionLabel = tk::handleOf<tk::Label>(Controls, u"Label1"),
    .headingLabel = tk::handleOf<tk::Label>(Controls, u"Label2"),
    .headingShown = HeadingShown::WithQuestion,
    .analysisLabel = tk::handleOf<tk::Label>(Controls, u"Label3"),
    .options = Options,
    .continueButton = tk::handleOf<tk::CommandButton>(Controls, u"Command2"),
    .steps = Steps,
};

// clang-format on

} // namespace multi_step
