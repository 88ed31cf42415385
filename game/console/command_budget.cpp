#include "game/console/command_budget.h"

#include "common/text_utils.h"
#include "game/shared/console_log.h"

namespace {

int depth = 0;
long long used = 0;
size_t bytes_unbilled = 0;  // bytes read short of a unit
bool spent = false;
unsigned notes = 0;
char command[64] = "";

bool take(long long units) {
  if (depth == 0) return true;
  if (spent) return false;
  used += units;
  if (used <= COMMAND_WORK_MAX) return true;
  spent = true;
  con_printf("^3Warning! \"%s\" takes more work than one command may; the rest of it is not run.", command);
  return false;
}

}  // namespace

command_scope::command_scope(const char* what) {
  if (depth++ > 0) return;
  used = 0;
  bytes_unbilled = 0;
  spent = false;
  notes = 0;
  str_copy_pad(what ? what : "", command, sizeof command);
}

command_scope::~command_scope() { depth--; }

bool command_budget_take(command_work what) { return take(command_work_cost(what)); }

bool command_budget_bytes(size_t bytes) {
  if (depth == 0) return true;
  bytes_unbilled += bytes;
  const long long units = static_cast<long long>(bytes_unbilled / COMMAND_BYTES_PER_UNIT);
  bytes_unbilled %= COMMAND_BYTES_PER_UNIT;
  return take(units);
}

bool command_budget_spent() { return depth > 0 && spent; }

bool command_first(command_note note) {
  if (depth == 0) return true;
  const unsigned bit = 1u << static_cast<unsigned>(note);
  const bool first = (notes & bit) == 0;
  notes |= bit;
  return first;
}
