#pragma once
// A short straight race in a copy of the game tree, played through the menus
// of the running game: the race list holds one race, from the start to the
// finish 40 units ahead, and the window is small so that frames stay quick.
// Every click's press and release reach the game within one frame.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/input/keys.h"
#include "game/menus/host_procs.h"
#include "game/race/race.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"

namespace straight_race {

constexpr uint32_t kFrameMs = 50;
constexpr int kMainRaceX = 500, kMainRaceY = 252, kMainSettingsX = 500, kMainSettingsY = 308;
constexpr int kMainQuitX = 500, kMainQuitY = 618;
constexpr int kFirstListedRaceX = 330, kFirstListedRaceY = 204;
constexpr int kResultsLeaveX = 512, kResultsLeaveY = 488;
constexpr int kRaceMenuResumeX = 500, kRaceMenuResumeY = 262;
constexpr int kSaveSettingsX = 850, kSaveSettingsY = 640;
constexpr int kMenuLevelResults = 31;

// Makes the tree and enters it: "" when it could not. `config_tail` ends the
// demo's default configuration, which the game reads at its start.
inline std::string make_tree(const char* prefix, const std::string& config_tail = "") {
  namespace fs = std::filesystem;
  const std::string tree = race_world::copy_game_tree(prefix);
  if (tree.empty() || chdir(tree.c_str()) != 0 || !race_world::write_terrain(33)) return "";
  for (const auto& e : fs::directory_iterator("races")) fs::remove(e.path());
  std::ofstream("races/straight.dat", std::ios::binary)
      << "/heightmap bench33\n/addobj kdx_raceorder 0 0 0 1 -30\n/addobj kdx_raceorder 1 1 0 1 10\n";
  std::ifstream defaults("game/default.cfg", std::ios::binary);
  std::string config((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
  std::ofstream("base/config.cfg", std::ios::binary)
      << config << "\nseta wnd_width 640\nseta wnd_height 480\n" << config_tail;
  return tree;
}

// The line the configuration file holds for a string setting, "" when none.
inline std::string saved_line(const char* name) {
  const std::string text = running_game::read_text("base/config.cfg"), head = std::string("sets ") + name + " ";
  std::string found;
  for (size_t at = 0; (at = text.find(head, at)) != std::string::npos; at += head.size())
    if (at == 0 || text[at - 1] == '\n') found = text.substr(at, text.find('\n', at) - at);
  return found;
}

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Picks the race from the main menu's race list and drives it to the finish,
// the forward key held from `wait_ms` after the start; a race that waits
// visits the race menu first. Returns the time on the results, "" when the
// race was not finished.
inline std::string race_to_the_finish(race_world::stepped_clock& clock, uint32_t wait_ms) {
  using namespace running_game;
  quick_click_at(kMainRaceX, kMainRaceY);
  quick_click_at(kFirstListedRaceX, kFirstListedRaceY);
  if (!current_race.race_loaded || !current_race.player_car || screen.menu_active) return "";
  auto frame = [&clock] {
    clock.advance(kFrameMs);
    pump();
  };
  for (int i = 0; i < 400 && !race.started; i++) frame();
  if (wait_ms > 0) {
    // Esc tapped within one frame opens the race menu; its Resume goes back.
    key_down(VK_ESCAPE);
    key_up(VK_ESCAPE);
    frame();
    if (!screen.menu_active || gui.getmenulevel() != MENU_LEVEL_RACE) return "";
    quick_click_at(kRaceMenuResumeX, kRaceMenuResumeY);
    if (screen.menu_active) return "";
  }
  for (uint32_t waited = 0; waited < wait_ms; waited += kFrameMs) frame();
  key_down(action_key(ACTION_FORWARD));
  for (int i = 0; i < 1200 && !race_has_finished(current_race.player_car); i++) frame();
  key_up(action_key(ACTION_FORWARD));
  frame();
  if (!race_has_finished(current_race.player_car)) return "";
  return race_time_to_text(current_race.finishers.front().time);
}

// Frames until the results page is up; false when it did not come.
inline bool wait_for_results(race_world::stepped_clock& clock) {
  for (int i = 0; i < 400 && gui.getmenulevel() != kMenuLevelResults; i++) {
    clock.advance(kFrameMs);
    running_game::pump();
  }
  running_game::pump();
  return screen.menu_active && gui.getmenulevel() == kMenuLevelResults;
}

}  // namespace straight_race
