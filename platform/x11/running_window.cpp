/*
 * Finds a viewable window belonging to a given process on the display named by DISPLAY and brings
 * it to the front. RaiseWindowOfProcess opens its own connection and swaps in an error handler
 * that ignores errors. It then searches a few levels below the root, matching each window's
 * _NET_WM_PID, and hands any match to Activate. The old handler is restored and the connection
 * closed before it returns.
 */
#include "x11/running_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace platform {
namespace {

// Window managers put each window in a frame or two of their own.
constexpr int kSearchDepth = 4;

// Returns -1 unless the read succeeds and yields exactly one 32-bit CARDINAL. Xlib hands format-32
// data back as longs, hence the read through long*.
long ProcessOf(Display* display, Window window, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && type == XA_CARDINAL && format == 32 && count == 1) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return pid;
}

bool Shown(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Checks all children of parent before descending into any, so a match nearer the root wins. With
// kSearchDepth 4 the search reaches four levels below the root; the call with depth 1 recurses no
// further. A failed XQueryTree, as for a window that has just gone, gives 0.
Window FindWindow(Display* display, Window parent, long pid, Atom pidAtom, int depth) {
  Window root = 0, above = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &above, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (ProcessOf(display, children[i], pidAtom) == pid && Shown(display, children[i])) found = children[i];
  }
  for (unsigned int i = 0; i < count && !found && depth > 1; ++i) {
    found = FindWindow(display, children[i], pid, pidAtom, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

// Asks the window manager (as a pager would, which it honours), then raises
// and focuses directly for a display without one.
void Activate(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XRaiseWindow(display, window);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  // Waits for the server so errors from these requests arrive while IgnoreXErrors is still
  // installed.
  XSync(display, False);
}

// Xlib ignores the return value; replacing the default handler keeps a failed request from ending
// the process.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool RaiseWindowOfProcess(long pid) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return false;
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return false;
  // Windows may vanish while they are looked at; that is no reason to stop.
  XErrorHandler previous = XSetErrorHandler(&IgnoreXErrors);
  // With only_if_exists True this is None when no client ever interned the atom, so no window can
  // carry it and the search is skipped.
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  const Window window = pidAtom == None ? 0 : FindWindow(display, DefaultRootWindow(display), pid, pidAtom, kSearchDepth);
  if (window) Activate(display, window);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return window != 0;
}

}  // namespace platform
