// SPDX-License-Identifier: MIT
#pragma once

// What the benchmarks of the program and of the bare-Qt floor share: how a
// run is asked for, how a window's first paint is seen, what is measured and
// how it is printed. Plain Qt, so that both sides are measured alike.

#include <QObject>
#include <QStringList>

#include <functional>

namespace bench {

// Peak resident memory of this process so far, in KiB.
long peakResidentKib();

// Ends the run once its figures are printed.
void endRun();

// "startup": quit after the first window's first paint.
// "switch N [WINDOW...]": N round trips from the menu to each test window
// (or to those named) and back.
struct Request
{
    enum class Mode { Startup, Switch };
    Mode mode = Mode::Startup;
    int trips = 0;
    QStringList windows; // empty: all of them
};

// Reads the request from the arguments left over by QApplication; prints
// the usage and returns false when they make no sense. Also drops the
// offscreen platform's complaint at every activation, which would otherwise
// be written thousands of times on both sides.
bool setUp(const QStringList &arguments, Request &request);

// Waits for the first paint of a top-level window; the run goes on from the
// event loop, so that what the switch left for later (deferred deletes) is
// done before the next step, as it would be between two clicks.
class PaintWatch : public QObject
{
    Q_OBJECT
public:
    explicit PaintWatch(QObject *parent = nullptr);
    ~PaintWatch() override;

    // The next top-level paint calls then() from the event loop.
    void arm(std::function<void()> then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_then;
};

// Installs a watch that quits the application after the first paint of a
// window and prints the peak resident memory at that moment.
void quitAfterFirstPaint();

// How one side of the benchmark switches. open(index) chooses test index on
// the visible menu, back() ends the visible test; each returns once the
// switch has been made, before anything is painted.
struct Switcher
{
    QStringList windows; // the test windows, by index
    std::function<void(int index)> open;
    std::function<void()> back;
};

// Runs the round trips of the request for each window it names (all of
// them if it names none) from the event loop, starting once the menu is
// painted, then prints the figures and quits. False if it names a window
// that the switcher does not have.
bool runSwitches(const Switcher &switcher, const Request &request);

} // namespace bench
