#include "choicetest.h"

// Test F: what trouble your carelessness causes others (for women).

namespace single_question {

namespace {

using namespace shell::design;

// clang-format off
// kind, name, caption, container, left, top, width, height, colour, font, tab
constexpr tk::ControlDesign Controls[] = {
    {ControlKind::Label, u"Label1", u"", {}, 240, 240, 6255, 735, PoseColour, TestFont, 0},
    {ControlKind::CommandButton, u"Command1", shell::EndTestCaption, {}, 3000, 5280, 975, 375, tk::DefaultColour, tk::DefaultFont, 1},
    {ControlKind::Label, u"Label2", u"", {}, 240, 1080, 6255, 615, PoseColour, TestFont, 2},
    {ControlKind::Frame, u"Frame1", u"它說了什麼?", {}, 1080, 1800, 4215, 1935, PoseColour, TestFont, 3},
    {ControlKind::Label, u"Label3", u"", {}, 240, 3840, 6255, 1335, AnswerColour, TestFont, 4},
    {ControlKind::OptionButton, u"Option1", u"a:這一帶有很多鯊魚，要小心喔！", u"Frame1", 240, 360, 2895, 195, tk::DefaultColour, tk::DefaultFont, 5},
    {ControlKind::OptionButton, u"Option2", u"b:海底有好多寶藏喔！", u"Frame1", 240, 600, 2055, 255, tk::DefaultColour, tk::DefaultFont, 6},
    {ControlKind::OptionButton, u"Option3", u"c:我說的這些全是道聽塗說的喔！", u"Frame1", 240, 840, 3015, 255, tk::DefaultColour, tk::DefaultFont, 7},
    {ControlKind::OptionButton, u"Option4", u"d:前面有一片美麗的珊瑚礁", u"Frame1", 240, 1080, 2415, 255, tk::DefaultColour, tk::DefaultFont, 8},
    {ControlKind::OptionButton, u"Option5", u"e:妳別太驚訝，我其實是被魔法變成海豚的！", u"Frame1", 240, 1320, 3855, 255, tk::DefaultColour, tk::DefaultFont, 9},
    {ControlKind::OptionButton, u"Option6", u"f:不好意思，請問現在幾點？", u"Frame1", 240, 1560, 2535, 255, tk::DefaultColour, tk::DefaultFont, 10},
};

constexpr tk::WindowDesign Design{
    u"Form7", u"妳常帶給其他人什麼麻煩呢?", 2190, 1710, 6720, 5745, shell::TestBorder, Controls,
};

constexpr QStringView Analyses[] = {
    u"選擇鯊魚警告這句話的妳，是個非常細心謹慎的人，做事很少因為粗心大意而出差錯，所以身邊的人遇到困難時，通常都會第一個想到來找妳幫忙。不過，也因為妳總是生活在緊張的狀態之下，對做事馬馬虎虎的人完全無法原諒，久而久之變得神經兮兮，反而讓人敬而遠之、不太喜歡妳。建議妳對別人的失誤要多一點寬容。",
    u"妳是個不折不扣的迷糊蛋，大大小小的失誤總是接二連三地發生，而且同樣的錯誤還會一犯再犯，讓身邊的人相當頭痛。不過，大家和妳相處久了、認識妳之後，也就慢慢接受了妳的粗心大意，被妳拖累的感覺也就沒那麼嚴重了。建議妳凡事都要多加小心，努力把每件事情好好掌握住。",
    u"妳的粗心屬於「禍從口出」的類型，常常一不小心就把別人的祕密說了出去，或是隨口一句無心的話，就在不知不覺中傷了人。其實妳並沒有任何惡意，只是和大家聊得太開心、一時得意忘形罷了，但因為傷害的是別人的感情，造成的後果往往比想像中還要嚴重。建議妳平時就養成說話前先想清楚再開口的習慣。",
    u"選擇這句悠閒話語的妳，常常因為粗心大意而出錯，但天生個性開朗的妳，不管闖了什麼禍都能從容應付過去，只要露出燦爛的笑容，就能換來大家的原諒，演技好到簡直可以拿下最佳演技獎。不過要提醒妳，如果老是只靠個人魅力來收拾自己的失誤，總有一天會釀成大禍喔！",
    u"妳是個非常可靠的人，平常幾乎不會粗心大意，但只要一時忘了某件事，就可能釀成大錯，而且正因為大家都想不到妳會出錯，造成的麻煩反而更大。建議妳在完成一件大事、鬆一口氣的那一刻，要特別小心。",
    u"選擇詢問時間的妳，其實很清楚自己的缺點在哪裡。妳的粗心大意多半是因為健忘，像是忘了和別人約好的碰面地點，或是下車時把包包遺忘在火車上等等。這些失誤給別人帶來的麻煩雖然要看情況而定，但比起妳自己蒙受的損失，其實還算是小的。建議妳平時就養成隨手做筆記的好習慣，把重要的事情記下來。",
};

} // namespace

const ChoiceTestData form7{
    Design,
    u"這是一個專為女性設計的直覺測驗，男性朋友也可以拿來當作參考。從妳為會說話的海豚挑選的那句話，就能看出妳一時粗心大意時，會給身邊的人帶來什麼樣的麻煩，也就是妳的粗心會困擾到誰。",
    u"妳正悠閒地在南海上航行，忽然有一隻海豚從水裡冒出來，而且竟然像人一樣開口說話。牠說的哪一句話最會讓妳感到驚訝呢？",
    u"Label3",
    Analyses,
};

// clang-format on

} // namespace single_question
