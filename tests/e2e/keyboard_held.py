#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Whether another X client holds the keyboard (a window manager cycling
# through windows while Alt is down, say): exits 0 if so, 1 if not.
import ctypes
import ctypes.util
import sys

GRAB_SUCCESS, ALREADY_GRABBED = 0, 1
GRAB_MODE_ASYNC = 1
CURRENT_TIME = 0

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_int, ctypes.c_ulong]
x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("keyboard_held: cannot open the display")
status = x11.XGrabKeyboard(display, x11.XDefaultRootWindow(display), False, GRAB_MODE_ASYNC,
                           GRAB_MODE_ASYNC, CURRENT_TIME)
if status == GRAB_SUCCESS:
    x11.XUngrabKeyboard(display, CURRENT_TIME)
x11.XCloseDisplay(display)
sys.exit(0 if status == ALREADY_GRABBED else 1)
