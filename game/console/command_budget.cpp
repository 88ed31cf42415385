#include "game/console/command_budget.h"

#include "common/text_utils.h"
#include "game/shared/console_log.h"

namespace {

int depth = 0;
int lines = 0;
int files = 0;
bool spent = false;
unsigned notes = 0;
char command[64] = "";

bool take(int& used, int most) {
  if (depth == 0) return true;
  if (spent) return false;
  if (++used <= most) return true;
  spent = true;
  con_printf("^3Warning! \"%s\" runs more than %i lines or opens more than %i scripts and races; the rest of it is "
             "not run.",
             command, COMMAND_LINES_MAX, COMMAND_FILES_MAX);
  return false;
}

}  // namespace

command_scope::command_scope(const char* what) {
  if (depth++ > 0) return;
  lines = files = 0;
  spent = false;
  notes = 0;
  str_copy_pad(what ? what : "", command, sizeof command);
}

command_scope::~command_scope() { depth--; }

bool command_budget_line() { return take(lines, COMMAND_LINES_MAX); }

bool command_budget_file() { return take(files, COMMAND_FILES_MAX); }

bool command_budget_spent() { return depth > 0 && spent; }

bool command_first(command_note note) {
  if (depth == 0) return true;
  const unsigned bit = 1u << static_cast<unsigned>(note);
  const bool first = (notes & bit) == 0;
  notes |= bit;
  return first;
}
