// SPDX-License-Identifier: MIT
#include "toolkitprobe.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>

namespace probe {

// Gives every test a fresh program that knows two windows, Probe and Other. init only registers
// them, so a test calls loadProbe to have the probe loaded, shown and active; cleanup destroys the
// program again. The dark palettes are set once, before the first test.
ProbeTest::ProbeTest(Desktop desktop)
    : m_desktop(desktop)
{
}

tk::Form *ProbeTest::probe() const
{
    return m_program->window(u"Probe")->form();
}

tk::Form *ProbeTest::loadProbe()
{
    m_program->window(u"Probe")->load();
    m_program->window(u"Probe")->show();
    if (!QTest::qWaitForWindowActive(probe()->widget()))
        qWarning("the probe window did not become active");
    return probe();
}

void ProbeTest::initTestCase()
{
    testsupport::quietOffscreenWarnings();
    if (m_desktop == Desktop::Dark) {
        // As a dark platform theme leaves things before the program starts.
        QApplication::setPalette(darkPalette());
        for (const char *kind : ThemedKinds)
            QApplication::setPalette(darkPalette(), kind);
        QToolTip::setPalette(darkPalette());
    }
}

void ProbeTest::init()
{
    // These statics outlive every Probe, so each test has to reset them. visibleDuringLoad starts
    // true: a false seen later means onLoad ran and found the window hidden.
    Probe::instances = Probe::loads = Probe::optionClicks = 0;
    Probe::visibleDuringLoad = true;
    Probe::carriedOn = false;
    m_program = std::make_unique<tk::Program>(std::make_unique<testsupport::FakeServices>());
    Probe::program = m_program.get();
    m_program->addWindow(u"Probe", [] { return std::make_unique<Probe>(); });
    m_program->addWindow(u"Other", [] { return std::make_unique<Other>(); });
}

void ProbeTest::cleanup()
{
    m_program.reset();
    testsupport::Run::flushDeletes();
}

} // namespace probe
