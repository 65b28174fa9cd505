// How the program's top-level windows meet the window system.
#pragma once

#include <QtCore/qnamespace.h>

#include <QMargins>

class QWidget;

// A dialog frame: fixed, a caption with a close box only. On Windows a
// dialog without the system menu's flag gets the dialog frame, which shows
// no icon in its caption, and keeps its close box; elsewhere the flag keeps
// the window manager's menu.
inline constexpr Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
#ifdef _WIN32
                                                Qt::MSWindowsFixedSizeDialogHint;
#else
                                                Qt::WindowSystemMenuHint;
#endif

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
