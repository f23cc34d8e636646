#include "menu.h"

#include "contact.h"
#include "navigation.h"

#include "toolkit/program.h"

#include <QToolTip>
#include <QUrl>

#include <array>

namespace shell {

namespace {

using tk::ControlKind;

constexpr tk::Colour Green = 0x00008000u;
constexpr tk::Colour LightBlue = 0x00FF8080u;
constexpr tk::Colour Magenta = 0x00FF00FFu;
constexpr tk::Colour Blue = 0x00FF0000u;
constexpr tk::Font Heading {12, true};
constexpr tk::Font Letter {8.25, true};
constexpr tk::Font Contact {8.25, true, true};
constexpr tk::Font Plain = tk::DefaultFont;

// The letters A to J: Option1 to Option10 open these windows.
constexpr std::array<QStringView, 10> TestWindows = {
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

constexpr QStringView Frame1 = u"Frame1";

// clang-format off
// kind, name, caption, container, left, top, width, height, colour, font, tab
constexpr tk::ControlDesign Controls[] = {
    {ControlKind::Frame, u"Frame1", u"請選擇項目：", {}, 240, 240, 5895, 4575, Green, Heading},
    {ControlKind::Label, u"Label1", u"這是一個測驗你心理的程式，有一點準喔！！", Frame1, 480, 480, 5295, 255, LightBlue, Heading},
    {ControlKind::OptionButton, u"Option1", u"A:", Frame1, 480, 960, 615, 255, Magenta, Letter, 0},
    {ControlKind::Label, u"Label2", u"★分析：測驗你的社交性。", Frame1, 1200, 960, 2295, 255, Blue, Plain},
    {ControlKind::OptionButton, u"Option2", u"B:", Frame1, 480, 1320, 615, 255, Magenta, Letter, 1},
    {ControlKind::Label, u"Label3", u"★分析：看看別人眼中的你。", Frame1, 1200, 1320, 2415, 255, Blue, Plain},
    {ControlKind::OptionButton, u"Option3", u"C:", Frame1, 480, 1680, 615, 255, Magenta, Letter, 2},
    {ControlKind::Label, u"Label4", u"★分析：當有倒不完的苦水時.....。", Frame1, 1200, 1680, 2895, 255, Blue, Plain},
    {ControlKind::OptionButton, u"Option4", u"D:", Frame1, 480, 2040, 615, 255, Magenta, Letter, 3},
    {ControlKind::Label, u"Label5", u"★分析：是否會對長輩反唇相對？", Frame1, 1200, 2040, 2775, 255, Blue, Plain},
    {ControlKind::OptionButton, u"Option5", u"E:", Frame1, 480, 2400, 615, 255, Magenta, Letter, 4},
    {ControlKind::Label, u"Label6", u"★分析：是否會堅持己見並自圓其說。", Frame1, 1200, 2400, 3135, 255, Blue, Plain},
    {ControlKind::OptionButton, u"Option6", u"F:", Frame1, 480, 2760, 615, 255, Magenta, Letter, 5},
    {ControlKind::Label, u"Label7", u"★分析：妳的粗心大意會帶給誰困擾？（限女性）", Frame1, 1200, 2760, 4095, 255, Blue, Plain},
    {ControlKind::OptionButton, u"Option7", u"G:", Frame1, 480, 3120, 615, 255, Magenta, Letter, 6},
    {ControlKind::Label, u"Label8", u"★分析：你內心在選擇異性時的標準。", Frame1, 1200, 3120, 3135, 255, Blue, Plain},
    {ControlKind::OptionButton, u"Option8", u"H:", Frame1, 480, 3480, 615, 255, Magenta, Letter, 7},
    {ControlKind::Label, u"Label9", u"★分析：你對愛情的態度。", Frame1, 1200, 3480, 2175, 255, Blue, Plain},
    {ControlKind::OptionButton, u"Option9", u"I:", Frame1, 480, 3840, 495, 255, Magenta, Letter, 8},
    {ControlKind::Label, u"Label10", u"★分析：測驗你的性格。", Frame1, 1200, 3840, 2175, 255, Blue, Plain},
    {ControlKind::OptionButton, u"Option10", u"J:", Frame1, 480, 4200, 495, 255, Magenta, Letter, 9},
    {ControlKind::Label, u"Label11", u"★分析：以動物測你的心理。", Frame1, 1200, 4200, 2415, 255, Blue, Plain},
    {ControlKind::Label, u"Label12", u"我的網址：", {}, 360, 5040, 975, 255},
    {ControlKind::Label, u"Label14", HomePage, {}, 1320, 5040, 2295, 255, Blue, Contact, 11},
    {ControlKind::Label, u"Label13", u"我的信箱：", {}, 360, 5280, 975, 255},
    {ControlKind::Label, u"Label15", EmailAddress, {}, 1320, 5280, 2295, 255, Blue, Contact, 12},
    {ControlKind::CommandButton, u"Command1", u"關閉", {}, 5280, 5040, 615, 375, tk::DefaultColour, Plain, 10},
};

constexpr tk::WindowDesign Design{
    MainMenu::Name, u"心理測驗", 2385, 1740, 6390, 5655, tk::BorderStyle::Sizable, Controls,
};
// clang-format on

const QString NoBrowser = QStringLiteral("找不到可以開啟這個網址的程式。");
const QString NoMailer = QStringLiteral("找不到可以寄送電子郵件的程式。");

} // namespace

MainMenu::MainMenu(tk::Program &program)
    : tk::Form(program, Design)
{
}

QStringList MainMenu::testWindows()
{
    QStringList names;
    for (QStringView name : TestWindows)
        names.append(name.toString());
    return names;
}

QUrl MainMenu::homePageAddress()
{
    return QUrl(HomePage.toString(), QUrl::StrictMode);
}

QUrl MainMenu::emailAddress()
{
    return QUrl(u"mailto:" + EmailAddress.toString(), QUrl::StrictMode);
}

QList<tk::ShownText> MainMenu::shownTexts() const
{
    // Every caption of the menu is in its design; only the notices are not.
    return {{QString(), NoBrowser}, {QString(), NoMailer}};
}

void MainMenu::bindEvents()
{
    for (int index = 0; index < int(TestWindows.size()); ++index) {
        on(option(tk::numbered(u"Option", index + 1)), &tk::OptionButton::clicked,
            [this, index] { switchTo(*this, TestWindows[index]); });
    }
    on(command(u"Command1"), &tk::CommandButton::clicked, [this] { program().end(); });

    tk::Label *homePage = label(u"Label14");
    tk::Label *email = label(u"Label15");
    for (tk::Label *contact : {homePage, email}) {
        contact->setActivatable(true);
        contact->setCursor(Qt::PointingHandCursor);
    }
    on(homePage, &tk::Label::clicked,
        [this, homePage] { openContact(homePage, homePageAddress(), NoBrowser); });
    on(email, &tk::Label::clicked, [this, email] { openContact(email, emailAddress(), NoMailer); });
}

void MainMenu::onLoad()
{
    setIntroduction({label(u"Label1")->caption()});
    for (int index = 0; index < int(TestWindows.size()); ++index) {
        tk::OptionButton *letter = option(tk::numbered(u"Option", index + 1));
        letter->setValue(false);
        // The label beside a letter says what its test is about.
        letter->setAccessibleDescription(label(tk::numbered(u"Label", index + 2))->caption());
    }
}

// The menu stays as it is whatever happens; a failure is told in a passing
// note under the label. The note waits until the click that asked for it has
// been handled, since a tooltip closes on any mouse press or release it sees.
void MainMenu::openContact(tk::Label *label, const QUrl &address, const QString &failure)
{
    if (program().services().openAddress(address))
        return;
    QMetaObject::invokeMethod(
        label,
        [label, failure] {
            QToolTip::showText(label->mapToGlobal(QPoint(0, label->height())), failure, label);
        },
        Qt::QueuedConnection);
}

} // namespace shell
