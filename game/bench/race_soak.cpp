// The demo race with eight cars driven by the computer driver, run in the
// real game for minutes of game time, as a player leaves it running: the
// game's own clock, so game time is the time the run takes. Prints
// the resident memory every minute; the sanitizer build reports its findings
// on standard error as they happen, and leaks at exit. Whenever every
// computer's car has finished, the race is reset and driven again.
//
//   xvfb-run -a -s "-screen 0 1024x768x24" race_soak [minutes] [renderer]
//
// Minutes default to 10, the renderer to "OpenGL". Not a test: a soak.
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "game/console/console_run.h"
#include "game/frame/frame.h"
#include "game/shared/game_state.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/world/world_list.h"

// The menus and their quads belong to the menu library's globals, made once
// at start-up; unloading the library at shut-down, as the game does, leaves
// them unreachable (the end-to-end check says the same to the leak checker).
// Anything else the leak checker finds is reported.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:load_menus\nleak:gui_proc_rect_create\nleak:gui_proc_rect_set\n";
}

namespace {

long resident_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// What a pass of the game's message loop does before its frame.
void pump_messages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const char* renderer = argc > 2 ? argv[2] : "OpenGL";
  const std::string tree = race_world::copy_game_tree("kordax_soak");
  if (tree.empty() || chdir(tree.c_str()) != 0) {
    fprintf(stderr, "soak: no game tree\n");
    return 1;
  }
  if (!race_world::start_game(renderer) || !race_world::write_common_files() ||
      !race_world::load_race("demo", 8)) {
    fprintf(stderr, "soak: the demo race did not start\n");
    return 1;
  }
  printf("soak: demo race, %d cars (8 driven by the computer), %s, %.1f minutes of game time\n",
         race_world::car_count(), renderer, minutes);
  fflush(stdout);

  const uint32_t start = engine->input->get_time();
  const uint32_t length = static_cast<uint32_t>(minutes * 60000.0);
  uint32_t next_report = 0;
  long frames = 0, frames_at_report = 0;
  int races = 1;
  auto report = [&](uint32_t at) {
    printf("soak: minute %2u  resident %7ld KiB  frames %7ld (%5.1f fps)  races %d  finished %d/%d\n",
           at / 60000, resident_kib(), frames, (frames - frames_at_report) / 60.0, races,
           race_world::finished_count(), race_world::car_count());
    fflush(stdout);
    frames_at_report = frames;
  };
  for (;;) {
    const uint32_t now = engine->input->get_time() - start;
    if (now >= next_report) {
      report(next_report);
      next_report += 60000;
    }
    if (now >= length) break;
    pump_messages();
    game_frame();
    frames++;
    // Eight computer cars and the player's standing one: once the eight are
    // in, the race starts over.
    if (race_world::finished_count() >= race_world::car_count() - 1) {
      console_run("/resetrace");
      races++;
    }
  }
  console_run("/logconsole");
  std::ifstream log("console.log");
  int warnings = 0;
  for (std::string line; std::getline(log, line);)
    if (line.find("^1") != std::string::npos || line.find("ERROR") != std::string::npos) {
      printf("soak: log: %s\n", line.c_str());
      warnings++;
    }
  printf("soak: done, %ld frames, %d races, %d error lines in the log\n", frames, races, warnings);
  game_shutdown();
  std::filesystem::remove_all(tree);
  return 0;
}
