// SPDX-License-Identifier: MIT
// The program's light palette, under a desktop that starts dark and turns
// dark again later, and the design's colours.

#include "toolkitprobe.h"

#include "toolkit/palette.h"

#include <QLabel>
#include <QMessageBox>
#include <QToolTip>

using namespace probe;
using namespace testsupport;

// Checks that the application and its tool tips keep one light palette whatever the desktop does,
// and that design colour numbers become the right QColor. The first test reads the palette as set
// up at the start, the second disturbs it at run time and looks for the repair, and the third
// converts single values. Both the palette objects and a rendered pixel are examined, since a
// correct palette alone does not prove what is painted.
class TestToolkitPalette : public ProbeTest
{
    Q_OBJECT

public:
    // Starts under a dark desktop, so light colours cannot simply have come from the system.
    TestToolkitPalette()
        : ProbeTest(Desktop::Dark)
    {
    }

private slots:
    void thePaletteIsLightInEveryRoleAndGroup()
    {
        const QPalette palette = QApplication::palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                if (role == QPalette::NoRole) // no colour of its own; Qt 6.8 ignores it
                    continue;
                // Asks whether the role was set explicitly. A role left unset could still return a
                // colour, but one that a later dark palette might replace.
                QVERIFY2(palette.isBrushSet(group, QPalette::ColorRole(role)),
                    qPrintable(QStringLiteral("group %1, role %2").arg(group).arg(role)));
            }
        }
        QCOMPARE(palette, tk::lightPalette());
        QCOMPARE(palette.color(QPalette::Window), QColor(0xEF, 0xEF, 0xEF));
        QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(palette.color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(0xBE, 0xBE, 0xBE));
        // The design's system highlight colour is Fusion's light blue.
        QCOMPARE(tk::colourFor(tk::SystemHighlight), QColor(0x30, 0x8C, 0xC6));
        // Nothing is left of the palettes a theme gave kinds of widget.
        for (const char *kind : ThemedKinds)
            QVERIFY2(QApplication::palette(kind) == palette, kind);
        QCOMPARE(QToolTip::palette(), palette);
    }

    void aDarkDesktopLaterChangesNoWindow_data()
    {
        QTest::addColumn<bool>("themeChange");
        QTest::newRow("new application palette") << false;
        QTest::newRow("theme change") << true;
    }
    // Each row disturbs the colours in one way: by a dark application palette, or by dark tool
    // tips followed by a theme change event. Both must end in the same light state.
    void aDarkDesktopLaterChangesNoWindow()
    {
        QFETCH(bool, themeChange);
        tk::Form *form = loadProbe();
        if (themeChange) {
            // Qt takes the tool tips' colours from the theme again.
            QToolTip::setPalette(darkPalette());
            QEvent event(QEvent::ThemeChange);
            QApplication::sendEvent(form->widget(), &event);
        } else {
            QApplication::setPalette(darkPalette());
        }
        // No event loop runs between the disturbance and this check, so the light palette has to
        // be back by the time the call above returns.
        QCOMPARE(QApplication::palette(), tk::lightPalette());
        QCOMPARE(QToolTip::palette(), tk::lightPalette());

        QWidget *window = form->widget();
        QCOMPARE(window->palette().color(QPalette::Window), QColor(0xEF, 0xEF, 0xEF));
        // Renders the window and reads a pixel near its corner, where the bare background shows.
        QCOMPARE(window->grab().toImage().pixelColor(1, 1), QColor(0xEF, 0xEF, 0xEF));
        QCOMPARE(form->label(u"Label1")->palette().color(QPalette::WindowText),
            QColor(0xC0, 0x40, 0x00));
        QCOMPARE(form->frame(u"Frame1")->palette().color(QPalette::WindowText),
            QColor(0x30, 0x8C, 0xC6));
        // Option1 sits in the coloured Frame1 and must still be black after the change.
        QCOMPARE(
            form->option(u"Option1")->palette().color(QPalette::WindowText), QColor(Qt::black));
        // Qt's own windows made afterwards are light too.
        QMessageBox box(
            QMessageBox::Critical, QStringLiteral("錯誤"), QStringLiteral("超過五個字"));
        QCOMPARE(box.palette().color(QPalette::Window), QColor(0xEF, 0xEF, 0xEF));
        QCOMPARE(
            box.findChild<QLabel *>()->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    void coloursAndFontsComeFromTheDesign_data()
    {
        // Plain colours hold red in the lowest byte, then green, then blue: 0x000040C0 is red C0,
        // green 40, blue 00.
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("dark orange") << 0x000040C0u << QColor(0xC0, 0x40, 0x00);
        QTest::newRow("light blue") << 0x00FF8080u << QColor(0x80, 0x80, 0xFF);
        QTest::newRow("green") << 0x00008000u << QColor(0x00, 0x80, 0x00);
        // The top bit marks a system colour, so the rest is not read as red, green and blue; the
        // result comes from the palette's highlight.
        QTest::newRow("highlight")
            << 0x8000000Du << QApplication::palette().color(QPalette::Highlight);
        // A control without a colour of its own gets the palette's normal text colour.
        QTest::newRow("default") << tk::DefaultColour
                                 << QApplication::palette().color(QPalette::WindowText);
    }
    void coloursAndFontsComeFromTheDesign()
    {
        QFETCH(quint32, colour);
        QFETCH(QColor, expected);
        QCOMPARE(tk::colourFor(colour), expected);
    }
};

QTEST_MAIN(TestToolkitPalette)
#include "tst_toolkit_palette.moc"
