#pragma once
// Real key presses on the X server a test runs under, as a player's keyboard
// makes them, and the keyboard layout the server uses.
//
// The test keeps its own connection open for as long as it types: a virtual
// screen started without -noreset forgets the layout when its last client
// leaves, so the layout is set only once this connection exists.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

// X key codes by position on a 105-key board (evdev: the Linux key code + 8),
// named after the key's place: row E is the number row, B the bottom row.
namespace xkey {
constexpr int TLDE = 49, AE01 = 10, AE02 = 11, AE03 = 12, AE06 = 15, AE10 = 19, AE11 = 20, AE12 = 21;
constexpr int AD01 = 24, AD02 = 25, AD03 = 26, AD06 = 29, AD11 = 34, AD12 = 35;
constexpr int AC01 = 38, AC10 = 47, AC11 = 48, BKSL = 51;
constexpr int LSGT = 94, AB01 = 52, AB02 = 53, AB03 = 54, AB08 = 59, AB09 = 60, AB10 = 61;
constexpr int ESC = 9, TAB = 23, RTRN = 36, SPCE = 65, LFSH = 50, LCTL = 37, LALT = 64, RALT = 108;
constexpr int AD04 = 27, AD09 = 32, AC03 = 40, AB05 = 56;  // R O D B
constexpr int AD08 = 31, AD05 = 28, AC06 = 43;            // I T H
constexpr int AB06 = 57, AD10 = 33;                        // N P
}  // namespace xkey

class x_keyboard {
 public:
  x_keyboard() : display_(XOpenDisplay(nullptr)) {}
  ~x_keyboard() {
    if (display_) XCloseDisplay(display_);
  }
  x_keyboard(const x_keyboard&) = delete;
  x_keyboard& operator=(const x_keyboard&) = delete;

  // True when the server can take made-up key presses, and its key codes
  // are the evdev ones named above.
  bool ready() const {
    int event, error, major, minor;
    return display_ && XTestQueryExtension(display_, &event, &error, &major, &minor) &&
           XKeysymToKeycode(display_, XK_Escape) == xkey::ESC;
  }

  // Switches the server to a layout ("us", "hu") with setxkbmap.
  bool set_layout(const char* layout) {
    const std::string command = std::string("setxkbmap ") + layout + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    XSync(display_, False);
    return true;
  }

  void key(int code, bool down) {
    XTestFakeKeyEvent(display_, static_cast<unsigned>(code), down ? True : False, CurrentTime);
    XFlush(display_);
  }

  // Gives the SDL window the keyboard and waits, pumping with `pump`, until
  // SDL has seen it.
  bool focus(SDL_Window* window, const std::function<void()>& pump) {
    SDL_SetWindowInputFocus(window);
    return wait_for([&] { return SDL_GetKeyboardFocus() == window; }, pump);
  }

  // Runs `pump` until `done` holds or two seconds have passed.
  static bool wait_for(const std::function<bool()>& done, const std::function<void()>& pump) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  Display* display_;
};
