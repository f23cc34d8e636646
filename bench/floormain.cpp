// SPDX-License-Identifier: MIT
// The bare-Qt floor as a program: the menu, whose options all open test
// window C, built afresh at each opening and deleted at each closing.

#include "floor.h"
#include "harness.h"

#include "shell/menu.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Keeps one current window and swaps it at each click: an option leads to the test, its end button
// back to a new menu. main hands the clicking to the harness, or asks it to quit after the first
// paint, and does so before showing the menu because that paint is what sets the run going. The
// stored Menu and ChoiceTest hold plain pointers, good only while their window is the current one.
class Floor
{
public:
    // The guarded pointer is null if the window has already gone. In main the floor is declared
    // after the application, so this runs while the application still exists.
    ~Floor() { delete m_current.data(); }

    void showMenu()
    {
        m_menu = bare::buildMenu();
        for (QRadioButton *option : m_menu.options)
            QObject::connect(option, &QRadioButton::clicked, option, [this] { showTest(); });
        replaceBy(m_menu.window);
    }

    void showTest()
    {
        m_test = bare::buildChoiceTest();
        QObject::connect(
            m_test.endTest, &QPushButton::clicked, m_test.endTest, [this] { showMenu(); });
        replaceBy(m_test.window);
    }

    const bare::Menu &menu() const { return m_menu; }
    const bare::ChoiceTest &test() const { return m_test; }

private:
    // The window that is left goes once its handler has returned.
    void replaceBy(QWidget *next)
    {
        if (m_current) {
            m_current->hide();
            m_current->deleteLater();
        }
        m_current = next;
        next->show();
        next->activateWindow();
    }

    QPointer<QWidget> m_current;
    bare::Menu m_menu {};
    bare::ChoiceTest m_test {};
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("psytest-floor"));
    bench::Request request;
    if (!bench::setUp(QApplication::arguments(), request))
        return 2;
    bare::setUpApplication();

    Floor floor;
    if (request.mode == bench::Request::Mode::Startup) {
        bench::quitAfterFirstPaint();
    } else {
        bench::Switcher switcher;
        const auto tests = shell::MainMenu::testWindows();
        // The place of Form4 among the test windows serves as the index of its option, so both
        // lists must keep the same order.
        const auto testC = std::size_t(std::ranges::find(tests, u"Form4") - tests.begin());
        switcher.windows = {QStringLiteral("Form4")};
        switcher.open = [&floor, testC](int) {
            floor.menu().options[testC]->click();
        };
        switcher.back = [&floor] {
            floor.test().endTest->click();
        };
        if (!bench::runSwitches(switcher, request))
            return 2;
    }
    floor.showMenu();
    return QApplication::exec();
}
