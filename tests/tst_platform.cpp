// SPDX-License-Identifier: MIT
// The window system the program asks Qt for, from the session and its command
// line, and what it says when none starts.

#include "shell/platform.h"
#include "shell/startup.h"

#include <QTest>

using shell::Session;
using namespace Qt::StringLiterals;

// Checks, from tables of rows, three pieces of start-up logic: which platform is preferred for a
// session, what is said when none starts, and how arguments are reshaped for Qt. Each test slot is
// paired with a `_data` slot that fills its table, and Qt Test runs the slot once per row. The
// first two tests build a `Session` from plain values, so the machine's own display variables play
// no part in the expected results. The third passes a C-style argument array through `QtArguments`
// and reads back what Qt would receive.
class tst_platform : public QObject
{
    Q_OBJECT

private slots:
    // Only a session with both displays set and no platform asked for expects a non-empty result;
    // the remaining rows remove one of those conditions, or put lookalike text in the arguments.
    void xWhereAWaylandSessionOffersIt_data()
    {
        // The names must match the QFETCH calls in the test, and the values of a row must be
        // streamed in this column order with exactly these types.
        QTest::addColumn<QByteArray>("asked");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("x11");
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<QByteArray>("chosen");

        const QByteArrayList plain {"psytest"};
        // Qt reads a semicolon-separated platform list from left to right, so this value tries xcb
        // first and falls back to wayland.
        const QByteArray x = "xcb;wayland";
        QTest::newRow("Wayland with XWayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":1") << plain << x;
        QTest::newRow("Wayland alone")
            << QByteArray() << QByteArray("wayland-0") << QByteArray() << plain << QByteArray();
        QTest::newRow("X alone") << QByteArray() << QByteArray() << QByteArray(":0") << plain
                                 << QByteArray();
        QTest::newRow("no display at all")
            << QByteArray() << QByteArray() << QByteArray() << plain << QByteArray();
        // An explicit request gives an empty result even though both displays are set: the asked
        // name is not repeated back, and the xcb-first list must not override it.
        QTest::newRow("Wayland asked in the environment")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":1") << plain
            << QByteArray();
        QTest::newRow("offscreen asked in the environment")
            << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray(":1") << plain
            << QByteArray();
        QTest::newRow("-platform wayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":1")
            << QByteArrayList {"psytest", "-platform", "wayland"} << QByteArray();
        QTest::newRow("--platform wayland after another option")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":1")
            << QByteArrayList {"psytest", "-style", "fusion", "--platform", "wayland"}
            << QByteArray();
        // Only an option asks; the program's own name or a value does not.
        QTest::newRow("a value that reads like the option")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":1")
            << QByteArrayList {"psytest", "-style", "-platformish"} << x;
        QTest::newRow("named -platform itself")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":1")
            << QByteArrayList {"-platform"} << x;
    }
    // QFETCH makes local copies, so clearing `chosen` on Windows changes the expectation of the
    // current row alone.
    void xWhereAWaylandSessionOffersIt()
    {
        QFETCH(QByteArray, asked);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, x11);
        QFETCH(QByteArrayList, arguments);
        QFETCH(QByteArray, chosen);
#ifdef Q_OS_WIN
        // Windows has its own platform only, whatever the variables say.
        chosen.clear();
#endif
        const Session session {
            .askedPlatform = asked,
            .waylandDisplay = wayland,
            .x11Display = x11,
            .arguments = arguments,
        };
        QCOMPARE(shell::preferredPlatform(session), chosen);
    }

    // What the program says when no platform starts: the platform named, on
    // the command line (the last, as Qt takes it) or in the variable, else
    // the displays it could not reach.
    void aFailedStartSaysWhatIsMissing_data()
    {
        QTest::addColumn<QByteArray>("asked");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("x11");
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("missing");

        const QByteArrayList plain {"psytest"};
        QTest::newRow("no display at all")
            << QByteArray() << QByteArray() << QByteArray() << plain << false
            << u"no display: neither DISPLAY nor WAYLAND_DISPLAY is set"_s;
        QTest::newRow("no display at all, in Chinese")
            << QByteArray() << QByteArray() << QByteArray() << plain << true
            << u"沒有可用的顯示伺服器：DISPLAY 與 WAYLAND_DISPLAY 都未設定"_s;
        // Only the variable that is set appears in the message; the row after this one sets both
        // and expects DISPLAY to come first.
        QTest::newRow("an X display out of reach")
            << QByteArray() << QByteArray() << QByteArray(":99") << plain << false
            << u"no display can be reached (DISPLAY=:99)"_s;
        QTest::newRow("both out of reach")
            << QByteArray() << QByteArray("wayland-9") << QByteArray(":99") << plain << true
            << u"無法連上顯示伺服器（DISPLAY=:99, WAYLAND_DISPLAY=wayland-9）"_s;
        // DISPLAY is set here too, yet the message leaves it out: a named platform takes
        // precedence over the displays.
        QTest::newRow("the variable's platform")
            << QByteArray("nonsense") << QByteArray() << QByteArray(":0") << plain << false
            << u"the platform \"nonsense\" cannot start"_s;
        // Three names compete: "wayland" from the variable, then "first" and "last" from the
        // arguments. The expected text names "last", with either one or two dashes accepted on the
        // option.
        QTest::newRow("the command line over the variable")
            << QByteArray("wayland") << QByteArray() << QByteArray(":0")
            << QByteArrayList {"psytest", "-platform", "first", "--platform", "last"} << true
            << u"平台「last」無法啟動"_s;
        // Here `-platform` stands where the value of `-style` belongs and nothing follows it, so
        // no platform counts as named and the message falls back to the displays.
        QTest::newRow("a value that reads like the option")
            << QByteArray() << QByteArray() << QByteArray()
            << QByteArrayList {"psytest", "-style", "-platform"} << false
            << u"no display: neither DISPLAY nor WAYLAND_DISPLAY is set"_s;
    }
    // The table holds just the middle of the message. The test adds the "psytest: " prefix and the
    // closing advice, whose platform list depends on the system the test is built for.
    void aFailedStartSaysWhatIsMissing()
    {
        QFETCH(QByteArray, asked);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, x11);
        QFETCH(QByteArrayList, arguments);
        QFETCH(bool, chinese);
        QFETCH(QString, missing);
#ifdef Q_OS_WIN
        const QString platforms = u"-platform windows|offscreen"_s;
#else
        const QString platforms = u"-platform xcb|wayland|offscreen"_s;
#endif
        // For the "nonsense" row outside Windows the whole text becomes: psytest: the platform
        // "nonsense" cannot start; choose a platform with -platform xcb|wayland|offscreen.
        const QString choose = chinese ? u"；請以「%1」選擇平台。"_s.arg(platforms)
                                       : u"; choose a platform with %1"_s.arg(platforms);
        const Session session {
            .askedPlatform = asked,
            .waylandDisplay = wayland,
            .x11Display = x11,
            .arguments = arguments,
        };
        QCOMPARE(shell::platformFailure(session, chinese), u"psytest: "_s + missing + choose);
    }

    // Qt takes its options' values only as the next argument.
    void valuesAfterEqualsAreSplitForQt_data()
    {
        QTest::addColumn<QByteArrayList>("given");
        QTest::addColumn<QByteArrayList>("forQt");

        QTest::newRow("--platform=") << QByteArrayList {"psytest", "--platform=offscreen"}
                                     << QByteArrayList {"psytest", "--platform", "offscreen"};
        // Four arguments become six: `-reverse` stays as it is, while the other two options are
        // each cut into a name and a value.
        QTest::newRow("-platform= among others")
            << QByteArrayList {"psytest", "-reverse", "-platform=offscreen", "-style=Fusion"}
            << QByteArrayList {"psytest", "-reverse", "-platform", "offscreen", "-style", "Fusion"};
        QTest::newRow("only the first = splits") << QByteArrayList {
            "psytest", "--qwindowtitle=a=b"} << QByteArrayList {"psytest", "--qwindowtitle", "a=b"};
        // The third argument is the value of `--qwindowtitle`, so it must stay in one piece
        // although it looks like an option with an equals sign.
        QTest::newRow("a value is left whole") << QByteArrayList {"psytest", "--qwindowtitle",
            "-platform=x"} << QByteArrayList {"psytest", "--qwindowtitle", "-platform=x"};
        // Nothing is split here: the first entry is the program's name, `-reverse` takes no value,
        // and `--bogus` is not an option Qt knows.
        QTest::newRow("options without a value, and the program's name")
            << QByteArrayList {"-platform=x", "-reverse=1", "--bogus=1"}
            << QByteArrayList {"-platform=x", "-reverse=1", "--bogus=1"};
    }
    void valuesAfterEqualsAreSplitForQt()
    {
        QFETCH(QByteArrayList, given);
        QFETCH(QByteArrayList, forQt);

        // These pointers lead into the byte arrays of `given`, so that list must stay alive and
        // unchanged while they are in use. The loop takes non-const references because `data()`
        // must yield a writable `char *`.
        std::vector<char *> argv;
        for (QByteArray &argument : given)
            argv.push_back(argument.data());
        shell::QtArguments arguments(int(argv.size()), argv.data());
        // Appending copies the text into a new byte array, which lets the whole result be compared
        // with the expected list at once.
        QByteArrayList seen;
        for (int index = 0; index < arguments.count(); ++index)
            seen.append(arguments.values()[index]);
        QCOMPARE(seen, forQt);
        // The array must end in a null pointer just past the last argument, as the `argv` given to
        // `main` does.
        QCOMPARE(arguments.values()[arguments.count()], nullptr);
    }
};

// The appless main creates no application object, so these tests run without starting any platform
// plugin, even where no display exists.
QTEST_APPLESS_MAIN(tst_platform)
#include "tst_platform.moc"
