// SPDX-License-Identifier: MIT
#include "form8.h"

#include "toolkit/program.h"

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

constexpr QStringView Intro = u"請將下列五樣東西依你喜愛的程度，由高到低排出順序：";
constexpr QStringView List1 = u"(1) 1.火車 2.花 3.雪 4.水 5.山 ";
constexpr QStringView List2 = u"(2) 1.火車 2.花 3.雪 4.樹 5.河流 ";

constexpr QStringView CriteriaPrefix = u"你選擇異性的標準為:";
constexpr QStringView TooLong = u"超過五個字";
constexpr QStringView ErrorTitle = u"錯誤";
// clang-format on

constexpr qsizetype MaxCharacters = 5;

} // namespace

// An ordering box, the label that reads it back, and its words by digit:
// slot 0 stays empty, so that a character that is not a digit 1 to 5 adds
// nothing to the sentence.
struct OrderingBox
{
    tk::Control<tk::TextBox> box;
    tk::Control<tk::Label> criteria;
    std::array<QStringView, MaxCharacters + 1> words;
};

namespace {

// clang-format off
constexpr OrderingBox Boxes[] = {
    {tk::handleOf<tk::TextBox>(Controls, u"Text1"), tk::handleOf<tk::Label>(Controls, u"Label4"), {u"", u"性 ", u"容貌 ", u"內涵 ", u"緣份 ", u"身材 "}},
    {tk::handleOf<tk::TextBox>(Controls, u"Text2"), tk::handleOf<tk::Label>(Controls, u"Label5"), {u"", u"性 ", u"外表 ", u"錢 ", u"學識 ", u"內在 "}},
};
// clang-format on

// The slot a character picks: its digit, half-width or full-width as an input
// method types it; anything else, and a digit past the last word, picks 0.
qsizetype wordSlot(char32_t character)
{
    int digit = 0;
    if (character >= U'0' && character <= U'9')
        digit = int(character - U'0');
    else if (character >= U'０' && character <= U'９')
        digit = int(character - U'０');
    return digit <= MaxCharacters ? digit : 0;
}

} // namespace

OrderingTest::OrderingTest(tk::Program &program)
    : shell::TestWindow(program, Design, shell::endTestButton(Controls))
{
}

QList<tk::ShownText> OrderingTest::shownTexts() const
{
    QList<tk::ShownText> texts {
        {IntroLabel.name().toString(), Intro.toString()},
        {List1Label.name().toString(), List1.toString()},
        {List2Label.name().toString(), List2.toString()},
        {QString(), TooLong.toString()},
        {QString(), ErrorTitle.toString()},
    };
    // The widest sentence each word can make; the empty slot leaves the prefix alone.
    for (const OrderingBox &box : Boxes) {
        const QString criteria = box.criteria.name().toString();
        for (QStringView word : box.words)
            texts.append({criteria, CriteriaPrefix + word.toString().repeated(MaxCharacters)});
    }
    return texts;
}

void OrderingTest::bindTest()
{
    for (const OrderingBox &box : Boxes)
        on(widgetOf(box.box), &tk::TextBox::changed, [this, &box] { updateCriteria(box); });
}

void OrderingTest::onLoad()
{
    widgetOf(IntroLabel)->setCaption(Intro.toString());
    widgetOf(List1Label)->setCaption(List1.toString());
    widgetOf(List2Label)->setCaption(List2.toString());
    setIntroduction({Intro.toString()});
    // What the digits stand for is read with the box they are typed into.
    widgetOf(List1Label)->setBuddy(widgetOf(Boxes[0].box));
    widgetOf(List2Label)->setBuddy(widgetOf(Boxes[1].box));
}

void OrderingTest::updateCriteria(const OrderingBox &box)
{
    const QString text = widgetOf(box.box)->text();
    // Characters are code points. Six of them take at most twelve UTF-16
    // units, so this much of the text tells one longer than five apart and
    // holds its first five whole, however long it is.
    QList<uint> characters = QStringView(text).left(2 * (MaxCharacters + 1)).toUcs4();
    const bool tooLong = characters.size() > MaxCharacters;
    // The text stays as typed; only its first five characters are read.
    if (tooLong)
        characters.resize(MaxCharacters);
    QString sentence = CriteriaPrefix.toString();
    for (const uint character : std::as_const(characters))
        sentence += box.words[wordSlot(character)];
    const auto show = [this, &box, sentence] {
        widgetOf(box.criteria)->setCaption(sentence);
        tell(sentence);
    };
    // The box first, the sentence once it is dismissed.
    if (tooLong)
        showMessage(TooLong.toString(), tk::MessageStyle::Critical, ErrorTitle.toString(), show);
    else
        show();
}

} // namespace multi_step
