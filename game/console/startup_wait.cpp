#include "game/console/startup_wait.h"

#include <string>
#include <utility>
#include <vector>

#include "game/console/command_budget.h"
#include "game/console/console_run.h"
#include "game/shared/console_log.h"

namespace {

// Lines that wait, by the command they came from (the configuration, the
// command line), in order.
struct waiting_command {
  std::string name;
  std::vector<std::string> lines;
};

bool starting = false;
std::vector<waiting_command> waiting;
size_t waiting_bytes = 0;
bool overflowed = false;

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

void clear_waiting() {
  waiting.clear();
  waiting_bytes = 0;
  overflowed = false;
}

}  // namespace

void startup_wait_begin() {
  starting = true;
  clear_waiting();
}

void startup_wait_end() {
  starting = false;
  std::vector<waiting_command> commands;
  commands.swap(waiting);
  clear_waiting();
  for (const waiting_command& command : commands) {
    command_scope scope(command.name.c_str());
    for (const std::string& line : command.lines) console_run(line.c_str());
  }
}

void startup_wait_cancel() {
  starting = false;
  clear_waiting();
}

int startup_wait(const con_args& args, bool needs_the_game, bool sets_a_setting) {
  if (!starting) return 0;
  if (!needs_the_game && (waiting.empty() || sets_a_setting)) return 0;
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
  const char* command = command_budget_command();
  if (waiting.empty() || waiting.back().name != command) waiting.push_back({command, {}});
  waiting_bytes += line.size();
  waiting.back().lines.push_back(std::move(line));
  return 1;
}
