// SPDX-License-Identifier: MIT
#include "floor.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>

namespace bare {

namespace {

// Fusion, with option buttons of the size the layouts are drawn for.
class Style : public QProxyStyle
{
public:
    // The proxy takes ownership of the Fusion instance, so deleting this style deletes both.
    Style()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // Indicator and spacing take 13 + 4 = 17 pixels of an option's width: a 41-pixel button
        // keeps 24 for its text. Other metrics stay Fusion's.
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 13;
        case PM_RadioButtonLabelSpacing:
            return 4;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

// Reads the pixel ratio through qApp, so the application object must exist first. Sizes are in
// pixels, not points, to keep text in proportion to the fixed geometries whatever the screen's
// DPI.
QFont font(int pixels, bool bold = false, bool underline = false)
{
    QFont font;
    // Order matters: Qt prefers the earlier families, and tst_floor compares the whole list with
    // the program's.
    font.setFamilies({
        QStringLiteral("AR PL UMing TW psytest"),
        QStringLiteral("AR PL UMing TW"),
        QStringLiteral("AR PL UMing HK"),
        QStringLiteral("PMingLiU"),
        QStringLiteral("MingLiU"),
        QStringLiteral("LiSong Pro"),
        QStringLiteral("Apple LiSung"),
        QStringLiteral("Noto Serif CJK TC"),
        QStringLiteral("Noto Sans CJK TC"),
    });
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    // The application's ratio is the highest among its screens, so a single scaled screen leaves
    // the default hinting on every font made here.
    if (qApp->devicePixelRatio() == 1.0)
        font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

// Changes one role in a copy of the widget's palette, for the active, inactive and disabled groups
// alike. Child widgets that set no colour of their own for that role inherit it.
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The parent owns the label. Alignment is set because QLabel would otherwise centre its text
// vertically.
QLabel *label(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(geometry);
    return label;
}

} // namespace

QFont defaultFont()
{
    return font(11);
}

QStyle *makeStyle()
{
    return new Style;
}

void setUpApplication()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/bare/uming-psytest.ttf"));
    QApplication::setStyle(makeStyle());
    // Read back from the style installed just above, so these two calls must keep their order.
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(defaultFont());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/bare/icon.png")));
}

// The window has no parent, so the caller must delete it. That frees the whole tree, and the
// option and close pointers in the returned struct dangle from then on.
Menu buildMenu()
{
    const QColor green(0, 128, 0);
    const QColor lightBlue(128, 128, 255);
    const QColor magenta(255, 0, 255);
    const QColor blue(0, 0, 255);

    Menu menu {};
    auto *window = new QWidget;
    menu.window = window;
    window->setWindowTitle(QStringLiteral("心理測驗"));
    window->setGeometry(159, 116, 426, 377);

    auto *frame = new QGroupBox(QStringLiteral("請選擇項目："), window);
    frame->setGeometry(16, 16, 393, 305);
    frame->setFont(font(16, true));
    setColour(frame, QPalette::WindowText, green);

    QLabel *intro = label(
        QStringLiteral("這是一個測驗你心理的程式，有一點準喔！！"), frame, {32, 32, 353, 17});
    intro->setFont(font(16, true));
    setColour(intro, QPalette::WindowText, lightBlue);

    const QString letters[] = {
        QStringLiteral("A:"),
        QStringLiteral("B:"),
        QStringLiteral("C:"),
        QStringLiteral("D:"),
        QStringLiteral("E:"),
        QStringLiteral("F:"),
        QStringLiteral("G:"),
        QStringLiteral("H:"),
        QStringLiteral("I:"),
        QStringLiteral("J:"),
    };
    const QString analyses[] = {
        QStringLiteral("★分析：測驗你的社交性。"),
        QStringLiteral("★分析：看看別人眼中的你。"),
        QStringLiteral("★分析：當有倒不完的苦水時.....。"),
        QStringLiteral("★分析：是否會對長輩反唇相對？"),
        QStringLiteral("★分析：是否會堅持己見並自圓其說。"),
        QStringLiteral("★分析：妳的粗心大意會帶給誰困擾？（限女性）"),
        QStringLiteral("★分析：你內心在選擇異性時的標準。"),
        QStringLiteral("★分析：你對愛情的態度。"),
        QStringLiteral("★分析：測驗你的性格。"),
        QStringLiteral("★分析：以動物測你的心理。"),
    };
    // One width per text: labels wrap and are 17 high, so too small a width would push the end of
    // a text onto a second line that is cut off. The widest, 273, ends at 80 + 273 = 353 inside
    // the 393-wide frame.
    const int analysisWidths[] = {153, 161, 193, 185, 209, 273, 209, 145, 145, 161};
    for (int row = 0; row < 10; ++row) {
        // Relative to the frame: row 0 starts at 64 and row 9 at 280, ending at 297 of the frame's
        // 305.
        const int top = 64 + 24 * row;
        // Sharing the frame as parent is what makes the ten options exclude one another.
        auto *option = new QRadioButton(letters[row], frame);
        option->setGeometry(32, top, row < 8 ? 41 : 33, 17);
        option->setFont(font(11, true));
        setColour(option, QPalette::WindowText, magenta);
        menu.options[size_t(row)] = option;

        // The frame's font is not the labels' own.
        QLabel *analysis = label(analyses[row], frame, {80, top, analysisWidths[row], 17});
        analysis->setFont(defaultFont());
        setColour(analysis, QPalette::WindowText, blue);
    }

    label(QStringLiteral("我的網址："), window, {24, 336, 65, 17});
    QLabel *homePage = label(QStringLiteral(BARE_HOMEPAGE), window, {88, 336, 153, 17});
    label(QStringLiteral("我的信箱："), window, {24, 352, 65, 17});
    QLabel *email = label(QStringLiteral(BARE_EMAIL), window, {88, 352, 153, 17});
    for (QLabel *contact : {homePage, email}) {
        contact->setFont(font(11, true, true));
        setColour(contact, QPalette::WindowText, blue);
        // A QLabel takes no focus by default. The tree comparison in tst_floor covers both focus
        // policy and cursor shape.
        contact->setFocusPolicy(Qt::StrongFocus);
        contact->setCursor(Qt::PointingHandCursor);
    }

    menu.close = new QPushButton(QStringLiteral("關閉"), window);
    menu.close->setGeometry(352, 336, 41, 25);
    QObject::connect(menu.close, &QPushButton::clicked, qApp, &QApplication::quit);
    return menu;
}

// Leaves endTest unconnected for the caller, which also owns the window. No option starts checked,
// and the analysis stays empty until one is clicked.
ChoiceTest buildChoiceTest()
{
    // Taken from the application's palette, so setUpApplication() has to run before this.
    const QColor pose = QApplication::palette().color(QPalette::Highlight);
    const QColor answer(192, 64, 0);

    ChoiceTest test {};
    // CustomizeWindowHint drops the default title bar hints, leaving just the title and close
    // button named here.
    auto *window = new QWidget(nullptr,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
            | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    test.window = window;
    window->setWindowTitle(QStringLiteral("你常把苦水倒往何處?"));
    window->setGeometry(171, 157, 401, 312);
    window->setFixedSize(401, 312);

    auto *frame = new QGroupBox(QStringLiteral("身在何處"), window);
    frame->setGeometry(120, 96, 153, 89);
    frame->setFont(font(13));
    setColour(frame, QPalette::WindowText, pose);

    QLabel *intro = label(
        QStringLiteral("每個人心裡都有些煩惱，總想找個出口一吐為快。當你心事滿溢時，會往哪裡倒苦"
                       "水呢？來做個小測驗：想像今晚你夢見自己和一位迷人的異性躺在一起，你們兩人是"
                       "在什麼地方呢？"),
        window, {16, 16, 369, 65});
    intro->setFont(font(13));
    setColour(intro, QPalette::WindowText, pose);

    test.endTest = new QPushButton(QStringLiteral("結束測驗"), window);
    test.endTest->setGeometry(160, 264, 65, 25);

    QLabel *analysis = label(QString(), window, {16, 200, 369, 49});
    analysis->setFont(font(13));
    setColour(analysis, QPalette::WindowText, answer);

    const QString places[] = {
        QStringLiteral("(1) 躺在沙發上。"),
        QStringLiteral("(2) 躺在床上。"),
        QStringLiteral("(3) 躺在綠地上。"),
        QStringLiteral("(4) 躺在沙灘上。"),
    };
    const QString analyses[] = {
        QStringLiteral(
            "遇到不開心的事，你很容易向親朋好友傾訴，讓許多人一起聽你訴說、分擔你的心情。"
            "這是雙子座、天秤座、水瓶座到處倒苦水的特質。"),
        QStringLiteral(
            "你會直接向惹你不快的那個人倒苦水，坦白告訴對方他讓你有什麼感受，絕不拐彎抹角"
            "。這是牡羊座、獅子座、射手座當場倒苦水的特質。"),
        QStringLiteral(
            "只要是親近的人，都可能聽你訴說心事，但你總是一點一滴慢慢傾吐，從不一口氣全說"
            "出來。這是金牛座、處女座、摩羯座慢慢倒苦水的特質。"),
        QStringLiteral(
            "你習慣把煩惱存進心中的大水桶，等時機一到，才一股腦兒地向知心好友猛力傾瀉而出"
            "。這是巨蟹座、天蠍座、雙魚座不輕易倒苦水的特質。"),
    };
    const int widths[] = {113, 97, 113, 113};
    // The frame's font and colour are not the options' own.
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    // Rows are 16 apart but 17 high, so neighbours overlap by one pixel; the last runs from 64 to
    // 81 in the 89-high frame.
    for (int index = 0; index < 4; ++index) {
        auto *option = new QRadioButton(places[index], frame);
        option->setGeometry(24, 16 + 16 * index, widths[index], 17);
        option->setFont(defaultFont());
        setColour(option, QPalette::WindowText, text);
        // The text is captured by value because the analyses array is gone once this function
        // returns. With the label as context, the connection ends when the label is destroyed.
        // Using clicked rather than toggled keeps the option being unchecked from writing its text
        // too.
        QObject::connect(option, &QRadioButton::clicked, analysis,
            [analysis, text = analyses[index]] { analysis->setText(text); });
    }
    return test;
}

} // namespace bare
