// map_timer TITLE COMMAND [ARGS...]: starts COMMAND and prints the
// milliseconds until it maps a top-level window titled TITLE on the X
// display, then ends it. With MAP_TIMER_HWM_AFTER_MS set, waits that long
// after the window maps and prints the process's peak resident memory in KiB
// too.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Monotonic time, so a change of the wall clock does not disturb a measurement; only differences
// between two calls mean anything. 5 s and 250,000,000 ns give 5250.0.
double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Empty when the window has no _NET_WM_NAME of type UTF8_STRING. The length 1024 counts 32-bit
// units, so at most 4,096 bytes of title are read.
std::string TitleOf(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

// Gives -1 when the status file cannot be opened or has no VmHWM line, so the process must still
// be running when this is called.
long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: map_timer TITLE COMMAND [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_timer: cannot open the display\n");
    return 2;
  }
  // Selected and synced before the fork, so that the server already reports maps of the root's
  // children when the command starts.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const double start = NowMs();
  const pid_t child = fork();
  // execvp returns only on failure; _exit then leaves the stdio buffers copied from the parent
  // unflushed.
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double mapped = -1;
  while (mapped < 0) {
    // Polls rather than blocking in XNextEvent, so that the child's early exit and the 30-second
    // limit are noticed while no event comes.
    while (XPending(display) == 0) {
      if (waitpid(child, nullptr, WNOHANG) == child) {
        std::fprintf(stderr, "map_timer: %s ended before mapping '%s'\n", argv[2], argv[1]);
        return 1;
      }
      if (NowMs() - start > 30000) {
        kill(child, SIGKILL);
        std::fprintf(stderr, "map_timer: no window '%s'\n", argv[1]);
        return 1;
      }
      usleep(200);
    }
    XEvent event;
    XNextEvent(display, &event);
    // The title is looked up once, at the map event, and must match byte for byte; the look-up's
    // round trips count in the time.
    if (event.type == MapNotify && TitleOf(display, event.xmap.window) == argv[1]) mapped = NowMs();
  }
  std::printf("%.2f", mapped - start);
  if (const char* wait = std::getenv("MAP_TIMER_HWM_AFTER_MS")) {
    usleep(static_cast<useconds_t>(std::atoi(wait)) * 1000);
    std::printf(" %ld", PeakResidentKiB(child));
  }
  std::printf("\n");
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return 0;
}
