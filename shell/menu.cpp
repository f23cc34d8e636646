// SPDX-License-Identifier: MIT
#include "menu.h"

#include "contact.h"
#include "navigation.h"

#include <array>

namespace shell {

namespace {

using tk::ControlKind;

// Colours keep blue in the third byte and red in the lowest: 0x00FF0000 is blue, not red. A value
// copied from the usual red-green-blue notation needs its outer two bytes swapped first.
constexpr tk::Colour Green = 0x00008000u;
constexpr tk::Colour LightBlue = 0x00FF8080u;
constexpr tk::Colour Magenta = 0x00FF00FFu;
constexpr tk::Colour Blue = 0x00FF0000u;
constexpr tk::Font Heading {12, true};
constexpr tk::Font Letter {8.25, true};
constexpr tk::Font Contact {8.25, true, true};
constexpr tk::Font Plain = tk::DefaultFont;

// The letters A to J: Option1 to Option10 open these windows.
constexpr std::array<tk::TextView, 10> TestWindows = {
    u"form2",
    u"Form3",
    u"Form4",
    u"Form5",
    u"Form6",
    u"Form7",
    u"Form8",
    u"Form9",
    u"Form10",
    u"Form11",
};

// Must equal the name of the first entry in Controls, since the greeting, the letters and their
// topics name it as their container. The entries without a container lie below the frame: it ends
// at 240 + 4575 = 4815 and they start at 5040.
constexpr tk::TextView Frame1 = u"Frame1";

// clang-format off
constexpr tk::ControlDesign Controls[] = {
    {.kind = ControlKind::Frame, .name = u"Frame1", .caption = u"請選擇項目：", .left = 240, .top = 240, .width = 5895, .height = 4575, .foreColour = Green, .font = Heading},
    {.kind = ControlKind::Label, .name = u"Label1", .caption = u"這是一個測驗你心理的程式，有一點準喔！！", .container = Frame1, .left = 480, .top = 480, .width = 5295, .height = 255, .foreColour = LightBlue, .font = Heading},
    {.kind = ControlKind::OptionButton, .name = u"Option1", .caption = u"A:", .container = Frame1, .left = 480, .top = 960, .width = 615, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 0},
    {.kind = ControlKind::Label, .name = u"Label2", .caption = u"★分析：測驗你的社交性。", .container = Frame1, .left = 1200, .top = 960, .width = 2295, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::OptionButton, .name = u"Option2", .caption = u"B:", .container = Frame1, .left = 480, .top = 1320, .width = 615, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 1},
    {.kind = ControlKind::Label, .name = u"Label3", .caption = u"★分析：看看別人眼中的你。", .container = Frame1, .left = 1200, .top = 1320, .width = 2415, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::OptionButton, .name = u"Option3", .caption = u"C:", .container = Frame1, .left = 480, .top = 1680, .width = 615, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 2},
    {.kind = ControlKind::Label, .name = u"Label4", .caption = u"★分析：當有倒不完的苦水時.....。", .container = Frame1, .left = 1200, .top = 1680, .width = 2895, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::OptionButton, .name = u"Option4", .caption = u"D:", .container = Frame1, .left = 480, .top = 2040, .width = 615, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 3},
    {.kind = ControlKind::Label, .name = u"Label5", .caption = u"★分析：是否會對長輩反唇相對？", .container = Frame1, .left = 1200, .top = 2040, .width = 2775, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::OptionButton, .name = u"Option5", .caption = u"E:", .container = Frame1, .left = 480, .top = 2400, .width = 615, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 4},
    {.kind = ControlKind::Label, .name = u"Label6", .caption = u"★分析：是否會堅持己見並自圓其說。", .container = Frame1, .left = 1200, .top = 2400, .width = 3135, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::OptionButton, .name = u"Option6", .caption = u"F:", .container = Frame1, .left = 480, .top = 2760, .width = 615, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 5},
    {.kind = ControlKind::Label, .name = u"Label7", .caption = u"★分析：妳的粗心大意會帶給誰困擾？（限女性）", .container = Frame1, .left = 1200, .top = 2760, .width = 4095, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::OptionButton, .name = u"Option7", .caption = u"G:", .container = Frame1, .left = 480, .top = 3120, .width = 615, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 6},
    {.kind = ControlKind::Label, .name = u"Label8", .caption = u"★分析：你內心在選擇異性時的標準。", .container = Frame1, .left = 1200, .top = 3120, .width = 3135, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::OptionButton, .name = u"Option8", .caption = u"H:", .container = Frame1, .left = 480, .top = 3480, .width = 615, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 7},
    {.kind = ControlKind::Label, .name = u"Label9", .caption = u"★分析：你對愛情的態度。", .container = Frame1, .left = 1200, .top = 3480, .width = 2175, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::OptionButton, .name = u"Option9", .caption = u"I:", .container = Frame1, .left = 480, .top = 3840, .width = 495, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 8},
    {.kind = ControlKind::Label, .name = u"Label10", .caption = u"★分析：測驗你的性格。", .container = Frame1, .left = 1200, .top = 3840, .width = 2175, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::OptionButton, .name = u"Option10", .caption = u"J:", .container = Frame1, .left = 480, .top = 4200, .width = 495, .height = 255, .foreColour = Magenta, .font = Letter, .tabIndex = 9},
    {.kind = ControlKind::Label, .name = u"Label11", .caption = u"★分析：以動物測你的心理。", .container = Frame1, .left = 1200, .top = 4200, .width = 2415, .height = 255, .foreColour = Blue, .font = Plain},
    {.kind = ControlKind::Label, .name = u"Label12", .caption = u"我的網址：", .left = 360, .top = 5040, .width = 975, .height = 255},
    {.kind = ControlKind::Label, .name = u"Label14", .caption = HomePage, .left = 1320, .top = 5040, .width = 2295, .height = 255, .foreColour = Blue, .font = Contact, .tabIndex = 11},
    {.kind = ControlKind::Label, .name = u"Label13", .caption = u"我的信箱：", .left = 360, .top = 5280, .width = 975, .height = 255},
    {.kind = ControlKind::Label, .name = u"Label15", .caption = EmailAddress, .left = 1320, .top = 5280, .width = 2295, .height = 255, .foreColour = Blue, .font = Contact, .tabIndex = 12},
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = u"關閉", .left = 5280, .top = 5040, .width = 615, .height = 375, .font = Plain, .tabIndex = 10},
};

// The handles are constants looked up by control name, so entries in Controls may change places,
// but a renamed control must be renamed here as well.
constexpr auto Greeting = tk::handleOf<tk::Label>(Controls, u"Label1");
// Option k opens TestWindows[k - 1]; Label k + 1 beside it says what that test is about.
constexpr auto Letters = tk::numberedHandles<tk::OptionButton, TestWindows.size()>(Controls, u"Option");
// Numbering starts at 2 because Label1 is the greeting: Topics[0] is Label2, beside Option1, and
// Topics[9] is Label11, beside Option10.
constexpr auto Topics = tk::numberedHandles<tk::Label, TestWindows.size()>(Controls, u"Label", 2);
// Only the labels that show an address need a handle; Label12 and Label13 are plain text in front
// of them and react to nothing.
constexpr auto HomePageLabel = tk::handleOf<tk::Label>(Controls, u"Label14");
constexpr auto EmailLabel = tk::handleOf<tk::Label>(Controls, u"Label15");
// Its tab index, 10, puts it after the ten letters (0 to 9) and before the two contact labels (11
// and 12).
constexpr auto Close = tk::handleOf<tk::CommandButton>(Controls, u"Command1");

// The values before Controls are given by position, so their order matters. The name comes from
// MainMenu::Name, which keeps the class and its table in step.
constexpr tk::WindowDesign Design{
    MainMenu::Name, u"心理測驗", 2385, 1740, 6390, 5655, tk::BorderStyle::Sizable, Controls,
};
// clang-format on

constexpr tk::TextView NoBrowser = u"找不到可以開啟這個網址的程式。";
// Each notice is used twice: bindEvents shows it when an address cannot be opened, and shownTexts
// lists it. A further notice has to be added in both places.
constexpr tk::TextView NoMailer = u"找不到可以寄送電子郵件的程式。";

} // namespace

// The class has no data members of its own: what the window looks like comes from Design, and what
// it does is set up in bindEvents.
MainMenu::MainMenu()
    : tk::FormCode(Design)
{
}

// Design has static storage, so the reference stays valid without any MainMenu being made.
const tk::WindowDesign &MainMenu::designTable()
{
    return Design;
}

// Views the same array that the letters open their windows from, so this list and the buttons
// cannot disagree. Index 0 belongs to A and index 9 to J; the view stays valid for the whole run.
std::span<const tk::TextView> MainMenu::testWindows()
{
    return TestWindows;
}

// Built from the constant that is also the caption of Label14, so the address shown and the
// address opened are the same.
tk::Text MainMenu::homePageAddress()
{
    return tk::Text(HomePage);
}

// The mailto: scheme marks the address as one for a mail program; the caption of Label15 shows it
// without the scheme.
tk::Text MainMenu::emailAddress()
{
    return u"mailto:" + tk::Text(EmailAddress);
}

// Lists both notices whether or not they have been on screen, since they appear only after a
// failed openAddress.
std::vector<tk::ShownText> MainMenu::shownTexts() const
{
    // Every caption of the menu is in its design; only the notices are not.
    return {{{}, tk::Text(NoBrowser)}, {{}, tk::Text(NoMailer)}};
}

void MainMenu::bindEvents()
{
    // Letters takes its size from TestWindows, so one index fits both. The index is captured by
    // value because the click comes after the loop has ended. A click on Option3, for example,
    // runs with index 2 and opens Form4.
    for (std::size_t index = 0; index < TestWindows.size(); ++index)
        ui().onClick(Letters[index], [this, index] { switchTo(*this, TestWindows[index]); });
    // Ends the whole program, where a letter only replaces this window through switchTo.
    ui().onClick(Close, [this] { ui().endProgram(); });

    // The menu stays as it is whatever happens; a failure is told in a
    // passing note under the label.
    const auto contact
        = [this](tk::Control<tk::Label> label, tk::Text address, tk::TextView failure) {
              ui().setLink(label, address);
              // Runs after contact has returned, so it captures copies: references to the
              // parameters would dangle by then. The notice that failure views is a constant and
              // outlasts every click.
              ui().onClick(label, [this, label, address, failure] {
                  if (!ui().openAddress(address))
                      ui().showNote(label, failure);
              });
          };
    // Each label gets its own notice, so a missing mail program is not reported as a missing
    // browser.
    contact(HomePageLabel, homePageAddress(), NoBrowser);
    contact(EmailLabel, emailAddress(), NoMailer);
}

void MainMenu::onLoad()
{
    // Takes the greeting from the design, so the introduction follows whatever caption Label1 is
    // given there.
    ui().setIntroduction(Greeting.design().caption);
    for (std::size_t index = 0; index < TestWindows.size(); ++index) {
        // No letter starts out chosen, as a click on one is what leaves the menu.
        ui().setValue(Letters[index], false);
        // The label beside a letter says what its test is about.
        ui().setTopic(Letters[index], Topics[index]);
    }
}

} // namespace shell
