// SPDX-License-Identifier: MIT
#pragma once

// How the desktop treats a fixed dialog: what the window system is told of
// it, and what the window does when the window system goes against that;
// and the scales the windows can be drawn at.

class QWidget;

namespace tk {

// Brings a fixed window back to its normal state and its present geometry
// whenever the window system maximises, fullscreens or minimises it anyway,
// and asks for the keyboard back after a minimise. Works on every platform,
// through the window's own states; on Wayland a maximise that Qt's own
// title bar asks for is taken back before the compositor can answer it, and
// a minimised window maps itself anew.
void holdNormalState(QWidget &window);

// Tells the window manager (X11) that the window may be moved and closed,
// nothing else, keeps it off the taskbar where the window manager's
// switcher still lists windows that the taskbar leaves out, and asks it
// back unshaded whenever the window manager shades it. Elsewhere nothing.
void describeFixedDialog(QWidget &window);

// Under a tiling window manager (X11: i3, sway's XWayland), a window of one
// size that the user tiles is floated again, and its client area is put at
// its place when it is shown. Elsewhere nothing.
void keepFloating(QWidget &window);

// Whether the X11 window manager says on the root window that it tiles
// (i3, which names its control socket there). Elsewhere false.
bool windowManagerTiles();

// Before the application is made: Qt's painter never draws at fewer device
// pixels than logical ones, so a screen scaled below 1 shows each control
// at full size, cut to its smaller window, and most of a window stays blank.
// A factor below 1 asked through the environment (QT_SCALE_FACTOR, or one
// of QT_SCREEN_SCALE_FACTORS) is taken as 1, with a warning that says so.
void keepScaleWhole();

} // namespace tk
