// The real game driven by real key presses on the virtual screen, under a US
// and a Hungarian layout: the console types what the keys are labelled, the
// bindings sit on the labelled keys, and Alt combinations leave no Alt state
// behind. Each layout runs in a process of its own, which sets the layout
// before the game starts.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/mox23.h"
#include "game/input/keys.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"
#include "platform/win32/tests/x_keyboard.h"
#include "platform/win32/win32_layer.h"

namespace fs = std::filesystem;

namespace {

struct press {
  int code;
  bool shift = false;
  bool altgr = false;
};

struct layout_case {
  const char* layout;
  std::vector<press> keys;  // a console line, Enter not included
  std::string line;         // what it types, code page 1250
  int z_key;                // the key labelled Z
};

using namespace xkey;

// "/echo " and sixteen keys whose codes differ between the layouts.
const layout_case kUs = {
    "us",
    {{AB10}, {AD03}, {AB03}, {AC06}, {AD09}, {SPCE}, {AD06, true}, {AD06}, {AB01}, {AE10}, {AE11}, {AE12},
     {AD11}, {AD12}, {AC10}, {AC11}, {AB08}, {AB09}, {AB10}, {TLDE}, {BKSL}, {AE02, true}},
    "/echo Yyz0-=[];',./`\\@",
    AB01};

// The same sixteen places on a Hungarian board, and AltGr+Q, then q.
const layout_case kHungarian = {
    "hu",
    {{AE06, true}, {AD03}, {AB03}, {AC06}, {AD09}, {SPCE}, {AD06, true}, {AD06}, {AB01}, {AE10}, {AE11},
     {AE12}, {AD11}, {AD12}, {AC10}, {AC11}, {AB08}, {AB09}, {AB10}, {TLDE}, {BKSL}, {LSGT}, {AD01, false, true},
     {AD01}},
    "/echo Zzy\xF6\xFC\xF3\xF5\xFA\xE9\xE1,.-0\xFB\xED\\q",
    AD06};

void pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

using running_game::fail;
using running_game::log_has;


int run(const layout_case& c) {
  x_keyboard kb;
  if (!kb.ready()) return fail("no XTest or no evdev key codes");
  if (!kb.set_layout(c.layout)) return fail("setxkbmap failed");
  const std::string tree = race_world::copy_game_tree("kordax_keys");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!game_init(nullptr, "/sets renderer OpenGL")) return fail("start-up");
  if (!kb.focus(mox_win32_sdl_window(engine->window->hwnd), pump)) return fail("no keyboard focus");
  auto tap = [&kb](const press& p) {
    if (p.shift) kb.key(LFSH, true);
    if (p.altgr) kb.key(RALT, true);
    kb.key(p.code, true);
    kb.key(p.code, false);
    if (p.altgr) kb.key(RALT, false);
    if (p.shift) kb.key(LFSH, false);
  };

  tap({TAB});  // bound to /toggleconsole by game\default.cfg
  if (!x_keyboard::wait_for([] { return screen.console_open == 1; }, pump)) return fail("Tab did not open the console");
  for (const press& p : c.keys) tap(p);
  tap({RTRN});
  if (!x_keyboard::wait_for([&] { return log_has(c.line); }, pump)) {
    fprintf(stderr, "typed \"%s\"\n", con_log_line(LOG_LINES - 2));
    return fail("the console did not type what the keys are labelled");
  }
  if (!log_has(c.line.substr(6))) return fail("the typed line did not run");
  if (input.alt_down) return fail("Alt still down after AltGr was let go");

  // The bindings of game\default.cfg sit on the labelled keys.
  tap({TAB});
  if (!x_keyboard::wait_for([] { return screen.console_open == 0; }, pump)) return fail("Tab did not close the console");
  kb.key(c.z_key, true);
  if (!x_keyboard::wait_for([] { return input.keydown['Z'] == 1; }, pump)) return fail("the key labelled Z is not Z");
  kb.key(c.z_key, false);
  // A release takes effect once a frame has read the press.
  if (!x_keyboard::wait_for([] { return input.keydown['Z'] == 0; }, running_game::pump)) return fail("Z was not let go");

  // Ctrl+Alt with a key, Ctrl let go first: the game's Alt state ends with Alt.
  for (int code : {LCTL, LALT, AD01}) kb.key(code, true);
  for (int code : {AD01, LCTL, LALT}) kb.key(code, false);
  kb.key(AD02, true);
  kb.key(AD02, false);
  if (!x_keyboard::wait_for([] { return input.keydown['W'] == 0 && !input.alt_down; }, running_game::pump))
    return fail("Alt stays down");

  PostQuitMessage(0);
  game_message_loop();
  game_shutdown();
  fs::remove_all(tree);
  return 0;
}

TEST(KeyboardInTheGame, UsLayout) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run(kUs)), ::testing::ExitedWithCode(0), "");
}

TEST(KeyboardInTheGame, HungarianLayout) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run(kHungarian)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
