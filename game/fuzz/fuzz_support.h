#pragma once
// What the game's fuzz targets share: the game's settings and keys started
// from their defaults, the console library wired to the game's commands, and
// the input split into lines.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/fuzz/scratch_dir.h"
#include "common/text_lines.h"
#include "console/console_exports.h"
#include "game/commands/commands.h"
#include "game/input/keys.h"
#include "game/settings/settings.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"
#include "game/tests/support/game_defaults.h"

namespace game_fuzz {

// Registers the commands of the game's table named in `names` (all of them
// when empty) with the console library.
inline void register_commands(const std::vector<std::string>& names) {
  _console_setOutput(con_printf);
  _console_init();
  for (int i = 0; i < game_command_count; i++) {
    bool wanted = names.empty();
    for (const std::string& n : names) wanted |= n == game_commands[i].entry.name;
    if (wanted) _console_addCmd(&game_commands[i].entry);
  }
  console_process = _console_process;
}

// Settings, key names, actions and bindings as at start-up, lent to the
// console library.
inline void reset_settings() {
  game_defaults_reset();
  _console_setlists(&numeric_list, &strings_list);
}

// The input's lines, split at CR, LF and CR LF as a script file's are; zero
// bytes are left out.
inline std::vector<std::string> lines_of(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  const auto* text = reinterpret_cast<const char*>(data);
  size_t at = 0;
  do {
    const text_line read = next_text_line(text, size, at);
    std::string line;
    for (size_t i = read.start; i < read.start + read.length; i++)
      if (text[i] != 0) line += text[i];
    lines.push_back(line);
    at = read.next();
  } while (at < size);
  return lines;
}

}  // namespace game_fuzz
