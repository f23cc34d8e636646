// SPDX-License-Identifier: MIT
#include "form8.h"

#include <array>

// Test G: the criteria you choose a partner by.

namespace multi_step {

namespace {

using namespace shell::design;

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Label, .name = u"Label1", .left = 240, .top = 240, .width = 5295, .height = 255, .foreColour = PoseColour, .font = TestFont, .tabIndex = 0},
    {.kind = ControlKind::Label, .name = u"Label2", .left = 1080, .top = 600, .width = 3015, .height = 255, .foreColour = PoseColour, .font = TestFont, .tabIndex = 2},
    {.kind = ControlKind::TextBox, .name = u"Text1", .caption = u"第一組的喜愛順序", .left = 2160, .top = 960, .width = 975, .height = 285, .tabIndex = 1},
    {.kind = ControlKind::Label, .name = u"Label4", .left = 240, .top = 1320, .width = 5295, .height = 375, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 6},
    {.kind = ControlKind::Label, .name = u"Label3", .left = 1080, .top = 1800, .width = 3255, .height = 255, .foreColour = PoseColour, .font = TestFont, .tabIndex = 5},
    {.kind = ControlKind::TextBox, .name = u"Text2", .caption = u"第二組的喜愛順序", .left = 2160, .top = 2160, .width = 975, .height = 285, .tabIndex = 3},
    {.kind = ControlKind::Label, .name = u"Label5", .left = 240, .top = 2520, .width = 5295, .height = 375, .foreColour = AnswerColour, .font = TestFont, .tabIndex = 7},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = shell::EndTestCaption, .left = 2160, .top = 3000, .width = 975, .height = 375, .tabIndex = 4},
};

constexpr auto IntroLabel = tk::handleOf<tk::Label>(Controls, u"Label1");
constexpr auto List1Label = tk::handleOf<tk::Label>(Controls, u"Label2");
constexpr auto List2Label = tk::handleOf<tk::Label>(Controls, u"Label3");

constexpr tk::WindowDesign Design{
    OrderingTest::Name, u"選擇異性時的標準", 2340, 2355, 5790, 3555, shell::TestBorder, Controls,
};

constexpr tk::TextView Intro = u"請將下列五樣東西依你喜愛的程度，由高到低排出順序：";
constexpr tk::TextView List1 = u"(1) 1.火車 2.花 3.雪 4.水 5.山 ";
constexpr tk::TextView List2 = u"(2) 1.火車 2.花 3.雪 4.樹 5.河流 ";

constexpr tk::TextView CriteriaPrefix = u"你選擇異性的標準為:";
constexpr tk::TextView TooLong = u"超過五個字";
constexpr tk::TextView ErrorTitle = u"錯誤";
// clang-format on

constexpr std::size_t MaxCharacters = 5;

} // namespace

// An ordering box, the label that reads it back, and its words by digit:
// slot 0 stays empty, so that a character that is not a digit 1 to 5 adds
// nothing to the sentence.
struct OrderingBox
{
    tk::Control<tk::TextBox> box;
    tk::Control<tk::Label> criteria;
    std::array<tk::TextView, MaxCharacters + 1> words;
};

namespace {

// clang-format off
constexpr OrderingBox Boxes[] = {
    {tk::handleOf<tk::TextBox>(Controls, u"Text1"), tk::handleOf<tk::Label>(Controls, u"Label4"), {u"", u"性 ", u"容貌 ", u"內涵 ", u"緣份 ", u"身材 "}},
    {tk::handleOf<tk::TextBox>(Controls, u"Text2"), tk::handleOf<tk::Label>(Controls, u"Label5"), {u"", u"性 ", u"外表 ", u"錢 ", u"學識 ", u"內在 "}},
};
// clang-format on

// The slot a character picks: its digit, half-width or full-width as an input
// method types it, whatever marks it carries; anything else, and a digit
// past the last word, picks 0.
std::size_t wordSlot(tk::TextView character)
{
    // A digit is one UTF-16 unit, and comes first, before any mark.
    const char16_t base = character.empty() ? u'\0' : character.front();
    std::size_t digit = 0;
    if (base >= u'0' && base <= u'9')
        digit = base - u'0';
    else if (base >= u'０' && base <= u'９')
        digit = base - u'０';
    return digit <= MaxCharacters ? digit : 0;
}

} // namespace

OrderingTest::OrderingTest()
    : shell::TestWindow(Design, shell::endTestButton(Controls))
{
}

std::vector<tk::ShownText> OrderingTest::shownTexts() const
{
    std::vector<tk::ShownText> texts;
    addTexts(texts, IntroLabel, {&Intro, 1});
    addTexts(texts, List1Label, {&List1, 1});
    addTexts(texts, List2Label, {&List2, 1});
    const tk::TextView notices[] = {TooLong, ErrorTitle};
    addTexts(texts, tk::TextView(), notices);
    // The widest sentence each word can make; the empty slot leaves the prefix alone.
    for (const OrderingBox &box : Boxes) {
        for (tk::TextView word : box.words) {
            tk::Text sentence(CriteriaPrefix);
            for (std::size_t count = 0; count < MaxCharacters; ++count)
                sentence += word;
            texts.push_back({tk::Text(box.criteria.name()), sentence});
        }
    }
    return texts;
}

void OrderingTest::bindTest()
{
    for (const OrderingBox &box : Boxes)
        ui().onChange(box.box, [this, &box] { updateCriteria(box); });
}

void OrderingTest::onLoad()
{
    ui().setCaption(IntroLabel, Intro);
    ui().setCaption(List1Label, List1);
    ui().setCaption(List2Label, List2);
    ui().setIntroduction(Intro);
    // What the digits stand for is read with the box they are typed into.
    ui().setDescribes(List1Label, Boxes[0].box);
    ui().setDescribes(List2Label, Boxes[1].box);
}

void OrderingTest::updateCriteria(const OrderingBox &box)
{
    // Characters as a reader sees them: "5" with an accent is one, a 5. The
    // text stays as typed; only its first five characters are read.
    const tk::Text text = ui().text(box.box);
    const std::vector<tk::TextView> characters = ui().characters(text, MaxCharacters + 1);
    tk::Text sentence(CriteriaPrefix);
    for (std::size_t index = 0; index < characters.size() && index < MaxCharacters; ++index)
        sentence += box.words[wordSlot(characters[index])];
    const auto show = [this, &box, sentence] {
        ui().setCaption(box.criteria, sentence);
        ui().tell(sentence);
    };
    // The box first, the sentence once it is dismissed.
    if (characters.size() > MaxCharacters)
        ui().showMessage(TooLong, tk::MessageStyle::Critical, ErrorTitle, show);
    else
        show();
}

} // namespace multi_step
