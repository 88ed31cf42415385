// The pointer in the running game, moved and clicked on the virtual screen as
// a player's mouse does it: Leave race on the race menu, the hand already on
// its way to the main menu's Quit before the frame that takes the click; a
// second click where Leave race was (a double click) finds no button of the
// main menu there; then one quick click on Quit quits. The menus take a click
// where it was pressed, and coming back from the race menu they leave the
// pointer where the hand has it.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "game/input/keys.h"
#include "game/menus/host_procs.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"
#include "platform/win32/win32_layer.h"

// After every other header: Xlib's macros clash with their names.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace running_game;

struct point {
  int x, y;
};
constexpr point kMainRace{500, 252}, kFirstRace{330, 204}, kMainQuit{500, 618}, kLeaveRace{500, 486};
constexpr point kAside{150, 600};  // no item of the race menu or the main menu

// The X server's pointer, moved and pressed as a mouse does.
class x_pointer {
 public:
  x_pointer() : display_(XOpenDisplay(nullptr)) {}
  ~x_pointer() {
    if (display_) XCloseDisplay(display_);
  }
  x_pointer(const x_pointer&) = delete;
  x_pointer& operator=(const x_pointer&) = delete;

  bool ready() const {
    int event, error, major, minor;
    return display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
  }
  // To a point of the game's virtual screen.
  void move(point p) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(mox_win32_sdl_window(engine->window->hwnd), &left, &top);
    XTestFakeMotionEvent(display_, -1, left + static_cast<int>(p.x * engine->sprite->scale_x),
                         top + static_cast<int>(p.y * engine->sprite->scale_y), CurrentTime);
    XSync(display_, False);
  }
  // The left button pressed and let go where the pointer is.
  void click() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
};

bool pointer_at(point p) {
  int32_t at[2];
  engine->input->get_cursor(at, 1);
  return std::abs(at[0] - p.x) <= 1 && std::abs(at[1] - p.y) <= 1;
}

bool wait(const std::function<bool()>& done, const std::function<void()>& step) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    step();
  }
  return true;
}

void tap_escape() {
  key_down(VK_ESCAPE);
  key_up(VK_ESCAPE);
  pump();
}

int leave_then_quit() {
  x_pointer mouse;
  if (!mouse.ready()) return fail("no XTest");
  const std::string tree = race_world::copy_game_tree("kordax_pointer");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!race_world::start_game("OpenGL")) return fail("start-up");

  for (point p : {kMainRace, kFirstRace}) {
    mouse.move(p);
    if (!wait([&] { return pointer_at(p); }, pump)) return fail("the pointer did not move");
    mouse.click();
    const int level = gui.getmenulevel();
    if (!wait([&] { return gui.getmenulevel() != level || current_race.race_loaded; }, pump))
      return fail("a click on the menus did nothing");
  }
  if (!current_race.race_loaded) return fail("no race");

  // The race menu is closed with the pointer aside: opened again, it puts the
  // pointer back there.
  tap_escape();
  mouse.move(kAside);
  if (!wait([] { return pointer_at(kAside); }, pump)) return fail("the pointer did not move");
  tap_escape();
  tap_escape();
  if (!screen.menu_active || gui.getmenulevel() != MENU_LEVEL_RACE) return fail("no race menu");

  // Leave race, and the hand is on Quit before the frame that takes the click.
  mouse.move(kLeaveRace);
  mouse.click();
  mouse.move(kMainQuit);
  if (!wait([] { return pointer_at(kMainQuit) && input.keydown[1]; }, take_messages)) return fail("the click did not come");
  game_frame();
  if (current_race.race_loaded || gui.getmenulevel() != 1) return fail("Leave race did not act where it was clicked");

  // The second click of a double click on Leave race: the main menu has no
  // button where it was.
  mouse.move(kLeaveRace);
  if (!wait([] { return pointer_at(kLeaveRace); }, pump)) return fail("the pointer did not move");
  mouse.click();
  if (!wait([] { return input.keydown[1] != 0; }, take_messages)) return fail("the click did not come");
  pump();
  pump();
  if (quit_taken || gui.getmenulevel() != 1) return fail("a double click on Leave race went on to a main menu button");

  // One quick click on Quit quits.
  mouse.move(kMainQuit);
  if (!wait([] { return pointer_at(kMainQuit); }, pump)) return fail("the pointer did not move");
  mouse.click();
  if (!wait([] { return quit_taken; }, pump)) return fail("the first click on Quit after Leave race did not quit");
  game_shutdown();
  std::filesystem::remove_all(tree);
  return 0;
}

TEST(Pointer, LeaveRaceByADoubleClickThenOneClickOnQuitQuits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(leave_then_quit()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
