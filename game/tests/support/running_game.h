#pragma once
// Support for tests that start the real game in their own process on a copy
// of the built demo tree (race_world::copy_game_tree) and play it with window
// messages: the message pump, keys and mouse clicks as a player makes them,
// and the log.
#include <stdlib.h>
#include <windows.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/mox23.h"
#include "game/console/console_run.h"
#include "game/frame/frame.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/world/loaded_race.h"

namespace running_game {

inline int fail(const char* what) {
  fprintf(stderr, "FAILED: %s\n", what);
  return 1;
}

// Set when the pump has taken the quit message, which ends the game's loop.
inline bool quit_taken = false;

// Handles every queued message, drawing no frame.
inline void take_messages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit_taken = true;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Handles every queued message, then draws one frame, as the loop does.
inline void pump() {
  take_messages();
  game_frame();
}

// Pumps until `done` holds or `seconds` of real time have passed; true when
// it held.
inline bool pump_until(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pump();
  }
  return true;
}

inline HWND window() { return engine->window->hwnd; }

inline void key_down(int key) { PostMessageA(window(), WM_KEYDOWN, static_cast<WPARAM>(key), 0); }
inline void key_up(int key) { PostMessageA(window(), WM_KEYUP, static_cast<WPARAM>(key), 0); }

// A key pressed and let go, each taken by a frame of its own.
inline void press(int key) {
  key_down(key);
  pump();
  key_up(key);
  pump();
}

// The mouse moved to a point of the 1024 x 768 virtual screen, and one
// frame drawn; the window point's message parameter.
inline LPARAM move_mouse_to(int x, int y) {
  const int px = static_cast<int>(x * engine->sprite->scale_x), py = static_cast<int>(y * engine->sprite->scale_y);
  engine->input->set_cursor(px, py);
  PostMessageA(window(), WM_MOUSEMOVE, 0, MAKELPARAM(px, py));
  pump();
  return MAKELPARAM(px, py);
}

// The mouse moved to a point of the virtual screen and clicked with the left
// button, as the player's mouse does it: the press and the release each taken
// by a frame of its own.
inline void click_at(int x, int y) {
  const LPARAM at = move_mouse_to(x, y);
  PostMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  pump();
  PostMessageA(window(), WM_LBUTTONUP, 0, at);
  pump();
}

// A click whose press and release both arrive before the next frame, as a
// quick click does while frames are slow.
inline void quick_click_at(int x, int y) {
  const LPARAM at = move_mouse_to(x, y);
  PostMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(window(), WM_LBUTTONUP, 0, at);
  pump();
}

// Types a console line as a keyboard sends it: each key's press, the
// character it gives, its release; Enter at the end.
inline void type_line(const std::string& line) {
  for (char c : line) {
    int key = toupper(static_cast<unsigned char>(c));
    if (c == '/') key = 0xBF;  // the slash key of a US keyboard
    if (c == ' ') key = VK_SPACE;
    PostMessageA(window(), WM_KEYDOWN, key, 0);
    PostMessageA(window(), WM_CHAR, static_cast<unsigned char>(c), 0);
    PostMessageA(window(), WM_KEYUP, key, 0);
  }
  PostMessageA(window(), WM_KEYDOWN, VK_RETURN, 0);
  PostMessageA(window(), WM_KEYUP, VK_RETURN, 0);
}

inline bool log_has(const std::string& text) {
  for (int i = 0; i < LOG_LINES; i++)
    if (con_log_line(i) == text) return true;
  return false;
}

// True when some log line holds this text.
inline bool log_contains(const std::string& part) {
  for (int i = 0; i < LOG_LINES; i++)
    if (std::string(con_log_line(i)).find(part) != std::string::npos) return true;
  return false;
}

// The first log line that reports an error or a warning, "" when none.
inline std::string log_problem() {
  for (int i = 0; i < LOG_LINES; i++) {
    const std::string line = con_log_line(i);
    if (line.find("^1") != std::string::npos || line.find("Warning") != std::string::npos ||
        line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos)
      return line;
  }
  return "";
}

// 0 when the log holds no error and no warning; otherwise prints the first
// such line and fails.
inline int log_clean() {
  const std::string problem = log_problem();
  if (problem.empty()) return 0;
  fprintf(stderr, "log: %s\n", problem.c_str());
  return fail("an error or a warning in the log");
}

// Ends the game as /quit does.
inline void quit() {
  console_run("/quit");
  game_message_loop();
  game_shutdown();
}

// Ends the game as /quit does, once the log is found clean: 0 when it was.
inline int quit_clean() {
  if (log_clean() != 0) return 1;
  quit();
  return 0;
}

// Starts the game with OpenGL in a copy of the game tree, made the current
// folder, with the bench race's files and a terrain of `samples`: the
// tree's name, "" (and the reason printed) when it did not start.
inline std::string start_bench_game(const char* prefix, int samples) {
  const std::string tree = race_world::copy_game_tree(prefix);
  const char* problem = nullptr;
  std::error_code entered;
  if (!tree.empty()) std::filesystem::current_path(tree, entered);
  if (tree.empty() || entered) problem = "no game tree";
  else if (!race_world::start_game("OpenGL")) problem = "start-up";
  else if (!race_world::write_common_files() || !race_world::write_terrain(samples)) problem = "race files";
  if (!problem) return tree;
  fail(problem);
  return "";
}

inline std::string read_text(const char* path) {
  std::string text;
  if (FILE* f = fopen(path, "rb")) {
    for (int c; (c = fgetc(f)) != EOF;) text += static_cast<char>(c);
    fclose(f);
  }
  return text;
}

}  // namespace running_game
