// Pictures of the running game for the README: starts the game on the game
// tree in the working folder, shows the main menu, the race list, the
// settings, the controls and both demo races a few seconds after the start, and writes each frame as it was drawn
// (read back from the front buffer after present) into a PNG file.
// Usage, inside a game tree under X:  screenshot <renderer> <output folder>
#include <GL/gl.h>
#include <png.h>
#include <stdlib.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/mox23.h"
#include "game/shared/console_log.h"
#include "game/console/console_run.h"
#include "game/frame/frame.h"
#include "game/shared/game_state.h"
#include "game/shared/gui_bindings.h"
#include "game/startup/startup.h"
#include "game/tests/support/running_game.h"

namespace {

using steady = std::chrono::steady_clock;

void run_for(double seconds) {
  const auto end = steady::now() + std::chrono::duration<double>(seconds);
  running_game::pump_until([&] { return steady::now() >= end; }, seconds + 1);
}

// The mouse cursor at a point of the 1024 x 768 virtual screen.
void cursor_at(int x, int y) {
  engine->input->set_cursor(static_cast<int32_t>(x * engine->sprite->scale_x),
                            static_cast<int32_t>(y * engine->sprite->scale_y));
}

bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb_bottom_up) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = h - 1; y >= 0; y--)
    png_write_row(png, const_cast<png_bytep>(&rgb_bottom_up[static_cast<size_t>(y) * w * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) == 0;
}

// The last presented frame, as the window shows it.
bool save_frame(const std::string& path) {
  const int w = static_cast<int>(engine->window->width), h = static_cast<int>(engine->window->height);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  const bool ok = write_png(path, w, h, rgb);
  printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
  return ok;
}

// A menu page with the cursor at a point of it.
bool menu_page(int level, int x, int y, const std::string& path) {
  gui.setmenulevel(level, -1);
  cursor_at(x, y);
  run_for(0.5);
  return save_frame(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: screenshot <renderer> <output folder>\n");
    return 2;
  }
  setenv("MOX_NONINTERACTIVE", "1", 1);
  const std::string out = argv[2];
  const std::string command = std::string("/sets renderer ") + argv[1];
  if (!game_init(nullptr, command.c_str())) return 1;
  bool ok = true;

  // The main menu, with the cursor on the race button, and the race menu
  // with its list of races.
  ok = menu_page(1, 430, 252, out + "/main_menu.png") && ok;
  ok = menu_page(2, 330, 204, out + "/race_menu.png") && ok;

  // The settings and the controls.
  ok = menu_page(3, 200, 286, out + "/settings.png") && ok;
  ok = menu_page(4, 200, 190, out + "/controls.png") && ok;

  // Both races: the countdown, then full throttle for a few seconds.
  for (const char* race : {"demo", "hillclimb"}) {
    console_run((std::string("/loadrace ") + race).c_str());
    run_for(5.2);
    PostMessageA(engine->window->hwnd, WM_KEYDOWN, VK_UP, 0);
    run_for(3.0);
    ok = save_frame(out + "/" + (std::string(race) == "demo" ? "race" : race) + ".png") && ok;
    PostMessageA(engine->window->hwnd, WM_KEYUP, VK_UP, 0);
  }

  // An error or a warning on the way fails the run: the pictures should not
  // hide a fault.
  ok = running_game::log_clean() == 0 && ok;
  console_run("/quit");
  game_message_loop();
  game_shutdown();
  return ok ? 0 : 1;
}
