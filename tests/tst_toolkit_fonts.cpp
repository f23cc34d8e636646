// SPDX-License-Identifier: MIT
// The fonts of the design in pixels at 96 dpi, kept to their controls, and
// the font engine chosen for the windows platform.

#include "toolkitprobe.h"

#include "toolkit/fonts.h"
#include "toolkit/palette.h"

#include <QScopeGuard>

#include <vector>

using namespace probe;
using namespace testsupport;
using namespace Qt::StringLiterals;

// Checks how tk::preferFreeTypeText() edits the platform choice in the command line and the
// environment, and how design fonts and colours arrive on controls. The first test is table driven
// and changes a process-wide environment variable, which it puts back on exit. The second needs a
// loaded form, since it compares a frame with the controls inside it.
class TestToolkitFonts : public ProbeTest
{
    Q_OBJECT

public:
    // Starts from a dark desktop, so the colours checked on the form are not those such a desktop
    // would give.
    TestToolkitFonts()
        : ProbeTest(Desktop::Dark)
    {
    }

private slots:
    // The windows platform draws through FreeType unless its options were chosen.
    void windowsPlatformPrefersFreeType_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("environment"); // empty: unset
        // Compared with the last word of the command line, which is the value after the platform
        // option.
        QTest::addColumn<QString>("argumentAfter");
        QTest::addColumn<QByteArray>("environmentAfter");
#ifdef Q_OS_WIN
        // With nothing chosen, the environment gains a value only in a Windows build; elsewhere
        // the expected value is empty, meaning still unset.
        const QByteArray byDefault = "windows:fontengine=freetype";
#else
        const QByteArray byDefault;
#endif
        const QByteArray freeType = "windows:fontengine=freetype";
        QTest::newRow("nothing chosen") << QStringList() << QByteArray() << QString() << byDefault;
        QTest::newRow("windows in the environment")
            << QStringList() << QByteArray("windows") << QString() << freeType;
        QTest::newRow("options in the environment")
            << QStringList() << QByteArray("windows:darkmode=0") << QString()
            << QByteArray("windows:darkmode=0");
        QTest::newRow("another platform in the environment")
            << QStringList() << QByteArray("offscreen") << QString() << QByteArray("offscreen");
        // With both present, the argument gets the font engine and the environment keeps
        // "offscreen".
        QTest::newRow("windows as argument")
            << QStringList {u"-platform"_s, u"windows"_s} << QByteArray("offscreen")
            << u"windows:fontengine=freetype"_s << QByteArray("offscreen");
        // The double dash spelling is covered here too; a value that already has options after the
        // colon stays as it is.
        QTest::newRow("options as argument")
            << QStringList {u"--platform"_s, u"windows:darkmode=0"_s} << QByteArray()
            << u"windows:darkmode=0"_s << QByteArray();
        QTest::newRow("another platform as argument")
            << QStringList {u"-platform"_s, u"offscreen"_s} << QByteArray() << u"offscreen"_s
            << QByteArray();
    }
    void windowsPlatformPrefersFreeType()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, environment);
        QFETCH(QString, argumentAfter);
        QFETCH(QByteArray, environmentAfter);
        const QByteArray running = qgetenv("QT_QPA_PLATFORM");
        // Runs on every way out, including the early return of a failed QCOMPARE, so later tests
        // see the platform value again.
        auto restore = qScopeGuard([&running] { qputenv("QT_QPA_PLATFORM", running); });
        if (environment.isEmpty())
            qunsetenv("QT_QPA_PLATFORM");
        else
            qputenv("QT_QPA_PLATFORM", environment);
        // These byte arrays own the characters that argv points to. All words are added before the
        // pointers are taken, and the arrays must outlive argv.
        std::vector<QByteArray> words {"psytest"};
        for (const QString &argument : std::as_const(arguments))
            words.push_back(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());

        tk::preferFreeTypeText(int(argv.size()), argv.data());

        // qgetenv() returns an empty array for an unset variable, so the rows that expect it unset
        // compare equal.
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), environmentAfter);
        // Without arguments the last word would be the program name, which has no expected value.
        if (!arguments.isEmpty())
            QCOMPARE(QString::fromUtf8(argv.back()), argumentAfter);
    }

    void fontsGoByPixelsAt96Dpi()
    {
        // Points become pixels at 96 / 72: 8.25 gives 11, 9.75 gives 13 and 12 gives 16.
        QCOMPARE(tk::fontFor({8.25}).pixelSize(), 11);
        QCOMPARE(tk::fontFor({9.75}).pixelSize(), 13);
        QCOMPARE(tk::fontFor({12, true}).pixelSize(), 16);
        QVERIFY(tk::fontFor({12, true}).bold());
        QVERIFY(tk::fontFor({8.25, true, true}).underline());

        // A frame's own colour and font do not leak into what it holds.
        tk::Form *form = loadProbe();
        // The frame has the highlight colour for its text, while Option1 inside it must show the
        // application's colour. Qt passes palettes and fonts from parent to child, so this
        // separation has to be kept up deliberately.
        QCOMPARE(form->frame(u"Frame1")->palette().color(QPalette::WindowText),
            tk::colourFor(tk::SystemHighlight));
        QCOMPARE(form->option(u"Option1")->palette().color(QPalette::WindowText),
            QApplication::palette().color(QPalette::WindowText));
        // 11 pixels is the 8.25 point size again.
        QCOMPARE(form->option(u"Option1")->font().pixelSize(), 11);
        QCOMPARE(form->label(u"Label1")->palette().color(QPalette::WindowText),
            QColor(0xC0, 0x40, 0x00));
    }
};

QTEST_MAIN(TestToolkitFonts)
#include "tst_toolkit_fonts.moc"
