// SPDX-License-Identifier: MIT
#include "style.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QRawFont>
#include <QStyleFactory>
#include <QTextLayout>

#include <cmath>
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

} // namespace

void installStyle()
{
    QApplication::setStyle(new Style);
}

} // namespace tk
