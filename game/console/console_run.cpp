#include "game/console/console_run.h"

#include <string>

#include "common/text_utils.h"
#include "game/console/command_budget.h"
#include "game/console/script_file.h"
#include "game/shared/actions.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"

namespace {
int exec_depth = 0;
}  // namespace

void console_run(const char* line) {
  command_scope scope(line);
  if (!command_budget_line()) return;
  // A game action ("_forward", bound to a key) runs nothing: the frame reads
  // the key. Any other line goes to the console, which reports words that
  // name no command.
  if (console_process && !is_action_line(line)) console_process(line ? line : "");
}

bool con_exec_file(const char* file_name) {
  const char* name = file_name ? file_name : "";
  command_scope scope(name);
  if (exec_depth >= EXEC_MAX_DEPTH) {
    if (command_first(command_note::scripts_too_deep))
      con_printf("^3Warning! Scripts nested too deep, %s not run.", name);
    return false;
  }
  command_file counted(name);
  if (!counted.allowed()) return false;
  script_file file;
  if (!file.open(name)) {
    con_printf("^3Warning! Script %s not run: %s.", name, file.why());
    return false;
  }
  if (file.empty()) warn_empty(name);
  exec_depth++;
  while (file.has_more() && !command_budget_spent()) {
    // The whole line as read: its words may lie anywhere within the
    // reader's limit.
    const std::string line = file.read_line();
    console_run(line.c_str());
  }
  exec_depth--;
  // Read to its end unless the budget stopped it on the way.
  return file.at_end();
}
