#pragma once
// A message box on the X server a test runs under, met as a player meets it:
// found by its caption, read back pixel by pixel from the server, and
// answered with real key presses and clicks (XTest). Waits are bounded by a
// guard far above what they take; the verdicts are the pixels and answers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

class x_box_reader {
 public:
  // The picture of a window: 0xRRGGBB pixels, rows top down.
  struct picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const picture&) const = default;
  };

  x_box_reader() : display_(XOpenDisplay(nullptr)) {
    // A window that closes while it is read must not end the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~x_box_reader() {
    if (display_) XCloseDisplay(display_);
  }
  x_box_reader(const x_box_reader&) = delete;
  x_box_reader& operator=(const x_box_reader&) = delete;

  bool ready() const {
    int event, error, major, minor;
    return display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
  }

  // True when no shown window has this caption any more (within the guard).
  bool gone(const char* caption, double guard_seconds = 60) {
    return until([&] { return shown_window(caption) == 0; }, guard_seconds);
  }

  picture read(Window window) {
    picture p;
    XWindowAttributes a;
    if (!window || !XGetWindowAttributes(display_, window, &a)) return p;
    XImage* image = XGetImage(display_, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return p;
    p.width = a.width;
    p.height = a.height;
    for (int y = 0; y < a.height; y++)
      for (int x = 0; x < a.width; x++) p.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return p;
  }

  // Reads the shown window of that caption until it shows `expected`; the
  // last picture read. The window is looked up at each read: a box that
  // could not show (SDL's, say) may have had the caption for a moment.
  picture read_until(const char* caption, const picture& expected, double guard_seconds = 60) {
    picture last;
    until([&] { return (last = read(shown_window(caption))) == expected; }, guard_seconds);
    return last;
  }

  void key(KeySym sym, bool shift = false) {
    const KeyCode code = XKeysymToKeycode(display_, sym);
    const KeyCode shift_code = XKeysymToKeycode(display_, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(display_, shift_code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display_, shift_code, False, CurrentTime);
    XSync(display_, False);
  }

  // A left click at a point of the shown window of that caption.
  void click(const char* caption, int x, int y) {
    int root_x = 0, root_y = 0;
    Window child;
    XTranslateCoordinates(display_, shown_window(caption), DefaultRootWindow(display_), x, y, &root_x, &root_y, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
    XSync(display_, False);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }

 private:
  static bool until(const std::function<bool()>& done, double guard_seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(guard_seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  Window shown_window(const char* caption) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; i++) {
      XWindowAttributes a;
      char* name = nullptr;
      if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
          XFetchName(display_, children[i], &name) && name && std::strcmp(name, caption) == 0)
        found = children[i];
      if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
  }

  Display* display_;
};
