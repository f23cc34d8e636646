// SPDX-License-Identifier: MIT
// The run of a program: windows made when first named, the run ended when
// the last window goes or when asked, and the message box its services show.

#include "toolkitprobe.h"

#include "toolkit/program.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace probe;
using namespace testsupport;

class TestToolkitProgram : public ProbeTest
{
    Q_OBJECT

private slots:
    void windowsAreMadeOnFirstReference()
    {
        QCOMPARE(m_program->existingWindow(u"Probe"), nullptr);
        tk::Window *first = m_program->window(u"Probe");
        QVERIFY(first);
        QCOMPARE(m_program->window(u"Probe"), first);
        QCOMPARE(m_program->existingWindow(u"Probe"), first);
        QVERIFY(!first->isLoaded());
        QCOMPARE(Probe::instances, 0); // a reference alone builds nothing
        QCOMPARE(m_program->window(u"Nowhere"), nullptr);
    }

    void runEndsWhenNoWindowIsLoaded()
    {
        QSignalSpy ended(m_program.get(), &tk::Program::ended);
        tk::Form *form = loadProbe();
        form->widget()->close(); // the title-bar close button
        QVERIFY(!m_program->window(u"Probe")->isLoaded());
        QCOMPARE(ended.count(), 1);
        QVERIFY(m_program->hasEnded());
        // Nothing loads once the run is over.
        m_program->window(u"Other")->load();
        QVERIFY(!m_program->window(u"Other")->isLoaded());
        QCOMPARE(ended.count(), 1);
    }

    void endingUnloadsEverythingAtOnce()
    {
        loadProbe();
        m_program->window(u"Other")->load();
        QSignalSpy ended(m_program.get(), &tk::Program::ended);
        m_program->end();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(m_program->loadedCount(), 0);
        QCOMPARE(m_program->visibleCount(), 0);
        m_program->end();
        QCOMPARE(ended.count(), 1);
    }

    void messageBoxIsModalWithAStopIconAndOkOnly()
    {
        int dismissed = 0;
        tk::Services().messageBox(nullptr, QStringLiteral("超過五個字"), tk::MessageStyle::Critical,
            QStringLiteral("錯誤"), [&] { ++dismissed; });
        QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("錯誤"));
        QCOMPARE(box->text(), QStringLiteral("超過五個字"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dismissed, 0); // what follows the box waits for it
        box->button(QMessageBox::Ok)->click();
        QCOMPARE(dismissed, 1);
        QTRY_VERIFY(!box); // and it goes
    }

    // A box whose owner goes before it is answered takes what follows with it.
    void messageBoxGoesWithItsOwnerUnanswered()
    {
        auto owner = std::make_unique<QWidget>();
        int dismissed = 0;
        tk::Services().messageBox(owner.get(), QStringLiteral("超過五個字"),
            tk::MessageStyle::Critical, QStringLiteral("錯誤"), [&] { ++dismissed; });
        QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        owner.reset();
        QVERIFY(!box);
        QCOMPARE(dismissed, 0);
    }
};

QTEST_MAIN(TestToolkitProgram)
#include "tst_toolkit_program.moc"
