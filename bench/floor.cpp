// SPDX-License-Identifier: MIT
#include "floor.h"

#include "shell/menu.h"
#include "single_question/choicetest.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>

#include <map>

namespace bare {

namespace {

// Fusion, with option buttons of the size the layouts are drawn for.
class Style : public QProxyStyle
{
public:
    // The proxy takes ownership of the Fusion style and passes on to it whatever is not overridden
    // here.
    Style()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // An option button thus spends 13 + 4 = 17 pixels before its text, whatever the widget.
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

QFont font(int pixels, bool bold = false, bool underline = false)
{
    QFont font;
    // The order is the preference: Qt takes the first family it has and turns to the later ones
    // for characters that one lacks.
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
    // Set in pixels, not points, so that the screen's logical resolution cannot change the size of
    // the text against the fixed geometry.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    // Needs the QApplication to exist already. On a scaled screen the hinting stays at Qt's
    // default.
    if (qApp->devicePixelRatio() == 1.0)
        font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QString qText(tk::TextView text)
{
    // Makes a copy, so the string may outlive the view it came from.
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

QFont font(const tk::Font &design)
{
    // A point is 1/72 inch, taken here at 96 pixels to the inch: 8.25 points give 11 pixels, 9
    // points give 12.
    return font(qRound(design.points * 96.0 / 72.0), design.bold, design.underline);
}

// &H00BBGGRR&, or the system's highlight.
QColor colour(tk::Colour value)
{
    // Reads the palette at the time of the call, so the application's palette must be set first.
    // The default colour has no case here; build() replaces it before it calls.
    if (value == tk::SystemHighlight)
        return QApplication::palette().color(QPalette::Highlight);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void setColour(QWidget *widget, const QColor &colour)
{
    // Changes a copy of the widget's palette and hands it back, which leaves the other roles
    // alone. Child widgets inherit the change, so a colour set on a frame reaches the controls
    // inside it.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QRect geometry(const tk::ControlDesign &line)
{
    return {tk::pixels(line.left), tk::pixels(line.top), tk::pixels(line.width),
        tk::pixels(line.height)};
}

// Makes the bare widget for a kind, owned by its parent; build() adds place, font and colour. The
// classes chosen here are the ones that widgetOf() and buildMenu() cast back to, so they must
// change together.
QWidget *widgetFor(const tk::ControlDesign &line, QWidget *parent)
{
    const QString caption = qText(line.caption);
    switch (line.kind) {
    case tk::ControlKind::Label: {
        auto *label = new QLabel(caption, parent);
        // A QLabel centres its text vertically unless told otherwise.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        return label;
    }
    case tk::ControlKind::OptionButton:
        return new QRadioButton(caption, parent);
    case tk::ControlKind::CommandButton:
        return new QPushButton(caption, parent);
    case tk::ControlKind::ListBox:
    case tk::ControlKind::TextBox: {
        QWidget *box = line.kind == tk::ControlKind::ListBox
            ? static_cast<QWidget *>(new QListWidget(parent))
            : new QLineEdit(parent);
        // Neither box draws a caption, so it is kept as the name that assistive tools read out.
        box->setAccessibleName(caption);
        return box;
    }
    case tk::ControlKind::Frame:
        return new QGroupBox(caption, parent);
    }
    return nullptr;
}

// A window as its design table has it: its caption, place and border, and
// each control with its caption, place, font and colour, frames first. A
// control is given a font or a colour only where it has not its
// container's; the default colour is the application's.
struct Built
{
    QWidget *window;
    std::map<tk::TextView, QWidget *> controls;
};

// The window has no parent, so the caller owns it; deleting it deletes the controls too.
Built build(const tk::WindowDesign &design)
{
    Built built {};
    const bool fixed = design.border == tk::BorderStyle::FixedDialog;
    const Qt::WindowFlags fixedDialog = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
        | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // CustomizeWindowHint drops the default decorations, leaving just the title bar and close
    // button named here.
    built.window = fixed ? new QWidget(nullptr, fixedDialog) : new QWidget;
    built.window->setWindowTitle(qText(design.caption));
    built.window->setGeometry(tk::pixels(design.left), tk::pixels(design.top),
        tk::pixels(design.width), tk::pixels(design.height));
    // The fixed-size hint above works on Windows alone; equal minimum and maximum sizes hold the
    // window elsewhere.
    if (fixed)
        built.window->setFixedSize(built.window->size());

    const auto place = [&built, &design](const tk::ControlDesign &line) {
        const tk::ControlDesign *container = nullptr;
        for (const tk::ControlDesign &other : design.controls) {
            if (!line.container.empty() && other.name == line.container)
                container = &other;
        }
        // The container must have been placed already, or at() throws. A container name that
        // matches no control puts the widget straight into the window.
        QWidget *parent = container ? built.controls.at(container->name) : built.window;
        QWidget *widget = widgetFor(line, parent);
        widget->setGeometry(geometry(line));
        const tk::Font around = container ? container->font : tk::DefaultFont;
        if (line.font.points != around.points || line.font.bold != around.bold
            || line.font.underline != around.underline)
            widget->setFont(font(line.font));
        const tk::Colour aroundColour = container ? container->foreColour : tk::DefaultColour;
        // A control of the default colour inside a coloured frame would inherit the frame's, so it
        // is given the application's text colour explicitly.
        if (line.foreColour != aroundColour) {
            setColour(widget,
                line.foreColour == tk::DefaultColour
                    ? QApplication::palette().color(QPalette::WindowText)
                    : colour(line.foreColour));
        }
        built.controls[line.name] = widget;
    };
    // Frames are made in the order of the table, so a frame inside another must come after it
    // there.
    for (const tk::ControlDesign &line : design.controls) {
        if (line.kind == tk::ControlKind::Frame)
            place(line);
    }
    for (const tk::ControlDesign &line : design.controls) {
        if (line.kind != tk::ControlKind::Frame)
            place(line);
    }
    return built;
}

template<typename Widget>
Widget *widgetOf(const Built &built, tk::TextView name)
{
    // The cast is unchecked: Widget must be the class that widgetFor() made for this control. An
    // unknown name throws.
    return static_cast<Widget *>(built.controls.at(name));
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
    // Asks the style just set for its palette, so it must come after setStyle.
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(defaultFont());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/bare/icon.png")));
}

Menu buildMenu()
{
    const tk::WindowDesign &design = shell::MainMenu::designTable();
    const Built built = build(design);
    Menu menu {};
    menu.window = built.window;
    // The options keep the order of the design table, and callers pick them by position. Should
    // there be more than one command button, the last becomes close.
    for (const tk::ControlDesign &line : design.controls) {
        QWidget *widget = built.controls.at(line.name);
        if (line.kind == tk::ControlKind::OptionButton)
            menu.options.push_back(static_cast<QRadioButton *>(widget));
        else if (line.kind == tk::ControlKind::CommandButton)
            menu.close = static_cast<QPushButton *>(widget);
        else if (line.kind == tk::ControlKind::Label && line.tabIndex >= 0) {
            // The menu's labels in the keyboard's path are its contacts: links.
            widget->setFocusPolicy(Qt::StrongFocus);
            widget->setCursor(Qt::PointingHandCursor);
        }
    }
    QObject::connect(menu.close, &QPushButton::clicked, qApp, &QApplication::quit);
    return menu;
}

ChoiceTest buildChoiceTest()
{
    const single_question::ChoiceTestData &data = single_question::form4;
    const Built built = build(data.design);
    ChoiceTest test {};
    test.window = built.window;
    test.endTest = widgetOf<QPushButton>(built, data.endTest.name());
    // The introduction comes from the test's data and replaces the caption that build() gave the
    // label.
    widgetOf<QLabel>(built, data.introLabel.name())->setText(qText(data.intro));
    QLabel *analysis = widgetOf<QLabel>(built, data.analysisLabel.name());
    for (std::size_t index = 0; index < data.options.size(); ++index) {
        // Options and analyses are paired by index: clicking options[2] shows analyses[2]. The
        // text is converted once, here, and the label as context ends the connection when it is
        // deleted.
        QObject::connect(widgetOf<QRadioButton>(built, data.options[index].name()),
            &QRadioButton::clicked, analysis,
            [analysis, text = qText(data.analyses[index])] { analysis->setText(text); });
    }
    return test;
}

} // namespace bare
