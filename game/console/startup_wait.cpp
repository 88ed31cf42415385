#include "game/console/console_run.h"
#include "game/console/startup_wait.h"

#include <string>
#include <utility>
#include <vector>

#include "common/text_utils.h"
#include "game/console/command_budget.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"

namespace {

bool starting = false;
std::vector<std::string> waiting;
size_t waiting_bytes = 0;
bool overflowed = false;

// Commands that need the engine or the world, or whose effect on the screen
// state start-up would undo.
bool needs_the_game(const char* name) {
  static const char* const names[] = {
      "/loadrace", "/unloadrace", "/resetrace", "/stoprace",    "/resumerace",     "/heightmap",
      "/skybox",   "/addobj",     "/music",     "/model_info",  "/showMenu",       "/toggleconsole",
      "/com_showfps", "/com_showstat", "/draw2d", "/togglewireframe", "/applyvis"};
  const char* bare = name[0] == '/' ? name + 1 : name;
  for (const char* n : names)
    if (str_equal_nocase(bare, n + 1)) return true;
  return false;
}

// The line again, every word quoted: a word holds no double quote (the
// console drops them), so the words come back as they were.
std::string line_of(const con_args& a) {
  std::string line = a.tokens[0];
  for (int i = 1; i <= a.argc && i < 17; i++) {
    line += " \"";
    line += a.tokens[i];
    line += '"';
  }
  return line;
}

}  // namespace

void clear_waiting() {
  waiting.clear();
  waiting_bytes = 0;
  overflowed = false;
}

void startup_wait_begin() {
  starting = true;
  clear_waiting();
}

void startup_wait_end() {
  starting = false;
  std::vector<std::string> lines;
  lines.swap(waiting);
  clear_waiting();
  // They came from the configuration and the command line: one budget for all.
  command_scope scope("the commands waiting for the start");
  for (const std::string& line : lines) console_run(line.c_str());
}

void startup_wait_cancel() {
  starting = false;
  clear_waiting();
}

int startup_wait(const con_args& args) {
  if (!starting) return 0;
  if (waiting.empty() && !needs_the_game(args.tokens[0])) return 0;
  std::string line = line_of(args);
  // Beyond the bound a command and all after it are dropped, so what runs
  // keeps its order.
  if (overflowed || waiting_bytes + line.size() > STARTUP_WAIT_BYTES_MAX) {
    if (!overflowed)
      con_printf("^3Warning! More than %i MiB of commands wait for the start; %s and the commands after it are "
                 "dropped.",
                 static_cast<int>(STARTUP_WAIT_BYTES_MAX >> 20), args.tokens[0]);
    overflowed = true;
    return 1;
  }
  waiting_bytes += line.size();
  waiting.push_back(std::move(line));
  return 1;
}
