#include "appearance.h"

#include "controls.h"
#include "form.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

namespace tk {

namespace {

// Fusion everywhere: the layouts are fixed in pixels and need one set of metrics.
class Style : public QProxyStyle
{
public:
    Style()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        // Option buttons are laid out 13 pixels high with the caption close by.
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

// Qt's own interface toggles a radio button without a click, which would
// bypass the Click event; ours chooses it as the user would.
class OptionAccessible : public QAccessibleWidget
{
public:
    explicit OptionAccessible(OptionButton *option)
        : QAccessibleWidget(option, QAccessible::RadioButton)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList {toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == toggleAction() || action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    OptionButton *button() const { return static_cast<OptionButton *>(widget()); }
};

// A label reads as its caption; one with a Click handler reads and presses
// like a link. Asked each time, since the handler comes after the label.
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(Label *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QAccessible::Role role() const override
    {
        return label()->isActivatable() ? QAccessible::Link : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        if (!label()->isActivatable())
            return QAccessibleWidget::actionNames();
        return QStringList {pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && label()->isActivatable()) {
            if (label()->isEnabled())
                label()->activate();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    Label *label() const { return static_cast<Label *>(widget()); }
};

QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    // A loaded window is a window to assistive technology, named by its caption.
    if (auto *window = qobject_cast<FormWidget *>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto *option = qobject_cast<OptionButton *>(object))
        return new OptionAccessible(option);
    if (auto *label = qobject_cast<Label *>(object))
        return new LabelAccessible(label);
    return nullptr;
}

} // namespace

QStringList textFontFamilies()
{
    return {
        QStringLiteral("AR PL UMing TW psytest"), // carried by the program
        QStringLiteral("AR PL UMing TW"),         // Debian: fonts-arphic-uming
        QStringLiteral("AR PL UMing HK"),
        QStringLiteral("PMingLiU"), // Windows
        QStringLiteral("MingLiU"),
        QStringLiteral("LiSong Pro"), // macOS
        QStringLiteral("Apple LiSung"),
        QStringLiteral("Noto Serif CJK TC"),
        QStringLiteral("Noto Sans CJK TC"),
    };
}

QString textFacePath()
{
    return QStringLiteral(":/psytest/fonts/uming-psytest.ttf");
}

bool hasTextFont()
{
    // Registered once, before the first font is asked for.
    static const bool registered = [] {
        const int id = QFontDatabase::addApplicationFont(textFacePath());
        return id >= 0
            && QFontDatabase::applicationFontFamilies(id).contains(textFontFamilies().first());
    }();
    return registered;
}

QFont fontFor(const Font &font)
{
    QFont result;
    result.setFamilies(textFontFamilies());
    result.setPixelSize(qRound(font.points * 96.0 / 72.0));
    result.setBold(font.bold);
    result.setUnderline(font.underline);
    // Drawn as on the desktop the layouts were made on, whatever fontconfig
    // says elsewhere: antialiased in grey, hinted vertically only. Scaled to a
    // high-DPI screen, Qt leaves hinting off itself.
    result.setStyleStrategy(QFont::NoSubpixelAntialias);
    if (!qApp || qApp->devicePixelRatio() == 1.0)
        result.setHintingPreference(QFont::PreferVerticalHinting);
    return result;
}

QColor colourFor(Colour colour)
{
    const QPalette palette = QApplication::palette();
    if (colour == DefaultColour)
        return palette.color(QPalette::WindowText);
    if (colour & 0x80000000u) {
        switch (colour & 0xFFu) {
        case 0x0D: // highlight
            return palette.color(QPalette::Highlight);
        case 0x0E: // highlighted text
            return palette.color(QPalette::HighlightedText);
        case 0x05: // window background
            return palette.color(QPalette::Window);
        default: // window text, button text and the rest
            return palette.color(QPalette::WindowText);
        }
    }
    return QColor(int(colour & 0xFFu), int((colour >> 8) & 0xFFu), int((colour >> 16) & 0xFFu));
}

void applyAppearance(QWidget &widget, Colour foreColour, const Font &font)
{
    // Every role is set, so that nothing is inherited from a frame's colours.
    const QPalette base = QApplication::palette();
    const QBrush own(colourFor(foreColour));
    QPalette palette = base;
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        for (auto group : {QPalette::Active, QPalette::Inactive})
            palette.setBrush(
                group, role, foreColour == DefaultColour ? base.brush(group, role) : own);
        palette.setBrush(QPalette::Disabled, role, base.brush(QPalette::Disabled, role));
    }
    // What the container gives already is not given again: a palette or a
    // font of a control's own is resolved afresh for it, and each font of its
    // own is looked up in the font database again when it is first drawn.
    if (widget.palette() != palette)
        widget.setPalette(palette);
    const QFont wanted = fontFor(font);
    if (widget.font() != wanted)
        widget.setFont(wanted);
}

void installAppearance()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    hasTextFont();
    QApplication::setStyle(new Style);
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(fontFor(DefaultFont));
    QAccessible::installFactory(&accessibleFor);
}

} // namespace tk
