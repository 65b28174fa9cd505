// How the program's top-level windows meet the window system.
#pragma once

#include <QMargins>

class QWidget;

// For a top-level window about to be mapped (call it from its showEvent):
// gives it the application's title as its icon name, the name a taskbar
// shows for the application, and centres the window with its frame on the
// screen.
void PrepareTopLevelWindow(QWidget& window);

// The frame the window manager will draw around `window`, asked of it before
// the window is mapped; no margins without a window manager that says.
QMargins ExpectedFrame(QWidget& window);
