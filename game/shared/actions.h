#pragma once
// The nine game actions: the console's names for them ("_forward" ...),
// which a key binding names; the menu library's names ("GAMEKEY_FORWARD"
// ...), which the Controls page names; and what that page calls them.
#include "gui/gui_mox2.h"

constexpr int ACTION_COUNT = 9;

enum game_action {
  ACTION_FORWARD,
  ACTION_BACKWARD,
  ACTION_STEERLEFT,
  ACTION_STEERRIGHT,
  ACTION_SHIFTUP,
  ACTION_SHIFTDOWN,
  ACTION_CAMERANEXT,
  ACTION_CAMERAPREV,
  ACTION_RETURN,
};

extern preflist action_list;   // "_forward" ...
extern preflist gamekey_list;  // "GAMEKEY_FORWARD" ...

// Makes the action and GAMEKEY lists.
void game_actions_init();

// Index of the action with that name (any case), -1 when there is none.
int action_index(const char* name);

// 1 when the line's first word names an action.
bool is_action_line(const char* line);

// The action's console name and its title on the Controls page; "" for no
// action.
const char* action_name(int action);
const char* action_title(int action);
