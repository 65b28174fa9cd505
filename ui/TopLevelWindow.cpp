#include "ui/TopLevelWindow.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "ui/Application.h"

#ifdef RUGO_X11
#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef RUGO_X11

Display* X11Display() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->display() : nullptr;
}

// The CARDINAL values of `property` on `window`; empty when it is not set.
std::vector<long> Cardinals(Display* display, ::Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, window, property, 0, 64, False, XA_CARDINAL, &type, &format,
                         &count, &remaining, &data) == Success &&
      type == XA_CARDINAL && format == 32) {
    const auto* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

bool WindowManagerSupports(Display* display, Atom feature) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  bool supported = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM,
                         &type, &format, &count, &remaining, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    supported = std::find(atoms, atoms + count, feature) != atoms + count;
  }
  if (data != nullptr) XFree(data);
  return supported;
}

// WM_ICON_NAME, the ICCCM's icon name, in the encoding Qt gives WM_NAME.
void SetIcccmIconName(QWidget& window, const QString& iconName) {
  Display* display = X11Display();
  if (display == nullptr) return;
  QByteArray utf8 = iconName.toUtf8();
  char* texts[] = {utf8.data()};
  XTextProperty property{};
  if (Xutf8TextListToTextProperty(display, texts, 1, XStdICCTextStyle, &property) == Success) {
    XSetWMIconName(display, static_cast<::Window>(window.winId()), &property);
    XFree(property.value);
    XFlush(display);
  }
}

// Closes a window of the program whose X window another client destroyed
// (xdotool windowclose, xkill -id): left open, it would be a window no one
// can see or close, the age question's modal loop waiting on it for ever.
// Closed, it ends as its close box ends it.
class DestroyedFromOutside : public QAbstractNativeEventFilter {
 public:
  static void Watch(QWidget& window) {
    static DestroyedFromOutside filter;
    filter.windows_.insert(static_cast<xcb_window_t>(window.winId()), &window);
  }

  DestroyedFromOutside() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~DestroyedFromOutside() override {
    if (QCoreApplication* application = QCoreApplication::instance()) {
      application->removeNativeEventFilter(this);
    }
  }
  DestroyedFromOutside(const DestroyedFromOutside&) = delete;
  DestroyedFromOutside& operator=(const DestroyedFromOutside&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    const QPointer<QWidget> window = windows_.take(destroyed->window);
    // The program's own windows go with their widgets, or are made anew
    // under another id.
    if (window.isNull() ||
        static_cast<xcb_window_t>(window->effectiveWinId()) != destroyed->window) {
      return false;
    }
    QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
    return false;
  }

 private:
  QHash<xcb_window_t, QPointer<QWidget>> windows_;
};

#else

void SetIcccmIconName(QWidget&, const QString&) {}

#endif

}  // namespace

QMargins ExpectedFrame(QWidget& window) {
#ifdef RUGO_X11
  Display* display = X11Display();
  if (display == nullptr) return {};
  const auto id = static_cast<::Window>(window.winId());
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  std::vector<long> frame = Cardinals(display, id, extents);
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  if (frame.size() != 4 && WindowManagerSupports(display, request)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    // The window manager answers by setting _NET_FRAME_EXTENTS, within a
    // few milliseconds; one that never answers costs a fifth of a second.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while ((frame = Cardinals(display, id, extents)).size() != 4 &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // _NET_FRAME_EXTENTS holds left, right, top, bottom, in the screen's
  // pixels; the window's geometry is in Qt's, a scale factor's fraction.
  if (frame.size() == 4) {
    const qreal scale = window.devicePixelRatioF();
    const auto logical = [scale](long pixels) {
      return qRound(static_cast<qreal>(pixels) / scale);
    };
    return {logical(frame[0]), logical(frame[2]), logical(frame[1]), logical(frame[3])};
  }
#else
  // Elsewhere (Windows) the platform knows the frame its styles give the
  // window once the window is made.
  window.winId();
  if (const QWindow* handle = window.windowHandle()) return handle->frameMargins();
#endif
  return {};
}

void PrepareTopLevelWindow(QWidget& window) {
  auto* application = qobject_cast<TApplication*>(QCoreApplication::instance());
  const QString iconName = application != nullptr ? application->Title() : QString();
  // _NET_WM_ICON_NAME through Qt, WM_ICON_NAME beside it.
  window.setWindowIconText(iconName);
  SetIcccmIconName(window, iconName);
#ifdef RUGO_X11
  if (QGuiApplication::platformName() == QLatin1String("xcb")) DestroyedFromOutside::Watch(window);
#endif
#ifdef _WIN32
  if (application != nullptr) application->OwnWindow(window);
#endif
  if (const QScreen* screen = window.screen()) {
    const QMargins frame = ExpectedFrame(window);
    QRect framed(QPoint(), window.size().grownBy(frame));
    framed.moveCenter(screen->geometry().center());
    window.setGeometry(QRect(framed.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
  }
}
