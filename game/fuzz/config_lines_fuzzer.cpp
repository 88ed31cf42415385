// Any text as configuration or script lines: the console library's parser and
// the game's settings and binding commands together. Whatever the lines did,
// the configuration /savecfg writes must read back into itself: saved, run
// and saved again, it comes out the same (the first save may still
// normalise, so the check starts from it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/path_map.h"
#include "game/console/console_run.h"
#include "game/fuzz/fuzz_support.h"

namespace {

std::string read_config() {
  std::string text;
  if (FILE* f = mox_fopen(CONFIG_FILE, "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
  }
  return text;
}

// Starts from the defaults, runs the text's lines and saves.
std::string run_and_save(const uint8_t* data, size_t size) {
  game_fuzz::reset_settings();
  for (const std::string& line : game_fuzz::lines_of(data, size)) console_run(line.c_str());
  if (!config_save(CONFIG_FILE)) std::abort();
  return read_config();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch_dir scratch("mox_config_fuzz");
  static const bool registered = (game_fuzz::register_commands(
                                      {"/seta", "/sets", "/bind", "/unbind", "/unbindall", "/toggle", "/echo"}),
                                  true);
  (void)registered;
  scratch.enter();
  static const bool made_base = std::filesystem::create_directories("base") || true;
  (void)made_base;
  const std::string first = run_and_save(data, size);
  const std::string second =
      run_and_save(reinterpret_cast<const uint8_t*>(first.data()), first.size());
  const std::string third =
      run_and_save(reinterpret_cast<const uint8_t*>(second.data()), second.size());
  if (second != third) {
    std::fprintf(stderr, "saved configuration does not read back:\n--- saved\n%s--- read back and saved\n%s",
                 second.c_str(), third.c_str());
    std::abort();
  }
  scratch.leave();
  return 0;
}
