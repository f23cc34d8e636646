#include "appearance.h"

#include "controls.h"
#include "form.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QRawFont>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cstring>
#include <functional>

namespace tk {

namespace {

// The faces of the screen's size, made once each rather than at every paint.
class ScreenFonts
{
public:
    QRawFont scaled(const QRawFont &font, qreal pixelSize)
    {
        const QString key = font.familyName() + u'/' + font.styleName() + u'/'
            + QString::number(font.weight()) + u'/' + QString::number(int(font.style())) + u'/'
            + QString::number(int(font.hintingPreference())) + u'/' + QString::number(pixelSize);
        auto found = m_made.constFind(key);
        if (found == m_made.constEnd()) {
            QRawFont made = font;
            made.setPixelSize(pixelSize);
            found = m_made.insert(key, made);
        }
        return *found;
    }

private:
    QHash<QString, QRawFont> m_made;
};

// On a scaled screen Qt draws text from the glyphs of its 96 dpi size, scaled:
// without the vertical hinting that sets Latin letters on whole pixels at 96
// dpi, and with a synthetic bold only as thick, in device pixels, as at 96
// dpi. So the captions the style draws are laid out as at 96 dpi, by the rules
// of QPainter::drawText in a rectangle, and drawn from glyphs made at the
// screen's own size, hinted and emboldened as at 96 dpi, each where that
// layout puts it. Returns whether it could; passes draws the text once or
// more, at an offset and in a colour.
bool drawTextAtScreenSize(ScreenFonts &fonts, QPainter *painter, const QRect &rect, int flags,
    const QString &text,
    const std::function<void(const std::function<void(QPointF, const QColor &)> &)> &passes)
{
    const qreal ratio = painter->device()->devicePixelRatio();
    const QTransform device = painter->deviceTransform();
    const QFont font = painter->font();
    if (ratio == 1.0 || device.type() > QTransform::TxScale || device.m11() != ratio
        || device.m22() != ratio || text.isEmpty() || rect.isEmpty() || text.contains(u'&')
        || text.contains(u'\t') || font.pixelSize() <= 0
        || (flags & (Qt::TextDontClip | Qt::TextJustificationForced)))
        return false;

    QString shown = text;
    shown.replace(u'\n', flags & Qt::TextSingleLine ? QChar(u' ') : QChar::LineSeparator);
    const bool wrap = flags & Qt::TextWordWrap;
    QTextOption option;
    option.setWrapMode(wrap                ? QTextOption::WordWrap
            : flags & Qt::TextWrapAnywhere ? QTextOption::WrapAnywhere
                                           : QTextOption::ManualWrap);
    if (!wrap)
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    QTextLayout layout(shown, font);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrap ? qMax<qreal>(0, rect.width()) : 0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (height >= rect.height())
            break;
    }
    layout.endLayout();
    const qreal top = flags & Qt::AlignBottom ? rect.height() - height
        : flags & Qt::AlignVCenter            ? (rect.height() - height) / 2
                                              : 0;

    const QRect target = device.mapRect(QRectF(rect)).toAlignedRect();
    QImage image(target.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QFont hinted = font;
    hinted.setHintingPreference(QFont::PreferVerticalHinting);
    const QRawFont face = QRawFont::fromFont(hinted);
    QPainter glyphs(&image);
    const auto draw = [&](QPointF offset, const QColor &colour) {
        glyphs.setPen(colour);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const qreal advance = line.horizontalAdvance();
            const qreal left = flags & Qt::AlignRight ? rect.width() - advance
                : flags & Qt::AlignHCenter            ? (rect.width() - advance) / 2
                                                      : 0;
            const QPointF origin = QPointF(rect.x() + left, rect.y() + top) + offset;
            for (QGlyphRun run : line.glyphRuns()) {
                const QRawFont &laidOut = run.rawFont();
                const QRawFont raw = fonts.scaled(
                    laidOut.familyName() == face.familyName() && laidOut.weight() == face.weight()
                        ? face
                        : laidOut,
                    laidOut.pixelSize() * ratio);
                QList<QPointF> positions = run.positions();
                for (QPointF &position : positions) {
                    // On whole device pixels, the baseline at or above where the
                    // layout puts it, as on whole pixels at 96 dpi.
                    const QPointF at = device.map(origin + position) - target.topLeft();
                    position = QPointF(std::round(at.x()), std::floor(at.y() + 1.0 / 64));
                }
                run.setRawFont(raw);
                run.setPositions(positions);
                glyphs.drawGlyphRun(QPointF(), run);
            }
        }
    };
    passes(draw);
    glyphs.end();
    image.setDevicePixelRatio(ratio);
    painter->drawImage(device.inverted().map(QPointF(target.topLeft())), image);
    return true;
}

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

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
        bool enabled, const QString &text, QPalette::ColorRole textRole) const override
    {
        if (!enabled && styleHint(SH_DitherDisabledText, nullptr, nullptr, nullptr)) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
            return;
        }
        const QColor colour
            = textRole == QPalette::NoRole ? painter->pen().color() : palette.color(textRole);
        const bool drawn = drawTextAtScreenSize(
            m_screenFonts, painter, rect, flags, text, [&](const auto &draw) {
                // Disabled, Fusion etches the caption, as QStyle::drawItemText does.
                if (!enabled && styleHint(SH_EtchDisabledText, nullptr, nullptr, nullptr))
                    draw(QPointF(1, 1), palette.light().color());
                draw(QPointF(), colour);
            });
        if (!drawn)
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    }

    // Message boxes look alike on every desktop: buttons without icons, and
    // Qt's own icons rather than the desktop's icon theme.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (icon) {
        case SP_MessageBoxInformation:
        case SP_MessageBoxWarning:
        case SP_MessageBoxCritical:
        case SP_MessageBoxQuestion:
            return QIcon(QProxyStyle::standardPixmap(icon, option, widget));
        default:
            return QProxyStyle::standardIcon(icon, option, widget);
        }
    }

private:
    mutable ScreenFonts m_screenFonts;
};

// Fusion's light palette, written out in full: neither the platform theme,
// nor the desktop's colour scheme, nor Fusion's own dark palette may pick the
// colours of windows laid out for black on light grey. Active and inactive
// windows look alike.
struct PaletteEntry
{
    QPalette::ColorRole role;
    QRgb normal;
    QRgb disabled;
};

constexpr PaletteEntry LightPalette[] = {
    {QPalette::WindowText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Button, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Midlight, 0xFFCACACA, 0xFFCACACA},
    {QPalette::Dark, 0xFF9F9F9F, 0xFFBEBEBE},
    {QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8},
    {QPalette::Text, 0xFF000000, 0xFFBEBEBE},
    {QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::ButtonText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Base, 0xFFFFFFFF, 0xFFEFEFEF},
    {QPalette::Window, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Shadow, 0xFF767676, 0xFFB1B1B1},
    {QPalette::Highlight, 0xFF308CC6, 0xFF919191},
    {QPalette::HighlightedText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Link, 0xFF0000FF, 0xFF0000FF},
    {QPalette::LinkVisited, 0xFFFF00FF, 0xFFFF00FF},
    {QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7},
    {QPalette::ToolTipBase, 0xFFFFFFDC, 0xFFFFFFDC},
    {QPalette::ToolTipText, 0xFF000000, 0xFF000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    {QPalette::Accent, 0xFF308CC6, 0xFF919191},
#endif
};

QPalette makeLightPalette()
{
    QPalette palette;
    for (const PaletteEntry &entry : LightPalette) {
        palette.setBrush(QPalette::Active, entry.role, QColor::fromRgba(entry.normal));
        palette.setBrush(QPalette::Inactive, entry.role, QColor::fromRgba(entry.normal));
        palette.setBrush(QPalette::Disabled, entry.role, QColor::fromRgba(entry.disabled));
    }
    return palette;
}

// Puts the program's palette back wherever something else replaced it: a
// desktop that changes its colours while the program runs, or Qt taking the
// tool tips' colours from the theme again after a theme change.
class PaletteKeeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Widgets hear of a new application palette after the application does.
        if ((event->type() == QEvent::ApplicationPaletteChange && watched == qApp)
            || event->type() == QEvent::ThemeChange)
            keep();
        return QObject::eventFilter(watched, event);
    }

    static void keep()
    {
        if (QApplication::palette() != lightPalette())
            QApplication::setPalette(lightPalette());
        if (QToolTip::palette() != lightPalette())
            QToolTip::setPalette(lightPalette());
    }
};

// Options that sit on the window itself, in the order of their creation.
QList<OptionButton *> windowOptions(const QWidget *window)
{
    return window->findChildren<OptionButton *>(Qt::FindDirectChildrenOnly);
}

// The options on a window have no container widget; assistive technology
// gets one, so that they read as a group with a name.
class OptionGroupAccessible : public QAccessibleInterface
{
public:
    explicit OptionGroupAccessible(FormWidget *window)
        : m_window(window)
    {
    }

    bool isValid() const override { return m_window; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_window.data());
    }
    int childCount() const override { return m_window ? int(options().size()) : 0; }
    QAccessibleInterface *child(int index) const override
    {
        const QList<OptionButton *> members = options();
        return index >= 0 && index < members.size()
            ? QAccessible::queryAccessibleInterface(members[index])
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(options().indexOf(qobject_cast<OptionButton *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (OptionButton *option : options()) {
            if (option->isVisible()
                && QRect(option->mapToGlobal(QPoint()), option->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(option);
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        for (OptionButton *option : options()) {
            if (option->hasFocus())
                return QAccessible::queryAccessibleInterface(option);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_window ? m_window->optionGroupName() : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        QRect united;
        for (OptionButton *option : options())
            united |= QRect(option->mapToGlobal(QPoint()), option->size());
        return united;
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QList<OptionButton *> members = options();
        state.invisible = std::none_of(
            members.begin(), members.end(), [](OptionButton *o) { return o->isVisible(); });
        return state;
    }

private:
    QList<OptionButton *> options() const
    {
        return m_window ? windowOptions(m_window) : QList<OptionButton *>();
    }

    QPointer<FormWidget> m_window;
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt has no announcement of its own before 6.8. A notification that shows
// is read out by screen readers, whatever has the focus; a window has one,
// out of sight, that shows each time the window has something to say.
class NewsAccessible : public QAccessibleInterface
{
public:
    explicit NewsAccessible(FormWidget *window)
        : m_window(window)
    {
    }

    void setNews(const QString &news) { m_news = news; }

    bool isValid() const override { return m_window; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    // Of the application, so that a screen reader says the news alone,
    // without the window around it.
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_news : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = m_news.isEmpty();
        return state;
    }

private:
    QPointer<FormWidget> m_window;
    QString m_news;
};
#endif

// A loaded window reads as a dialog, named by its caption and described by
// what it says before any choice: a screen reader reads both when the
// window opens.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(FormWidget *window)
        : QAccessibleWidget(window, QAccessible::Dialog)
    {
    }
    ~FormAccessible() override
    {
        for (QAccessible::Id id : {m_groupId, m_newsId}) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> all = children();
        return index >= 0 && index < all.size() ? all[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(children().indexOf(child));
    }

    // Made when first asked for, and only for a window with options of its own.
    QAccessibleInterface *optionGroup() const
    {
        if (!m_groupId && !windowOptions(widget()).isEmpty())
            m_groupId = QAccessible::registerAccessibleInterface(
                new OptionGroupAccessible(static_cast<FormWidget *>(widget())));
        return m_groupId ? QAccessible::accessibleInterface(m_groupId) : nullptr;
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessibleInterface *news(const QString &text)
    {
        if (!m_newsId)
            m_newsId = QAccessible::registerAccessibleInterface(
                new NewsAccessible(static_cast<FormWidget *>(widget())));
        auto *news = static_cast<NewsAccessible *>(QAccessible::accessibleInterface(m_newsId));
        news->setNews(text);
        return news;
    }
#endif

private:
    // The window's own, with its options replaced by their group.
    QList<QAccessibleInterface *> children() const
    {
        QList<QAccessibleInterface *> all;
        bool grouped = false;
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
            QAccessibleInterface *child = QAccessibleWidget::child(index);
            if (child && qobject_cast<OptionButton *>(child->object())) {
                if (!std::exchange(grouped, true))
                    all.append(optionGroup());
                continue;
            }
            all.append(child);
        }
        return all;
    }

    mutable QAccessible::Id m_groupId = 0;
    QAccessible::Id m_newsId = 0;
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

    QAccessibleInterface *parent() const override
    {
        if (auto *window = qobject_cast<FormWidget *>(widget()->parentWidget())) {
            if (auto *form
                = dynamic_cast<FormAccessible *>(QAccessible::queryAccessibleInterface(window)))
                return form->optionGroup();
        }
        return QAccessibleWidget::parent();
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
        // A blank option out of use offers nothing to read: it shows no more
        // to a screen reader than it shows on screen.
        if (button()->text().isEmpty() && !button()->isEnabled())
            state.invisible = true;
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

    // A label with a buddy labels that control.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            found.append(
                {QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        return found;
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
        return new FormAccessible(window);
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

void preferFreeTypeText(int argc, char *argv[])
{
    static char freeType[] = "windows:fontengine=freetype";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            if (std::strcmp(argv[i + 1], "windows") == 0)
                argv[i + 1] = freeType;
            return; // the argument wins over the environment
        }
    }
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
#ifdef Q_OS_WIN
    const bool windows = chosen.isEmpty() || chosen == "windows";
#else
    const bool windows = chosen == "windows";
#endif
    if (windows)
        qputenv("QT_QPA_PLATFORM", freeType);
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

const QPalette &lightPalette()
{
    static const QPalette palette = makeLightPalette();
    return palette;
}

QColor colourFor(Colour colour)
{
    const QPalette &palette = lightPalette();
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
    const QPalette &base = lightPalette();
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

void optionGroupRenamed(FormWidget &window)
{
    if (!QAccessible::isActive())
        return;
    auto *form = dynamic_cast<FormAccessible *>(QAccessible::queryAccessibleInterface(&window));
    if (QAccessibleInterface *group = form ? form->optionGroup() : nullptr) {
        QAccessibleEvent event(group, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void announce(FormWidget &window, const QString &text)
{
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(&window, text);
    QAccessible::updateAccessibility(&event);
#else
    if (auto *form
        = dynamic_cast<FormAccessible *>(QAccessible::queryAccessibleInterface(&window))) {
        QAccessibleEvent shown(form->news(text), QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
#endif
}

void installAppearance()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    hasTextFont();
    QApplication::setStyle(new Style);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Light title bars and native dialogs too, where the platform can.
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Light);
#endif
    // Also drops the theme's palettes for particular kinds of widget.
    QApplication::setPalette(lightPalette());
    QToolTip::setPalette(lightPalette());
    qApp->installEventFilter(new PaletteKeeper(qApp));
    QApplication::setFont(fontFor(DefaultFont));
    QAccessible::installFactory(&accessibleFor);
}

} // namespace tk
