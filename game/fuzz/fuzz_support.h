#pragma once
// What the game's fuzz targets share: a scratch folder of this process that
// the target enters around each run (libFuzzer keeps its corpus paths
// relative to where it started), the game's settings and keys started from
// their defaults, and the console library wired to the game's commands.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console_exports.h"
#include "game/commands.h"
#include "game/console_log.h"
#include "game/game_state.h"
#include "game/keys.h"
#include "game/settings.h"

namespace game_fuzz {

class scratch_dir {
 public:
  explicit scratch_dir(const char* name) {
    dir_ = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "base");
    home_ = ::open(".", O_RDONLY | O_DIRECTORY);
    if (home_ < 0) std::abort();
  }
  ~scratch_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  void enter() const {
    if (::chdir(dir_.c_str()) != 0) std::abort();
  }
  void leave() const {
    if (::fchdir(home_) != 0) std::abort();
  }

 private:
  std::filesystem::path dir_;
  int home_ = -1;
};

// Registers the commands of the game's table named in `names` (all of them
// when empty) with the console library.
inline void register_commands(const std::vector<std::string>& names) {
  _console_setOutput(con_printf);
  _console_init();
  for (int i = 0; i < game_command_count; i++) {
    bool wanted = names.empty();
    for (const std::string& n : names) wanted |= n == game_commands[i].name;
    if (wanted) _console_addCmd(&game_commands[i]);
  }
  console_process = _console_process;
}

// Settings, key names, actions and bindings as at start-up.
inline void reset_settings() {
  for (preflist* p : {&numeric_list, &strings_list, &action_list, &gamekey_list}) {
    std::free(p->names);
    std::free(p->values);
    *p = preflist{};
  }
  settings_define(numeric_list, strings_list);
  keynames_fill();
  game_actions_init();
  key_unbind_all();
  for (int& a : action_keys) a = 0;
  for (int& k : keydown) k = 0;
  key_input = {};
  text_input = {};
  console_open = 0;
  _console_setlists(&numeric_list, &strings_list);
}

// The input's lines, split at line feeds as a script file's are.
inline std::vector<std::string> lines_of(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; i++) {
    if (data[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (data[i] != 0) {
      line += static_cast<char>(data[i]);
    }
  }
  lines.push_back(line);
  return lines;
}

}  // namespace game_fuzz
