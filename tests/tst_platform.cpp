// SPDX-License-Identifier: MIT
// The window system the program asks Qt for, from the session and its command line.

#include "shell/platform.h"

#include <QTest>

using shell::Session;

// Feeds made-up sessions to shell::preferredPlatform and compares the platform string it returns.
// Each data row holds a requested platform, the two display names, a command line and the expected
// answer; the test function packs the first four into a Session. The inputs are literals, so the
// result does not hang on the desktop the test runs on.
class tst_platform : public QObject
{
    Q_OBJECT

private slots:
    void xWhereAWaylandSessionOffersIt_data()
    {
        QTest::addColumn<QByteArray>("asked");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("x11");
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<QByteArray>("chosen");

        const QByteArrayList plain {"psytest"};
        // Qt tries the platforms in a semicolon-separated list from left to right, so xcb comes
        // first and wayland is the fallback.
        const QByteArray x = "xcb;wayland";
        QTest::newRow("Wayland with XWayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":1") << plain << x;
        // An empty answer means no preference: with no X display named, xcb is not put forward.
        QTest::newRow("Wayland alone")
            << QByteArray() << QByteArray("wayland-0") << QByteArray() << plain << QByteArray();
        QTest::newRow("X alone") << QByteArray() << QByteArray() << QByteArray(":0") << plain
                                 << QByteArray();
        QTest::newRow("no display at all")
            << QByteArray() << QByteArray() << QByteArray() << plain << QByteArray();
        // Both displays are present, as in the first row, so only the explicit request turns the
        // answer from xcb;wayland to empty.
        QTest::newRow("Wayland asked in the environment")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":1") << plain
            << QByteArray();
        QTest::newRow("offscreen asked in the environment")
            << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray(":1") << plain
            << QByteArray();
        QTest::newRow("-platform wayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":1")
            << QByteArrayList {"psytest", "-platform", "wayland"} << QByteArray();
        // The option counts with two dashes as well, and behind another option and its value.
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
    void xWhereAWaylandSessionOffersIt()
    {
        // QFETCH finds a column by name and type, so these must match the addColumn calls.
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
};

// No application object is created, so the test needs no display or platform plugin.
QTEST_APPLESS_MAIN(tst_platform)
#include "tst_platform.moc"
