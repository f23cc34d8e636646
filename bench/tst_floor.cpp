// SPDX-License-Identifier: MIT
// The floor is only worth comparing with while it builds what the program
// builds: the same widgets with the same texts, fonts, colours and geometry.
// Each widget is described in one line, the two trees compared line by line.

#include "floor.h"

#include "shell/menu.h"
#include "shell/startup.h"
#include "testsupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <functional>

namespace {

// The nearest class of Qt's own: what the widget is to a bare Qt program.
QString qtKind(const QWidget *widget)
{
    const QMetaObject *meta = widget->metaObject();
    while (meta && !QByteArrayView(meta->className()).startsWith("Q"))
        meta = meta->superClass();
    return meta ? QString::fromLatin1(meta->className()) : QString();
}

QString textOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *frame = qobject_cast<const QGroupBox *>(widget))
        return frame->title();
    return widget->windowTitle();
}

QString fontOf(const QFont &font)
{
    return font.families().join(u',') + u' ' + QString::number(font.pixelSize())
        + (font.bold() ? u" bold" : u"") + (font.underline() ? u" underline" : u"") + u" hinting "
        + QString::number(font.hintingPreference()) + u" strategy "
        + QString::number(font.styleStrategy());
}

QString describe(const QWidget *widget)
{
    const QRect r = widget->geometry();
    QString line = qtKind(widget)
        + QStringLiteral(" %1,%2 %3x%4 \"").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
        + textOf(widget) + u"\" " + fontOf(widget->font()) + u' '
        + widget->palette().color(widget->foregroundRole()).name()
        + QStringLiteral(" focus %1").arg(int(widget->focusPolicy()));
    if (widget->testAttribute(Qt::WA_SetCursor))
        line += QStringLiteral(" cursor %1").arg(int(widget->cursor().shape()));
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        line += QStringLiteral(" wrap %1 align %2")
                    .arg(label->wordWrap())
                    .arg(int(label->alignment()));
    }
    if (widget->isWindow()) {
        line += QStringLiteral(" flags %1 fixed %2")
                    .arg(int(widget->windowFlags()))
                    .arg(widget->minimumSize() == widget->maximumSize());
    }
    return line;
}

// The widget and everything in it, children by position, one line each.
void flatten(const QWidget *widget, int depth, QStringList &lines)
{
    lines.append(QString(depth * 2, u' ') + describe(widget));
    QList<const QWidget *> children;
    for (const QObject *child : widget->children()) {
        if (child->isWidgetType())
            children.append(static_cast<const QWidget *>(child));
    }
    std::ranges::sort(children, [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (const QWidget *child : children)
        flatten(child, depth + 1, lines);
}

QStringList tree(const QWidget *window)
{
    QStringList lines;
    flatten(window, 0, lines);
    return lines;
}

} // namespace

class TestFloor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::quietOffscreenWarnings(); }

    void sameTree_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<std::function<QWidget *()>>("floor");
        QTest::newRow("menu") << tk::toQString(shell::MainMenu::Name)
                              << std::function([] { return bare::buildMenu().window; });
        QTest::newRow("test C") << QStringLiteral("Form4")
                                << std::function([] { return bare::buildChoiceTest().window; });
    }

    // The program's window as it stands after its Load, and the floor's.
    void sameTree()
    {
        QFETCH(QString, window);
        QFETCH(std::function<QWidget *()>, floor);
        testsupport::Run run;
        tk::Window *ours = run.program().window(window);
        ours->load();
        const std::unique_ptr<QWidget> bare(floor());
        QCOMPARE(tree(bare.get()), tree(ours->form()->widget()));
    }

    void sameLook()
    {
        const testsupport::Run run; // the program's look is in place
        QCOMPARE(fontOf(bare::defaultFont()), fontOf(QApplication::font()));
        const std::unique_ptr<QStyle> bare(bare::makeStyle());
        for (auto metric : {QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_ExclusiveIndicatorHeight,
                 QStyle::PM_RadioButtonLabelSpacing}) {
            QCOMPARE(bare->pixelMetric(metric), QApplication::style()->pixelMetric(metric));
        }
    }
};

QTEST_MAIN(TestFloor)
#include "tst_floor.moc"
