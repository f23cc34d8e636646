// SPDX-License-Identifier: MIT
// The whole program under long seeded runs of random user actions, checked
// after every action against the windows' rules.

#include "randomevents/driver.h"
#include "randomevents/objectcount.h"
#include "testsupport.h"

#include "shell/menu.h"
#include "toolkit/controls.h"

#include <QElapsedTimer>
#include <QGesture>
#include <QMimeData>
#include <QTimer>

using namespace randomevents;
using namespace Qt::StringLiterals;

namespace {

quint64 fromEnvironment(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// Plays the seed; fails with the full report at the first broken invariant.
Figures play(quint64 seed, qint64 actions)
{
    QElapsedTimer clock;
    clock.start();
    Failure failure;
    Figures figures;
    {
        Driver driver(seed);
        failure = driver.play(actions);
        figures = driver.figures();
    }
    qInfo("%ls", qUtf16Printable(figures.line(seed, clock.elapsed())));
    if (failure.failed())
        QTest::qFail(qPrintable(report(seed, failure, shrink(failure))), __FILE__, __LINE__);
    return figures;
}

// Makes an object as a leak would leave it, in a running program.
using Maker = QObject *(*)(testsupport::Run &);

QObject *aLabel(testsupport::Run &)
{
    return new tk::Label;
}

QObject *aTimerOfTheMenu(testsupport::Run &run)
{
    return new QTimer(run.widget(shell::MainMenu::Name));
}

QObject *aHandlerObject(testsupport::Run &run)
{
    return new QObject(run.form(shell::MainMenu::Name));
}

QObject *aTimerOfTheRun(testsupport::Run &run)
{
    return new QTimer(&run.program());
}

// What Qt makes for itself, as Qt 6.8 does on first use.
QObject *clipboardData(testsupport::Run &)
{
    return new QMimeData;
}

QObject *aGesture(testsupport::Run &)
{
    return new QPanGesture;
}

} // namespace

Q_DECLARE_METATYPE(Maker)

class TestRandomEvents : public QObject
{
    Q_OBJECT

public:
    // Before the application is made, which picks its input method then.
    // The driver hands keys and input-method text to the controls itself:
    // Qt's own compose method keeps a desktop's input method out of the
    // way, and Wayland's text-input one too, which in Qt 6.4 crashes when
    // the focus moves on a compositor without a seat (headless weston).
    static void initMain() { qputenv("QT_IM_MODULE", "compose"); }

private slots:
    void initTestCase()
    {
        testsupport::quietOffscreenWarnings();
        // Without a seat a Wayland clipboard takes nothing, and says so at
        // every copy the program makes (clipboardKeepsText).
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (type == QtWarningMsg
                    && message.startsWith(u"Can't set clipboard contents with no wl_seats"))
                    return;
                previous(type, context, message);
            });
        if (!clipboardKeepsText())
            qInfo("this platform's clipboard keeps nothing: a paste brings no text");
    }

    // PSYTEST_SEED and PSYTEST_ACTIONS choose the run: each ctest entry has
    // its own seed, and a failure's report gives the pair that replays it.
    void seeded()
    {
        play(fromEnvironment("PSYTEST_SEED", 1), qint64(fromEnvironment("PSYTEST_ACTIONS", 5000)));
    }

    // Seeds kept for good, each played as far as it is known to go: a seed
    // that finds a fault joins them with the number of actions that showed it.
    void knownSeeds_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<qint64>("actions");
        QTest::addColumn<bool>("reachesEveryEnd");
        QTest::newRow("to the end of tests H, I and J") << quint64(42) << qint64(2000) << true;
        // The menu's address label, copied with the keyboard, leaves its
        // text in the clipboard when the program ends.
        QTest::newRow("a label copied") << quint64(1009) << qint64(3070) << false;
    }
    void knownSeeds()
    {
        QFETCH(quint64, seed);
        QFETCH(qint64, actions);
        QFETCH(bool, reachesEveryEnd);
        const Figures figures = play(seed, actions);
        if (QTest::currentTestFailed() || !reachesEveryEnd)
            return;
        // Deep states stay within reach of a short run.
        for (const QString &window : {u"Form9"_s, u"Form10"_s, u"Form11"_s})
            QVERIFY2(figures.finished.value(window) > 0, qPrintable(window));
    }

    // The runs' leak checks count the program's objects and none of those
    // that Qt makes for itself, which differ from one Qt version to the next.
    void programObjectsAreCounted_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QString>("counted");
        QTest::newRow("a widget on its own") << Maker(&aLabel) << u"tk::Label ×1"_s;
        QTest::newRow("an object a widget owns") << Maker(&aTimerOfTheMenu) << u"QTimer ×1"_s;
        QTest::newRow("a window's handler object") << Maker(&aHandlerObject) << u"QObject ×1"_s;
        QTest::newRow("an object the program owns") << Maker(&aTimerOfTheRun) << u"QTimer ×1"_s;
        QTest::newRow("Qt's clipboard data") << Maker(&clipboardData) << QString();
        QTest::newRow("Qt's gesture") << Maker(&aGesture) << QString();
    }
    void programObjectsAreCounted()
    {
        if (!countObjects())
            QSKIP("this build cannot follow every QObject");
        QFETCH(Maker, make);
        QFETCH(QString, counted);
        testsupport::Run run;
        markObjects();
        const std::unique_ptr<QObject> made(make(run));
        QCOMPARE(programObjectsSinceMark().classes, counted);
        QCOMPARE(programObjectsSinceMark().count, qint64(counted.isEmpty() ? 0 : 1));
    }
};

QTEST_MAIN(TestRandomEvents)
#include "tst_randomevents.moc"
