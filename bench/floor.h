// SPDX-License-Identifier: MIT
#pragma once

// The floor of the benchmarks: the program's menu and its test window C
// written as a bare Qt program would write them, straight Qt calls and no
// layer in between. Same widgets, texts, fonts, colours and geometry as the
// program's own windows, built from the same design tables; nothing else of
// the program's code.

#include <QFont>

#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QStyle;
class QWidget;

namespace bare {

// Style, palette, default font and icon of the application; once.
void setUpApplication();
// The application's style, a new one.
QStyle *makeStyle();
// The application's default font.
QFont defaultFont();

struct Menu
{
    QWidget *window;
    std::vector<QRadioButton *> options; // A to J
    QPushButton *close;
};

struct ChoiceTest
{
    QWidget *window;
    QPushButton *endTest;
};

// Both are built hidden; their own handlers are connected, the switching
// between them is the caller's.
Menu buildMenu();
ChoiceTest buildChoiceTest();

} // namespace bare
