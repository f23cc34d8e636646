// SPDX-License-Identifier: MIT
// Windows only: the frames as Windows itself has them, read back through its
// API, with a picture of every window, frame and all, in screenshots/windows/.

#include "testsupport.h"

#include "shell/menu.h"

#include <QDir>
#include <QScreen>

#include <windows.h>

using namespace testsupport;
using namespace Qt::StringLiterals;
using shell::MainMenu;

namespace {

QString captionOf(HWND window)
{
    wchar_t text[256] {};
    const int length = GetWindowTextW(window, text, int(std::size(text)));
    return QString::fromWCharArray(text, length);
}

} // namespace

class TestNativeFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"windows"_s);
        QVERIFY(QDir().mkpath(u"screenshots/windows"_s));
    }
    void cleanup() { Run::flushDeletes(); }

    void framesAreWhatTheDesignAsks_data()
    {
        QTest::addColumn<QString>("window");
        const QString menu = tk::toQString(MainMenu::Name);
        QTest::newRow(qUtf8Printable(menu)) << menu;
        for (const QString &test : testsupport::testWindows())
            QTest::newRow(qUtf8Printable(test)) << test;
    }
    void framesAreWhatTheDesignAsks()
    {
        QFETCH(QString, window);
        Run run;
        const bool menu = window == QStringView(MainMenu::Name);
        tk::Form *form = menu ? run.visibleForm() : run.openTest(window);
        QVERIFY(form);
        QWidget *widget = form->widget();
        QVERIFY(QTest::qWaitForWindowActive(widget));
        const auto hwnd = reinterpret_cast<HWND>(widget->winId());
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);

        QCOMPARE(captionOf(hwnd), tk::toQString(form->design().caption));
        QCOMPARE(style & WS_CAPTION, WS_CAPTION); // a normal title bar...
        QVERIFY(style & WS_SYSMENU);              // ...with the close button and the icon
        QVERIFY(!(exStyle & WS_EX_TOOLWINDOW));   // not the small caption of a tool window
        QVERIFY(
            SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) || GetClassLongPtrW(hwnd, GCLP_HICONSM));
        // The menu is resizable with every button; a test window is fixed.
        QCOMPARE(bool(style & WS_MINIMIZEBOX), menu);
        QCOMPARE(bool(style & WS_MAXIMIZEBOX), menu);
        QCOMPARE(bool(style & WS_THICKFRAME), menu);
        QVERIFY(!(exStyle & WS_EX_APPWINDOW));

        // An unowned window has a taskbar entry; an owned one has none, and
        // Alt+Tab reaches it through its owner's last active popup.
        const HWND owner = GetWindow(hwnd, GW_OWNER);
        QCOMPARE(owner == nullptr, menu);
        if (owner) {
            QVERIFY(!IsWindowVisible(owner));
            QCOMPARE(GetLastActivePopup(owner), hwnd);
        }

        RECT frame {};
        QVERIFY(GetWindowRect(hwnd, &frame));
        const QPixmap shot = widget->screen()->grabWindow(
            0, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(u"screenshots/windows/"_s + window + u".png"_s));
    }
};

QTEST_MAIN(TestNativeFrame)
#include "tst_nativeframe.moc"
