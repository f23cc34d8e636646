// SPDX-License-Identifier: MIT
// Checks that hold for every window the program has, now and later: each
// text it can show fits its control in the font actually used, is drawn in
// the face the program carries and has all its glyphs there; each control
// stands where its design puts it and is exposed to assistive technology by
// its caption. CTest runs them again on screens scaled by 1.25, 1.5 and 2,
// and where a scale below 1 is asked for, which the program draws at 1.

#include "testsupport.h"

#include "app/registry.h"
#include "shell/startup.h"
#include "toolkit/desktop.h"
#include "toolkit/fonts.h"
#include "toolkit/palette.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTextLayout>

using namespace testsupport;
using namespace Qt::StringLiterals;
using tk::ControlKind;

namespace {

QString describe(const tk::Form &form, const QString &control, const QString &text)
{
    return form.name() + u'.' + control + u": \"" + text + u'"';
}

// Why the text would not show whole in the control, or an empty string.
QString fitProblem(QWidget *control, const QString &text)
{
    const QFontMetrics metrics(control->font());
    const QSize size = control->size();
    if (qobject_cast<tk::Label *>(control)) {
        const QRect needed = metrics.boundingRect(
            QRect(QPoint(), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        if (needed.height() > size.height() || needed.width() > size.width()) {
            return QStringLiteral("needs %1 x %2 px, has %3 x %4")
                .arg(needed.width())
                .arg(needed.height())
                .arg(size.width())
                .arg(size.height());
        }
    } else if (auto *option = qobject_cast<tk::OptionButton *>(control)) {
        const QString before = option->caption();
        option->setCaption(text);
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = text;
        const QRect room
            = option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
        const int needed = metrics.horizontalAdvance(text);
        const QRect inContainer = option->geometry();
        option->setCaption(before);
        if (needed > room.width())
            return QStringLiteral("needs %1 px, has %2").arg(needed).arg(room.width());
        if (!option->parentWidget()->rect().contains(inContainer))
            return QStringLiteral("grows out of its container");
        // What the option grew by must not cover a neighbour.
        const QRect designed = option->designedGeometry();
        const QRect grown(designed.right() + 1, designed.top(),
            inContainer.right() - designed.right(), designed.height());
        for (QWidget *sibling :
            option->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect other = qobject_cast<tk::OptionButton *>(sibling)
                ? static_cast<tk::OptionButton *>(sibling)->designedGeometry()
                : sibling->geometry();
            if (sibling != option && !grown.isEmpty()
                && grown.intersects(other.adjusted(0, 1, 0, -1)))
                return u"grows over " + sibling->objectName();
        }
    } else if (auto *button = qobject_cast<tk::CommandButton *>(control)) {
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        if (metrics.horizontalAdvance(text) + 2 * margin > size.width()
            || metrics.height() > size.height())
            return QStringLiteral("does not fit the button");
    } else if (auto *frame = qobject_cast<tk::Frame *>(control)) {
        const QString before = frame->caption();
        frame->setCaption(text);
        const QRect caption = frame->captionRect();
        frame->setCaption(before);
        if (caption.right() >= size.width() - 2)
            return QStringLiteral("caption runs past the frame");
    } else if (auto *list = qobject_cast<tk::ListBox *>(control)) {
        // A list never shown has not laid out its viewport yet: measure inside its frame.
        int room = list->contentsRect().width();
        if (list->count() * list->sizeHintForRow(0) > list->contentsRect().height())
            room -= list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        if (metrics.horizontalAdvance(text) > room - 4)
            return QStringLiteral("item wider than the list");
    }
    return {};
}

// The face the program carries, read from its resources, not from the system.
QRawFont carriedFace()
{
    QFile file(tk::textFacePath());
    return file.open(QIODevice::ReadOnly) ? QRawFont(file.readAll(), 13) : QRawFont();
}

// Whether the font draws in that very face, not in one of the same name.
bool drawsInCarriedFace(const QFont &font)
{
    static const QByteArray head = carriedFace().fontTable("head");
    return QRawFont::fromFont(font).fontTable("head") == head;
}

// Characters the face has no glyph for.
QString missingGlyphs(const QRawFont &raw, const QString &text)
{
    QString missing;
    for (char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control)
            continue;
        if (!raw.supportsCharacter(c))
            missing += QString::fromUcs4(&c, 1);
    }
    return missing;
}

// Where the style draws an option's caption.
QRect textRect(tk::OptionButton *option)
{
    QStyleOptionButton style;
    style.initFrom(option);
    style.text = option->text();
    return option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
}

// The first and last rows, in device pixels, that a control draws anything
// on between the columns left and right (logical pixels); -1 for none.
struct Ink
{
    int top = -1;
    int bottom = -1;
};
Ink inkRows(QWidget *control, int left, int right)
{
    const QImage image = control->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QColor background = control->palette().color(QPalette::Window);
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        const int end = qMin(image.width(), qRound((right + 1) * ratio));
        for (int x = qRound(left * ratio); x < end; ++x) {
            const QColor colour = image.pixelColor(x, y);
            const int difference = std::abs(colour.red() - background.red())
                + std::abs(colour.green() - background.green())
                + std::abs(colour.blue() - background.blue());
            if (difference > 96) {
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
            }
        }
    }
    return ink;
}

// What a text control draws: the device row just below its lowest row of
// clear ink, and how much ink it lays down, in whole pixels' worth.
struct Drawn
{
    int bottom = -1;
    qreal ink = 0;
};
Drawn drawnText(const QImage &image, int left, int right, const QPalette &palette)
{
    const QColor background = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    Drawn drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = qMax(0, left); x <= qMin(image.width() - 1, right); ++x) {
            // How far the pixel is from the background towards the text's colour.
            const QColor colour = image.pixelColor(x, y);
            qreal share = 0;
            int channels = 0;
            for (const auto &[got, from, to] :
                {std::tuple {colour.red(), background.red(), text.red()},
                    std::tuple {colour.green(), background.green(), text.green()},
                    std::tuple {colour.blue(), background.blue(), text.blue()}}) {
                if (std::abs(to - from) > 64) {
                    share += qreal(got - from) / (to - from);
                    ++channels;
                }
            }
            share = channels ? std::clamp(share / channels, 0.0, 1.0) : 0;
            drawn.ink += share;
            if (share >= 1.0 / 3)
                drawn.bottom = y + 1;
        }
    }
    return drawn;
}

// The same text drawn as at 96 dpi, hinted as the program's fonts are there.
QImage drawnAt96Dpi(QWidget *control, const QRect &rect, int flags, const QString &text)
{
    QImage image(control->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(control->palette().color(QPalette::Window));
    QFont font = control->font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(control->palette().color(QPalette::WindowText));
    painter.drawText(rect, flags, text);
    return image;
}

struct Loaded
{
    std::unique_ptr<tk::Program> program;
    QList<tk::Form *> forms;
};

// Every window of the program, loaded side by side.
Loaded loadAll()
{
    Loaded loaded;
    shell::setUpApplication();
    loaded.program = std::make_unique<tk::Program>(std::make_unique<FakeServices>());
    app::registerWindows(*loaded.program);
    for (const QString &name : loaded.program->windowNames()) {
        tk::Window *window = loaded.program->window(name);
        window->load();
        loaded.forms.append(window->form());
    }
    return loaded;
}

// Each option with a label beside it in the same row, of the same height.
QList<std::pair<tk::OptionButton *, tk::Label *>> optionsBesideLabels(const Loaded &all)
{
    QList<std::pair<tk::OptionButton *, tk::Label *>> pairs;
    for (tk::Form *form : all.forms) {
        for (auto *option : form->widget()->findChildren<tk::OptionButton *>()) {
            for (auto *label :
                option->parentWidget()->findChildren<tk::Label *>(Qt::FindDirectChildrenOnly)) {
                if (label->y() == option->y() && label->height() == option->height())
                    pairs.append({option, label});
            }
        }
    }
    return pairs;
}

bool hasCaption(ControlKind kind)
{
    return kind != ControlKind::TextBox && kind != ControlKind::ListBox;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

public:
    // Before the application is made, as the program starts.
    static void initMain()
    {
        asked = qgetenv("QT_SCALE_FACTOR");
        tk::keepScaleWhole();
    }

private slots:
    void initTestCase()
    {
        quietOffscreenWarnings();
        QVERIFY2(tk::hasTextFont(), "the face the program carries is not registered");
        // Run on a scaled screen too (CTest's tst_layout_scaled_*): below 1,
        // the program draws at 1.
        if (!asked.isEmpty())
            QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(),
                std::max(1.0, asked.toDouble()));
    }
    void cleanup() { Run::flushDeletes(); }

    // The scale factors asked for through the environment, as the program
    // takes them: below 1 (where Qt's painter leaves most of a window
    // blank) as 1, with a warning; any other as it is.
    void scalesBelowOneAreDrawnAtOne_data()
    {
        QTest::addColumn<QByteArray>("global"); // empty: unset
        QTest::addColumn<QByteArray>("screens");
        QTest::addColumn<QByteArray>("globalAfter");
        QTest::addColumn<QByteArray>("screensAfter");
        QTest::addColumn<QStringList>("warnings");
        auto row = [](const char *name, const QByteArray &global, const QByteArray &screens,
                       const QByteArray &globalAfter, const QByteArray &screensAfter,
                       const QStringList &warnings = {}) {
            QTest::newRow(name) << global << screens << globalAfter << screensAfter << warnings;
        };
        const QString below = u"%1: the windows cannot be drawn whole at a scale below 1, and are "
                              u"drawn as with %2"_s;
        row("none asked", {}, {}, {}, {});
        row("1", "1", {}, "1", {});
        row("1.1", "1.1", {}, "1.1", {});
        row("2", "2", {}, "2", {});
        row("not a number, which Qt leaves alone", "abc", {}, "abc", {});
        row("0.9", "0.9", {}, "1", {}, {below.arg(u"QT_SCALE_FACTOR=0.9"_s, u"1"_s)});
        row("0.75", "0.75", {}, "1", {}, {below.arg(u"QT_SCALE_FACTOR=0.75"_s, u"1"_s)});
        row("0, which Qt takes", "0", {}, "1", {}, {below.arg(u"QT_SCALE_FACTOR=0"_s, u"1"_s)});
        row("negative", "-2", {}, "1", {}, {below.arg(u"QT_SCALE_FACTOR=-2"_s, u"1"_s)});
        row("screens in order", {}, "0.5;2", {}, "1;2",
            {below.arg(u"QT_SCREEN_SCALE_FACTORS=0.5;2"_s, u"1;2"_s)});
        row("screens by name", {}, "HDMI-1=2;eDP-1=0.8", {}, "HDMI-1=2;eDP-1=1",
            {below.arg(u"QT_SCREEN_SCALE_FACTORS=HDMI-1=2;eDP-1=0.8"_s, u"HDMI-1=2;eDP-1=1"_s)});
        row("screens whole", {}, "1.5;eDP-1=2", {}, "1.5;eDP-1=2");
        row("both", "0.5", "0.75", "1", "1",
            {below.arg(u"QT_SCALE_FACTOR=0.5"_s, u"1"_s),
                below.arg(u"QT_SCREEN_SCALE_FACTORS=0.75"_s, u"1"_s)});
    }
    void scalesBelowOneAreDrawnAtOne()
    {
        QFETCH(QByteArray, global);
        QFETCH(QByteArray, screens);
        QFETCH(QByteArray, globalAfter);
        QFETCH(QByteArray, screensAfter);
        QFETCH(QStringList, warnings);
        const std::pair<const char *, QByteArray> running[] = {
            {"QT_SCALE_FACTOR", qgetenv("QT_SCALE_FACTOR")},
            {"QT_SCREEN_SCALE_FACTORS", qgetenv("QT_SCREEN_SCALE_FACTORS")},
        };
        auto restore = qScopeGuard([&running] {
            for (const auto &[variable, value] : running) {
                if (value.isNull())
                    qunsetenv(variable);
                else
                    qputenv(variable, value);
            }
        });
        for (const auto &[variable, value] : {std::pair {"QT_SCALE_FACTOR", global},
                 std::pair {"QT_SCREEN_SCALE_FACTORS", screens}}) {
            if (value.isEmpty())
                qunsetenv(variable);
            else
                qputenv(variable, value);
        }
        for (const QString &warning : std::as_const(warnings))
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QTest::failOnWarning(QRegularExpression(u"."_s));

        tk::keepScaleWhole();

        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), globalAfter);
        QCOMPARE(qgetenv("QT_SCREEN_SCALE_FACTORS"), screensAfter);
    }

    void everyTextFitsAndHasItsGlyphs()
    {
        const QRawFont face = carriedFace();
        QVERIFY(face.isValid());
        Loaded all = loadAll();
        QVERIFY(all.forms.size() >= 5);
        QStringList problems;
        int checked = 0;
        for (tk::Form *form : std::as_const(all.forms)) {
            std::vector<tk::ShownText> texts = form->shownTexts();
            for (const tk::ControlDesign &design : form->design().controls) {
                if (hasCaption(design.kind))
                    texts.push_back({tk::Text(design.name), tk::Text(design.caption)});
            }
            texts.push_back({{}, tk::Text(form->design().caption)});
            for (const tk::ShownText &text : std::as_const(texts)) {
                ++checked;
                const struct
                {
                    QString control;
                    QString text;
                } shown {tk::toQString(text.control), tk::toQString(text.text)};
                QWidget *control
                    = shown.control.isEmpty() ? nullptr : form->controlNamed(shown.control);
                if (!shown.control.isEmpty() && !control) {
                    problems.append(
                        describe(*form, shown.control, shown.text) + u" has no such control");
                    continue;
                }
                const QFont font = control ? control->font() : QApplication::font();
                if (!drawsInCarriedFace(font))
                    problems.append(describe(*form, shown.control, shown.text)
                        + u" is not drawn in the face the program carries but in "
                        + QFontInfo(font).family());
                if (const QString missing = missingGlyphs(face, shown.text); !missing.isEmpty())
                    problems.append(describe(*form, shown.control, shown.text)
                        + u" has characters the face the program carries lacks: " + missing
                        + u" (cut it again with resources/make-font.py)");
                if (control) {
                    if (const QString problem = fitProblem(control, shown.text); !problem.isEmpty())
                        problems.append(
                            describe(*form, shown.control, shown.text) + u' ' + problem);
                }
            }
        }
        QVERIFY(checked > 50);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // What a user types that the face lacks still shows, in a system font.
    void typedCharactersTheFaceLacksFallBack()
    {
        const char32_t emoji = U'\U0001F600';
        QVERIFY(!carriedFace().supportsCharacter(emoji));
        // Debian's fontconfig always brings DejaVu Sans, which has it.
        if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
            QSKIP("no installed font to fall back to");
        Loaded all = loadAll();
        QFont font;
        for (tk::Form *form : std::as_const(all.forms)) {
            for (const tk::ControlDesign &design : form->design().controls) {
                if (design.kind == ControlKind::TextBox)
                    font = form->controlNamed(design.name)->font();
            }
        }
        QVERIFY(drawsInCarriedFace(font));
        QTextLayout layout(u'A' + QString::fromUcs4(&emoji, 1), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // The letter in the carried face, the emoji in whichever system font has it.
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 2);
        QStringList drawnIn;
        for (const QGlyphRun &run : runs) {
            QVERIFY(!run.glyphIndexes().contains(0));
            drawnIn.append(run.rawFont().familyName());
        }
        QCOMPARE(drawnIn.count(tk::textFontFamilies().first()), 1);
    }

    // An option's caption is centred in its height, a label's stands at its
    // top: where the two share a row, the caption's baseline stands as far
    // below the label's as at 96 dpi, to the device pixel, however the screen
    // is scaled. Measured on the same character in the same font, so that
    // the face's own hinting, which differs between scales, cancels out.
    void optionCaptionsKeepTheirPlaceBesideLabels()
    {
        Loaded all = loadAll();
        const QString probe = u"田"_s;
        int pairs = 0;
        QStringList problems;
        for (const auto &[option, label] : optionsBesideLabels(all)) {
            ++pairs;
            option->setCaption(probe);
            label->setCaption(probe);
            label->setFont(option->font());
            label->setPalette(option->palette());
            const QRect text = textRect(option);
            const Ink optionInk = inkRows(option, text.left(), text.right());
            const Ink labelInk = inkRows(label, 0, label->width() - 1);
            const qreal ratio = qApp->devicePixelRatio();
            const int centred = (option->height() - QFontMetrics(option->font()).height()) / 2;
            const qreal expected = centred * ratio;
            const int dropTop = optionInk.top - labelInk.top;
            const int dropBottom = optionInk.bottom - labelInk.bottom;
            if (labelInk.top < 0 || optionInk.top < 0 || std::abs(dropTop - expected) >= 1
                || std::abs(dropBottom - expected) >= 1) {
                const QString what = QStringLiteral("%1.%2 beside %3: %4 and %5 device pixels "
                                                    "lower, expected %6");
                problems.append(what.arg(option->window()->objectName(), option->objectName(),
                    label->objectName(), QString::number(dropTop), QString::number(dropBottom),
                    QString::number(expected)));
            }
        }
        QVERIFY(pairs >= 10);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // The same beside the labels' own texts, with the captions' own letters:
    // on a scaled screen an option's caption stands as far below its label's
    // text, to the device pixel, and is as heavy as 96 dpi draws it.
    void optionLettersStandBesideLabelsAsAt96Dpi()
    {
        Loaded all = loadAll();
        const qreal ratio = qApp->devicePixelRatio();
        int pairs = 0;
        QStringList problems;
        for (const auto &[option, label] : optionsBesideLabels(all)) {
            if (option->text().isEmpty() || label->text().isEmpty())
                continue;
            ++pairs;
            const QRect text = textRect(option);
            const QImage optionImage = option->grab().toImage();
            const QImage labelImage = label->grab().toImage();
            const Drawn optionDrawn = drawnText(optionImage, qRound(text.left() * ratio),
                qRound((text.right() + 1) * ratio) - 1, option->palette());
            const Drawn labelDrawn
                = drawnText(labelImage, 0, labelImage.width() - 1, label->palette());
            const Drawn optionAt96 = drawnText(
                drawnAt96Dpi(option, text, Qt::AlignLeft | Qt::AlignVCenter, option->text()),
                text.left(), text.right(), option->palette());
            const Drawn labelAt96
                = drawnText(drawnAt96Dpi(label, label->contentsRect(),
                                int(label->alignment()) | Qt::TextWordWrap, label->text()),
                    0, label->width() - 1, label->palette());
            const int drop = optionDrawn.bottom - labelDrawn.bottom;
            const qreal expected = (optionAt96.bottom - labelAt96.bottom) * ratio;
            const qreal weight = optionDrawn.ink / (ratio * ratio) / optionAt96.ink;
            const QString where = option->window()->objectName() + u'.' + option->objectName()
                + u" beside " + label->objectName();
            if (labelDrawn.bottom < 0 || optionDrawn.bottom < 0 || std::abs(drop - expected) >= 1) {
                const QString what = QStringLiteral(
                    "%1: letters end %2 device pixels below the label's text, at 96 dpi %3");
                problems.append(what.arg(where, QString::number(drop), QString::number(expected)));
            }
            if (weight < 0.9 || weight > 1.3)
                problems.append(where + QStringLiteral(": %1 times the ink of 96 dpi").arg(weight));
        }
        QVERIFY(pairs >= 10);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void controlsStandWhereTheirDesignPutsThem()
    {
        Loaded all = loadAll();
        QStringList problems;
        for (tk::Form *form : std::as_const(all.forms)) {
            const tk::WindowDesign &window = form->design();
            QCOMPARE(
                form->widget()->size(), QSize(tk::pixels(window.width), tk::pixels(window.height)));
            for (const tk::ControlDesign &design : window.controls) {
                QWidget *control = form->controlNamed(design.name);
                const QString where = form->name() + u'.' + tk::toQString(design.name);
                if (!control) {
                    problems.append(where + u" missing");
                    continue;
                }
                const QRect designed(tk::pixels(design.left), tk::pixels(design.top),
                    tk::pixels(design.width), tk::pixels(design.height));
                const QRect actual = control->geometry();
                // Options may grow to the right to show their captions, nothing else moves.
                const bool placed = design.kind == ControlKind::OptionButton
                    ? actual.topLeft() == designed.topLeft() && actual.height() == designed.height()
                        && actual.width() >= designed.width()
                    : actual == designed;
                if (!placed)
                    problems.append(where + u" misplaced");
                if (!control->parentWidget()->rect().contains(actual))
                    problems.append(where + u" outside its container");
                const QString container
                    = design.container.empty() ? form->name() : tk::toQString(design.container);
                if (control->parentWidget()->objectName() != container)
                    problems.append(where + u" in the wrong container");
                // A control disabled at its Load shows the disabled colour of every control.
                if (control->palette().color(QPalette::Active, QPalette::WindowText)
                    != tk::colourFor(design.foreColour))
                    problems.append(where + u" wrong colour");
                const QFont expected = tk::fontFor(design.font);
                if (control->font().pixelSize() != expected.pixelSize()
                    || control->font().bold() != expected.bold()
                    || control->font().underline() != expected.underline())
                    problems.append(where + u" wrong font");
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void everyControlIsExposedByItsCaption()
    {
        Loaded all = loadAll();
        QStringList problems;
        for (tk::Form *form : std::as_const(all.forms)) {
            for (const tk::ControlDesign &design : form->design().controls) {
                QWidget *control = form->controlNamed(design.name);
                QAccessibleInterface *exposed = accessible(control);
                const QString where = form->name() + u'.' + tk::toQString(design.name);
                if (!exposed) {
                    problems.append(where + u" not exposed");
                    continue;
                }
                const QString name = exposed->text(QAccessible::Name);
                QString caption;
                if (auto *label = qobject_cast<tk::Label *>(control))
                    caption = label->caption();
                else if (auto *option = qobject_cast<tk::OptionButton *>(control))
                    caption = option->caption();
                else if (auto *button = qobject_cast<tk::CommandButton *>(control))
                    caption = button->caption();
                else if (auto *frame = qobject_cast<tk::Frame *>(control))
                    caption = frame->caption();
                if (hasCaption(design.kind) ? name != caption : name.isEmpty())
                    problems.append(where + u" exposed as \"" + name + u'"');
            }
            QAccessibleInterface *window = accessible(form->widget());
            if (!window || window->text(QAccessible::Name) != QStringView(form->design().caption))
                problems.append(form->name() + u" window not exposed by its caption");
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

private:
    // The factor CTest's run asked for, before the program took it.
    static inline QByteArray asked;
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
