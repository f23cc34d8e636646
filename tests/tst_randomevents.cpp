// The whole program under long seeded runs of random user actions, checked
// after every action against the windows' rules.

#include "randomevents/driver.h"
#include "testsupport.h"

#include <QElapsedTimer>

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

} // namespace

class TestRandomEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::quietOffscreenWarnings(); }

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
};

QTEST_MAIN(TestRandomEvents)
#include "tst_randomevents.moc"
