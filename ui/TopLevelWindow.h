// How the program's top-level windows meet the window system.
#pragma once

#include <QMargins>

class QWidget;

// For a top-level window about to be mapped (call it from its showEvent):
// gives it the application's title as its icon name, the name a taskbar
// shows for the application (on Windows: makes it one of the windows the
// application's own window owns, whose one taskbar button shows that
// title), and centres the window with its frame on the screen. On X11 the
// window is closed, as by its close box, when another client destroys it.
void PrepareTopLevelWindow(QWidget& window);

// The frame the window manager will draw around `window`, asked of it before
// the window is mapped, in the window's own (scaled) pixels; no margins
// without a window manager that says.
QMargins ExpectedFrame(QWidget& window);
