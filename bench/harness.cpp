// SPDX-License-Identifier: MIT
#include "harness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

long peakResidentKib()
{
#ifdef _WIN32
    // The peak working set is Windows' own high-water mark of resident memory.
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    // VmHWM is the kernel's own high-water mark; getrusage where there is no /proc.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

namespace {

QtMessageHandler platformHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"))
        return;
    platformHandler(type, context, message);
}

} // namespace

void endRun()
{
    QCoreApplication::quit();
}

bool setUp(const QStringList &arguments, Request &request)
{
    platformHandler = qInstallMessageHandler(quietHandler);
    const QStringList words = arguments.mid(1);
    if (words.size() == 1 && words[0] == u"startup") {
        request = {Request::Mode::Startup, 0, {}};
        return true;
    }
    bool number = false;
    const int trips = words.size() >= 2 ? words[1].toInt(&number) : 0;
    if (words.size() >= 2 && words[0] == u"switch" && number && trips > 0) {
        request = {Request::Mode::Switch, trips, words.mid(2)};
        return true;
    }
    std::fprintf(stderr, "usage: %s startup | switch TRIPS [WINDOW...]\n",
        qPrintable(arguments.value(0, QStringLiteral("bench"))));
    return false;
}

PaintWatch::PaintWatch(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

PaintWatch::~PaintWatch() = default;

void PaintWatch::arm(std::function<void()> then)
{
    m_then = std::move(then);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (m_then && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow()) {
        // Queued: the rest of the window paints, and the frame is flushed, first.
        QMetaObject::invokeMethod(this, std::exchange(m_then, {}), Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void quitAfterFirstPaint()
{
    auto *watch = new PaintWatch(QCoreApplication::instance());
    watch->arm([] {
        std::printf("peak_rss_kib %ld\n", peakResidentKib());
        std::fflush(stdout);
        endRun();
    });
}

namespace {

#if defined(__clang__)
constexpr char Compiler[] = "Clang " __clang_version__;
#elif defined(__GNUC__)
constexpr char Compiler[] = "GCC " __VERSION__;
#else
constexpr char Compiler[] = "unknown";
#endif

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// One switch at a time, each started from the event loop once the window
// before it has been painted.
class SwitchRun : public QObject
{
public:
    SwitchRun(const Switcher &switcher, QList<int> windows, int trips)
        : QObject(QCoreApplication::instance())
        , m_switcher(switcher)
        , m_windows(std::move(windows))
        , m_trips(trips)
        , m_watch(new PaintWatch(this))
        , m_opens(size_t(m_windows.size()))
        , m_backs(size_t(m_windows.size()))
        , m_handlers(size_t(m_windows.size()))
    {
        m_watch->arm([this] {
            m_menuPeak = peakResidentKib();
            step();
        });
    }

private:
    // The windows take their turns trip by trip, so that a busy spell of the
    // machine falls on all of them alike.
    void step()
    {
        if (m_trip == m_trips) {
            finish();
            return;
        }
        const bool opening = m_opening;
        m_watch->arm([this, opening] {
            const double micros = double(m_clock.nsecsElapsed()) / 1000.0;
            (opening ? m_opens : m_backs)[size_t(m_window)].push_back(micros);
            m_opening = !opening;
            if (!opening && ++m_window == m_windows.size()) {
                m_window = 0;
                ++m_trip;
            }
            step();
        });
        m_clock.start();
        if (opening)
            m_switcher.open(m_windows[m_window]);
        else
            m_switcher.back();
        m_handlers[size_t(m_window)].push_back(double(m_clock.nsecsElapsed()) / 1000.0);
    }

    // A switch is half a round trip: the two directions build windows of
    // different sizes, and the median of their mixture would jump between them.
    // The handler's part is the click up to its return: the next window loaded
    // and shown, the current one unloaded, nothing painted yet.
    void finish()
    {
        std::printf("qt %s\ncompiler %s\n", qVersion(), Compiler);
        std::printf("peak_rss_menu_kib %ld\n", m_menuPeak);
        std::vector<double> all;
        for (qsizetype index = 0; index < m_windows.size(); ++index) {
            const auto &opens = m_opens[size_t(index)];
            const auto &backs = m_backs[size_t(index)];
            const auto &handlers = m_handlers[size_t(index)];
            std::vector<double> trips(opens.size());
            std::vector<double> handlerTrips(opens.size());
            for (size_t trip = 0; trip < opens.size(); ++trip) {
                trips[trip] = (opens[trip] + backs[trip]) / 2;
                handlerTrips[trip] = (handlers[2 * trip] + handlers[2 * trip + 1]) / 2;
            }
            all.insert(all.end(), trips.begin(), trips.end());
            std::printf(
                "switch %s trips %d open_us %.1f back_us %.1f switch_us %.1f handler_us %.1f\n",
                qPrintable(m_switcher.windows[m_windows[index]]), m_trips, median(opens),
                median(backs), median(trips), median(handlerTrips));
        }
        std::printf("switch_all_us %.1f\n", median(all));
        // What is left of the windows the run opened and closed: the menu.
        std::printf(
            "widgets_alive %lld\n", static_cast<long long>(QApplication::allWidgets().size()));
        std::printf("cycles %lld\npeak_rss_end_kib %ld\n",
            static_cast<long long>(m_trips) * m_windows.size(), peakResidentKib());
        std::fflush(stdout);
        endRun();
    }

    Switcher m_switcher;
    QList<int> m_windows; // indexes into the switcher's
    int m_trips;
    PaintWatch *m_watch;
    QElapsedTimer m_clock;
    std::vector<std::vector<double>> m_opens;
    std::vector<std::vector<double>> m_backs;
    std::vector<std::vector<double>> m_handlers; // the click's own part, both ways in turn
    long m_menuPeak = 0;
    qsizetype m_window = 0;
    int m_trip = 0;
    bool m_opening = true;
};

} // namespace

bool runSwitches(const Switcher &switcher, const Request &request)
{
    QList<int> windows;
    for (const QString &name : request.windows) {
        const qsizetype index = switcher.windows.indexOf(name);
        if (index < 0) {
            std::fprintf(stderr, "no window %s\n", qPrintable(name));
            return false;
        }
        windows.append(int(index));
    }
    if (windows.isEmpty()) {
        for (int index = 0; index < switcher.windows.size(); ++index)
            windows.append(index);
    }
    new SwitchRun(switcher, std::move(windows), request.trips);
    return true;
}

} // namespace bench
