// Any text as a race file: each line through the race-file filter, the
// console and the commands a race may run, with the spawner making stand-in
// objects through the factory slots. Nothing may read or write outside its
// fields, and every object made ends in the world list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/commands/race_commands.h"
#include "game/console/console_run.h"
#include "game/fuzz/fuzz_support.h"
#include "game/tests/support/world_fakes.h"
#include "game/world/loaded_race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch_dir scratch("mox_race_fuzz");
  static const bool registered = (game_fuzz::register_commands({}), true);
  (void)registered;
  scratch.enter();
  game_fuzz::reset_settings();
  world_fakes::install();
  current_race.file_running = true;
  for (const std::string& line : game_fuzz::lines_of(data, size))
    if (race_line_allowed(line.c_str())) console_run(line.c_str());
  current_race.file_running = false;
  world_fakes::uninstall();
  scratch.leave();
  return 0;
}
