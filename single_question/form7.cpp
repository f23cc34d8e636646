// SPDX-License-Identifier: MIT
#include "choicetest.h"

// Test F: what trouble your carelessness causes others (for women).

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 240, .top = 240, .width = 6255, .height = 735, .foreColour = PoseColour, .font = TestFont, .tabIndex = 0},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 3000, .top = 5280, .width = 975, .height = 375, .tabIndex = 1},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 240, .top = 1080, .width = 6255, .height = 615, .foreColour = PoseColour, .font = TestFont, .tabIndex = 2},
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"它說了什麼?", .left = 1080, .top = 1800, .width = 4215, .height = 1935, .foreColour = PoseColour, .font = TestFont, .tabIndex = 3},
    {.kind = ControlKind::Label, .name = u"Label3", .left = 240, .top = 3840, .width = 6255, .height = 1335, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 4},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .caption = u"a:這一帶有很多鯊魚，要小心喔！", .container = u"Frame1", .left = 240, .top = 360, .width = 2895, .height = 195, .tabIndex = 5},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .caption = u"b:海底有好多寶藏喔！", .container = u"Frame1", .left = 240, .top = 600, .width = 2055, .height = 255, .tabIndex = 6},
    {.kind = ControlKind::OptionButton, .name = u"Option3", .caption = u"c:我說的這些全是道聽塗說的喔！", .container = u"Frame1", .left = 240, .top = 840, .width = 3015, .height = 255, .tabIndex = 7},
    {.kind = ControlKind::OptionButton, .name = u"Option4", .caption = u"d:前面有一片美麗的珊瑚礁", .container = u"Frame1", .left = 240, .top = 1080, .width = 2415, .height = 255, .tabIndex = 8},
    {.kind = ControlKind::OptionButton, .name = u"Option5", .caption = u"e:妳別太驚訝，我其實是被魔法變成海豚的！", .container = u"Frame1", .left = 240, .top = 1320, .width = 3855, .height = 255, .tabIndex = 9},
    {.kind = ControlKind::OptionButton, .name = u"Option6", .caption = u"f:不好意思，請問現在幾點？", .container = u"Frame1", .left = 240, .top = 1560, .width = 2535, .height = 255, .tabIndex = 10},
};

// Controls has two labels in PoseColour, for the introduction and the question, and one in
// AnswerColour. bindEvents makes only the last selectable, so changing a label's colour can also
// change what the user is able to copy.
constexpr tk::WindowDesign Design{
    u"Form7", u"妳常帶給其他人什麼麻煩呢?", 2190, 1710, 6720, 5745, shell::TestBorder, Controls,
};

// Six entries for the options a to f: clicking Option6, which asks the time, shows entry 5, the
// one on forgetfulness. The order has to follow the option numbers, since bindTest pairs them by
// index.
constexpr tk::TextView Analyses[] = {
    u"會挑這句鯊魚警告的妳，做事細心又謹慎，很少因為粗心大意而出錯，所以身邊的人一遇到困難，總是第一個想到找妳幫忙。不過，也因為妳隨時都提高警覺、一刻也不放鬆，對做事馬馬虎虎的人總是看不下去，久而久之變得神經兮兮，反而讓人敬而遠之。對別人的小失誤，不妨多一點寬容吧。",
    u"妳是個不折不扣的迷糊蛋，大大小小的失誤總是接二連三地發生，而且同樣的錯誤還會一犯再犯，讓身邊的人相當頭痛。不過，大家和妳相處久了、認識妳之後，也就慢慢接受了妳的粗心大意，被妳拖累的感覺也就沒那麼嚴重了。建議妳凡事都要多加小心，把每件事都確實做好。",
    u"妳的粗心屬於「禍從口出」的類型，常常一不小心就把別人的祕密說了出去，或是隨口一句無心的話，就在不知不覺中傷了人。其實妳並沒有任何惡意，只是和大家聊得太開心、一時得意忘形罷了，但因為傷害的是別人的感情，造成的後果往往比想像中還要嚴重。建議妳平時就養成說話前先想清楚再開口的習慣。",
    u"選擇這句悠閒話語的妳，常常因為粗心大意而出錯，但天生個性開朗的妳，不管闖了什麼禍都能從容應付過去，只要露出燦爛的笑容，就能換來大家的原諒，演技好得簡直可以拿下最佳女主角獎。不過要提醒妳，如果老是只靠個人魅力來收拾自己的失誤，總有一天會釀成大禍喔！",
    u"妳是個非常可靠的人，平常幾乎不會粗心大意，但只要一時忘了某件事，就可能釀成大錯，而且正因為大家都想不到妳會出錯，造成的麻煩反而更大。建議妳在完成一件大事、鬆一口氣的那一刻，要特別小心。",
    u"選擇詢問時間的妳，其實很清楚自己的缺點在哪裡。妳的粗心大意多半是因為健忘，像是忘了和別人約好的碰面地點，或是下車時把包包遺忘在火車上等等。這些失誤會給別人帶來多少麻煩，要看情況而定，但比起妳自己的損失，通常還算是小事。建議妳平時就養成隨手做筆記的好習慣，把重要的事情記下來。",
};

// Option1 to OptionN, one per analysis, and no other.
constexpr auto Options = tk::numberedHandles<tk::OptionButton, std::size(Analyses)>(Controls, u"Option");
// Six analyses ask for Option1 to Option6. Removing the last analysis but not its button leaves 6
// buttons against 5 handles and fails here; removing only the button fails earlier, in
// numberedHandles.
static_assert(tk::countOf(Controls, ControlKind::OptionButton) == Options.size());

} // namespace

// Setting questionLabel makes ChoiceTest fill that label too and list its text, so shownTexts
// gives eight texts: introduction, question and six analyses. onLoad joins intro and question into
// one introduction. Label2 is the question here and the analysis goes to Label3, whereas form4,
// form5 and form6 show the analysis in Label2; with their label names copied here, a click would
// write the analysis over the question.
const ChoiceTestData form7{
    .design = Design,
    .endTest = shell::endTestButton(Controls),
    .introLabel = tk::handleOf<tk::Label>(Controls, u"Label1"),
    .intro = u"這是一個專為女性設計的直覺測驗，男性朋友也可以拿來當作參考。從妳為會說話的海豚挑選的那句話，就能看出妳一時粗心大意時，會給身邊的人帶來什麼樣的麻煩，也就是妳的粗心會困擾到誰。",
    .questionLabel = tk::handleOf<tk::Label>(Controls, u"Label2"),
    .question = u"妳正悠閒地在南海上航行，忽然有一隻海豚從水裡冒出來，而且竟然像人一樣開口說話。牠說的哪一句話最會讓妳感到驚訝呢？",
    .analysisLabel = tk::handleOf<tk::Label>(Controls, u"Label3"),
    .options = Options,
    .analyses = Analyses,
};

// clang-format on

} // namespace single_question
