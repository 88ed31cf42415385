/*
 * Keeps the nine actions' console names, menu-library names and Controls-page titles in three
 * parallel arrays, and fills the two preflists from them at start-up. A name is looked up in any
 * case through action_index. is_action_line applies it to a line's first word.
 */
#include "game/shared/actions.h"

#include <cstddef>

#include "common/text_utils.h"
#include "console/preflist.h"

preflist action_list;
preflist gamekey_list;

namespace {

// Entry i of each array belongs to game_action i.
const char* const ACTION_NAMES[ACTION_COUNT] = {
    "_forward", "_backward", "_steerleft", "_steerright", "_shiftup",
    "_shiftdown", "_cameranext", "_cameraprev", "_return"};
const char* const ACTION_TITLES[ACTION_COUNT] = {
    "Forward", "Brake", "Steer left", "Steer right", "Gear up",
    "Gear down", "Next camera", "Previous camera", "Back on the road"};
const char* const GAMEKEY_NAMES[ACTION_COUNT] = {
    "GAMEKEY_FORWARD", "GAMEKEY_BACKWARD", "GAMEKEY_STEERLEFT", "GAMEKEY_STEERRIGHT",
    "GAMEKEY_SHIFTUP", "GAMEKEY_SHIFTDOWN", "GAMEKEY_CAMERANEXT", "GAMEKEY_CAMERAPREV",
    "GAMEKEY_RETURN"};

bool valid_action(int action) { return action >= 0 && action < ACTION_COUNT; }

}  // namespace

void game_actions_init() {
  // Both lists are created with ACTION_COUNT entries before any entry is set.
  preflist_create(action_list, ACTION_COUNT);
  preflist_create(gamekey_list, ACTION_COUNT);
  for (int i = 0; i < ACTION_COUNT; i++) {
    preflist_set(action_list, i, ACTION_NAMES[i], 0);
    preflist_set(gamekey_list, i, GAMEKEY_NAMES[i], 0);
  }
}

int action_index(const char* name) {
  for (int i = 0; i < ACTION_COUNT; i++)
    if (name && str_equal_nocase(ACTION_NAMES[i], name)) return i;
  return -1;
}

bool is_action_line(const char* line) {
  if (!line) return false;
  while (*line == ' ' || *line == '\t') line++;
  char word[32];
  size_t n = 0;
  // The word ends at a space, tab, CR, LF or the end. Leading spaces and tabs are skipped, so "
  // _forward 17" gives "_forward", index 0, and true. A word of 31 characters or more is refused
  // without a lookup.
  while (line[n] && line[n] != ' ' && line[n] != '\t' && line[n] != '\r' && line[n] != '\n') {
    if (n + 1 >= sizeof word) return false;  // longer than any action name
    word[n] = line[n];
    n++;
  }
  word[n] = '\0';
  return action_index(word) >= 0;
}

// Out of range gives "", never null.
const char* action_name(int action) { return valid_action(action) ? ACTION_NAMES[action] : ""; }

const char* action_title(int action) { return valid_action(action) ? ACTION_TITLES[action] : ""; }
