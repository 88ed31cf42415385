// The real game started in-process on a copy of the demo tree, one renderer
// per child process: start-up, the main menu, the console opened with its key
// and driven by typed keys, frames drawn, and /quit ending the loop.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/core_mox2.h"
#include "core/sound/core_sound.h"
#include "core/world/obj_sound.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "engine/tests/support/backend_params.h"
#include "game/console/console_run.h"
#include "game/frame/frame.h"
#include "game/menus/host_procs.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"
#include "game/shared/packfile.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"

namespace fs = std::filesystem;

namespace {


void post_key(HWND w, int key) {
  PostMessageA(w, WM_KEYDOWN, key, 0);
  PostMessageA(w, WM_KEYUP, key, 0);
}

// Types a console line on the Hungarian layout: "/" is Shift+6.
void post_line(HWND w, const std::string& line) {
  for (char c : line) {
    if (c == '/') {
      PostMessageA(w, WM_KEYDOWN, VK_SHIFT, 0);
      post_key(w, '6');
      PostMessageA(w, WM_KEYUP, VK_SHIFT, 0);
    } else {
      post_key(w, toupper(static_cast<unsigned char>(c)));
    }
  }
  post_key(w, VK_RETURN);
}

using running_game::fail;
using running_game::log_has;

// Runs in a child process: the game keeps its state in globals and starts
// once per process.
int run_game(const std::string& renderer) {
  const std::string tree = race_world::copy_game_tree("kordax_run");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  const std::string command = "/sets renderer " + renderer;
  if (!game_init(nullptr, command.c_str())) return fail("start-up");
  if (!engine || !engine->window || !engine->window->hwnd) return fail("no engine window");
  if (!screen.menu_active || gui.getmenulevel() != 1) return fail("main menu not shown");
  if (screen.console_open) return fail("console open at start");

  // A help file that only the password-protected demo pack holds.
  if (!log_has("^2Welcome: this text comes from the locked demo pack.")) return fail("locked pack not read");

  // Sound started on the window, its settings handed over, the game's sounds
  // in the sheet; a changed setting takes effect with the next menu click.
  if (!log_has("^8SND: done...") || !sound_settings) return fail("sound not started");
  if (sound_settings->volume != 1.0f || sound_settings->master != 1) return fail("sound settings not applied");
  auto sheet_exists = reinterpret_cast<int (*)(const char*)>(core->getProcAddress("snd_sheet_exists"));
  if (sheet_exists("gui\\assets\\click.wav") < 0 || sheet_exists("gui\\assets\\select.wav") < 0)
    return fail("game sounds not in the sheet");
  if (!game.click_sound || game.click_sound->getType() != OBJ_SND_NOLOOP || !game.click_sound->next ||
      game.click_sound->next->getType() != OBJ_SND_NOLOOP)
    return fail("menu sounds not made");
  // The menu's click plays only with snd_menu 1, at the effects volume.
  auto* click = dynamic_cast<obj_snd_base*>(game.click_sound);
  if (!click || !click->buffer) return fail("click sound has no buffer");
  auto click_state = [click](DWORD& status, LONG& volume) {
    click->buffer->GetStatus(&status);
    click->buffer->GetVolume(&volume);
  };
  DWORD status = 0;
  LONG volume = 1;
  console_run("/seta snd_menu 0");
  gui_proc_sound();
  click_state(status, volume);
  if (status & DSBSTATUS_PLAYING) return fail("click played with snd_menu 0");
  console_run("/seta snd_menu 1");
  gui_proc_sound();
  click_state(status, volume);
  if (!(status & DSBSTATUS_PLAYING) || volume != 0) return fail("click not played at full volume");
  console_run("/seta snd_volume 50");
  game_apply_menu_settings();
  if (sound_settings->volume != 0.5f) return fail("sound volume not applied");
  gui_proc_sound();
  click_state(status, volume);
  if (!(status & DSBSTATUS_PLAYING) || volume != -5000) return fail("click not played at half volume");

  // The time scale takes only numbers it can run the game at.
  console_run("/setp devmode 1");
  for (const char* bad : {"nan", "-1", "1e40", "fast"}) {
    console_run((std::string("/timescale ") + bad).c_str());
    if (!log_has("^3Warning! timescale takes values from 0 to 10, not " + std::string(bad) + "."))
      return fail("bad time scale taken");
  }
  console_run("/timescale 1");
  console_run("/setp devmode 0");

  // The loop draws only when the queue is empty, so frames are drawn here
  // before the keys arrive; the loop then takes the keys one per pass.
  const uint64_t frames_before = engine->render->get_frame_count();
  for (int i = 0; i < 5; i++) game_frame();
  if (engine->render->get_frame_count() < frames_before + 5) return fail("frames not counted");

  const HWND w = engine->window->hwnd;
  post_key(w, VK_TAB);  // bound to /toggleconsole by game\default.cfg
  post_line(w, "/echo typed");
  post_line(w, "/quit");
  game_message_loop();

  if (!screen.console_open) return fail("the console key did not open the console");
  if (!log_has("/echo typed") || !log_has("typed")) return fail("typed command not run");
  for (int i = 0; i < 2; i++) game_frame();  // with the console drawn
  game_shutdown();
  fs::remove_all(tree);
  return 0;
}

// Handles every queued message, then draws one frame, as the loop does.
void pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  game_frame();
}

std::string read_text(const char* path) {
  std::string text;
  if (FILE* f = fopen(path, "rb")) {
    for (int c; (c = fgetc(f)) != EOF;) text += static_cast<char>(c);
    fclose(f);
  }
  return text;
}

void append_text(const char* path, const std::string& text) {
  if (FILE* f = fopen(path, "ab")) {
    fputs(text.c_str(), f);
    fclose(f);
  }
}

// An 800 x 600 window, a texture list of 70 images and a font list of 17
// fonts; the close box, and the menu closed and opened again with Esc while a
// race is loaded.
int run_close_box_and_cursor() {
  const std::string tree = race_world::copy_game_tree("kordax_run");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  std::string config = read_text("game/default.cfg");
  config += "\nseta wnd_width 800\nseta wnd_height 600\nsets renderer OpenGL\n";
  append_text("base/config.cfg", config);
  const std::string textures = read_text("gui/assets/texturelist");
  const int listed = static_cast<int>(std::count(textures.begin(), textures.end(), '\n'));
  for (int i = listed; i < 70; i++) append_text("gui/assets/texturelist", "gui\\assets\\popup.tga\n");
  for (int i = 0; i < 12; i++) append_text("fonts/fontlist", "console\n");
  if (!game_init(nullptr, "")) return fail("start-up");
  if (game.menu_texture_count != 64) return fail("texture list not capped at 64");
  if (!log_has("^3Warning! The texture list holds 70 images; only the first 64 are loaded."))
    return fail("no texture list warning");
  if (!log_has("^3Warning! The font list holds more than 16 fonts; the rest are not loaded."))
    return fail("no font list warning");
  const HWND w = engine->window->hwnd;

  // The close box empties the scratch file; the game goes on reading its
  // files.
  append_text("base/cache.tmp", "left over");
  PostMessageA(w, WM_CLOSE, 0, 0);
  pump();
  if (!read_text("base/cache.tmp").empty()) return fail("scratch file not emptied by the close box");
  game_packfile menu;
  if (!menu.open("gui\\main.gui")) return fail("files unreadable after the close box");
  menu.close();

  // Esc closes the menu and saves the cursor in virtual-screen units, and
  // opening the menu again puts the cursor back where it was, in pixels.
  current_race.race_loaded = 1;
  engine->input->set_cursor(400, 300);
  PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
  pump();
  PostMessageA(w, WM_KEYUP, VK_ESCAPE, 0);
  pump();
  if (screen.menu_active) return fail("Esc did not close the menu");
  int32_t pixels[2];
  engine->input->get_cursor(pixels, 0);
  int32_t virtual_units[2];
  engine->input->get_cursor(virtual_units, 1);
  if (screen.saved_cursor[0] != virtual_units[0] || screen.saved_cursor[1] != virtual_units[1])
    return fail("cursor not saved in virtual units");
  engine->input->set_cursor(10, 10);
  PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
  pump();
  if (!screen.menu_active) return fail("Esc did not open the menu");
  int32_t back[2];
  engine->input->get_cursor(back, 0);
  if (abs(back[0] - pixels[0]) > 1 || abs(back[1] - pixels[1]) > 1) {
    fprintf(stderr, "cursor at %d,%d, was at %d,%d\n", back[0], back[1], pixels[0], pixels[1]);
    return fail("cursor not restored in pixels");
  }
  PostQuitMessage(0);
  game_message_loop();
  game_shutdown();
  fs::remove_all(tree);
  return 0;
}

TEST(GameRunWindow, CloseBoxKeepsTheFilesAndEscRestoresTheCursor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_close_box_and_cursor()), ::testing::ExitedWithCode(0), "");
}

class GameRun : public ::testing::TestWithParam<backend> {};

TEST_P(GameRun, StartsShowsTheMenuTakesConsoleKeysAndQuits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_game(GetParam().name)), ::testing::ExitedWithCode(0), "");
}

MOX_ON_EVERY_BACKEND(GameRun);

}  // namespace
