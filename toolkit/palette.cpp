// SPDX-License-Identifier: MIT
#include "palette.h"

#include <QApplication>
#include <QStyleHints>
#include <QToolTip>

namespace tk {

namespace {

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

} // namespace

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

void keepLightPalette()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Light title bars and native dialogs too, where the platform can.
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Light);
#endif
    // Also drops the theme's palettes for particular kinds of widget.
    QApplication::setPalette(lightPalette());
    QToolTip::setPalette(lightPalette());
    qApp->installEventFilter(new PaletteKeeper(qApp));
}

} // namespace tk
