// SPDX-License-Identifier: MIT
// A window's life: loaded hidden from its design, Load raised inside, unloaded
// from its own handler, loaded afresh; and its keyboard order.

#include "toolkitprobe.h"

#include "toolkit/form.h"

#include <QPointer>
#include <QSignalSpy>

using namespace probe;
using namespace testsupport;

namespace {

// clang-format off
constexpr tk::ControlDesign PlainControls[] = {
    {.kind = ControlKind::CommandButton, .name = u"Command1", .caption = u"first", .left = 150, .top = 150, .width = 975, .height = 375, .tabIndex = 0},
    {.kind = ControlKind::CommandButton, .name = u"Command2", .caption = u"second", .left = 150, .top = 600, .width = 975, .height = 375, .tabIndex = 1},
};

// A window the program makes only when it first shows, as the menu.
constexpr tk::WindowDesign PlainDesign{
    u"Plain", u"Plain window", 300, 300, 3000, 1500, tk::BorderStyle::Sizable, PlainControls,
};
// clang-format on

class Plain : public tk::FormCode
{
public:
    // PlainDesign has static storage, so it outlives each Plain built from it, however often the
    // window is made anew.
    Plain()
        : tk::FormCode(PlainDesign)
    {
    }
    std::vector<tk::ShownText> shownTexts() const override { return {}; }
};

} // namespace

// Qt Test runs each private slot as a test of its own. Probe's counters are static, not tied to a
// window, so exact counts such as loads == 1 hold only when a test starts with them at zero.
class TestToolkitForm : public ProbeTest
{
    Q_OBJECT

private slots:
    void loadingLoadsHiddenAndRaisesLoadInside()
    {
        tk::Window *window = m_program->window(u"Probe");
        // The spy counts only what is emitted after it is made, so it has to exist before load().
        QSignalSpy loaded(m_program.get(), &tk::Program::windowLoaded);
        window->load();
        QCOMPARE(Probe::loads, 1); // within the call
        QVERIFY(!Probe::visibleDuringLoad);
        QVERIFY(window->isLoaded());
        QVERIFY(!window->isVisible());
        QCOMPARE(loaded.count(), 1);
        window->load(); // already loaded: nothing new
        QCOMPARE(Probe::loads, 1);
        QCOMPARE(Probe::instances, 1);

        // Controls from the design, in pixels: twips / 15.
        tk::Form *form = window->form();
        QCOMPARE(form->widget()->windowTitle(), QStringLiteral("Probe window"));
        // A control of 975 by 375 twips, as in PlainControls, comes to 65 by 25 pixels by the same
        // division.
        QCOMPARE(form->widget()->size(), QSize(420, 160));
        QCOMPARE(form->label(u"Label1")->geometry(), QRect(10, 10, 100, 26));
        QCOMPARE(form->option(u"Option1")->parentWidget(), form->frame(u"Frame1"));
        // Geometry is relative to the parent, so this is measured from the frame's corner, not the
        // window's. Option3 sits directly on the window instead.
        QCOMPARE(form->option(u"Option1")->geometry().topLeft(), QPoint(10, 20));
        QCOMPARE(form->option(u"Option3")->parentWidget(), form->widget());
    }

    void unloadFromOwnHandlerCarriesOnThenDestroys()
    {
        tk::Form *form = loadProbe();
        // Guarded pointers, because the window and its label are destroyed before the test ends:
        // each turns null at that moment, where a plain pointer would dangle.
        QPointer<QWidget> widget = form->widget();
        QPointer<tk::Label> label = form->label(u"Label1");
        QSignalSpy ended(m_program.get(), &tk::Program::ended);

        click(form->command(u"Command1"));
        QVERIFY(Probe::carriedOn);
        QVERIFY(!m_program->window(u"Probe")->isLoaded());
        QVERIFY(m_program->window(u"Other")->isVisible());
        QCOMPARE(m_program->visibleCount(), 1);
        QCOMPARE(ended.count(), 0);              // the other window kept the run going
        QVERIFY(widget && !widget->isVisible()); // destroyed later, not under the handler
        // The test does not return to an event loop, so the waiting destruction is carried out
        // here. The label has to go along with its window.
        Run::flushDeletes();
        QVERIFY(!widget);
        QVERIFY(!label);
    }

    void noHandlerRunsAfterUnload()
    {
        tk::Form *form = loadProbe();
        tk::OptionButton *option = form->option(u"Option1");
        // Another loaded window keeps the run going; unloading the last one would end the program,
        // and the test would no longer be about a lone unload.
        m_program->window(u"Other")->load();
        m_program->window(u"Probe")->unload();
        // The option still exists only because destruction waits for flushDeletes(), so no flush
        // may come before this line.
        emit option->clicked(true); // as if an event were still on its way
        QCOMPARE(Probe::optionClicks, 0);
    }

    void reloadingStartsAfresh()
    {
        tk::Form *first = loadProbe();
        click(first->option(u"Option1"));
        // The count of answers belongs to this one code object, unlike the static Probe::loads.
        QCOMPARE(static_cast<Probe &>(first->code()).answers, 1);
        first->label(u"Label1")->setCaption(QStringLiteral("changed"));
        // Without this window the unload below would end the run, after which nothing loads, and
        // the second loadProbe() could not work.
        m_program->window(u"Other")->load();
        m_program->window(u"Probe")->unload();
        // From here on the first form is gone and its pointer must not be used.
        Run::flushDeletes();

        tk::Form *second = loadProbe();
        // The static count carries on from 1 to 2, while the answers start again at 0 in a new
        // code object.
        QCOMPARE(Probe::loads, 2);
        QCOMPARE(static_cast<Probe &>(second->code()).answers, 0);
        QCOMPARE(second->label(u"Label1")->caption(), QStringLiteral("opening"));
        QVERIFY(!second->option(u"Option1")->isChecked());
        QCOMPARE(second->list(u"list1")->count(), 3);
    }

    // A platform may activate a window as soon as it is made, before it
    // shows: the focus still starts on the designed first control.
    void firstFocusHoldsWhereWindowsAreActivatedAsTheyAreMade_data()
    {
        // The column names and types must match the QFETCH lines of the test, which runs once for
        // each row.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("first");
        QTest::newRow("fixed dialog") << QStringLiteral("Probe") << QStringLiteral("Command1");
        QTest::newRow("sizable") << QStringLiteral("Plain") << QStringLiteral("Command1");
    }
    void firstFocusHoldsWhereWindowsAreActivatedAsTheyAreMade()
    {
        QFETCH(QString, window);
        QFETCH(QString, first);
        // Held to the end of the test, and made before the window, so that it is in place when the
        // window is created.
        const std::unique_ptr<QObject> browserLike = activateWindowsAsTheyAreMade();
        if (!browserLike)
            QSKIP("Qt's platform layer (qt6-base-private-dev) is out of reach");
        // Registered before the lookup, since window() gives null for an unknown name. The Probe
        // row simply leaves it unused.
        m_program->addWindow(u"Plain", [] { return std::make_unique<Plain>(); });
        tk::Window *shown = m_program->window(window);
        shown->show();
        // Checked first, as keyboard focus belongs to the active window.
        QCOMPARE(QApplication::activeWindow(), shown->form()->widget());
        QCOMPARE(QApplication::focusWidget(), shown->form()->controlNamed(first));
    }

    void keyboardOrderFollowsTheDesign()
    {
        tk::Form *form = loadProbe();
        QCOMPARE(QApplication::focusWidget(), form->command(u"Command1")); // labels never take it
        QStringList order;
        // Six steps for six stops: five lead to the other controls and the sixth wraps round to
        // Command1.
        for (int step = 0; step < 6; ++step) {
            // The key goes to whatever has the focus now, so each step starts where the last one
            // ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order,
            (QStringList {QStringLiteral("Option1"), QStringLiteral("Option2"),
                QStringLiteral("Option3"), QStringLiteral("list1"), QStringLiteral("Text1"),
                QStringLiteral("Command1")}));
    }
};

// Supplies main() with a QApplication. The include after it is needed because a Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TestToolkitForm)
#include "tst_toolkit_form.moc"
