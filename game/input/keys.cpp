// Key bindings, key capture for the menus and key dispatch.
#include "game/input/keys.h"

#include <cstdio>
#include <cstring>

#include "common/text_utils.h"
#include "console/preflist.h"
#include "engine/mox23.h"
#include "game/console/console_run.h"
#include "game/input/console_input.h"
#include "game/input/key_chars.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"

namespace {

// A key that already has a job keeps it; the player is told which.
void refuse_key(int key) {
  const char* line = key_line(key);
  const int job = action_index(line);
  if (job >= 0)
    snprintf(input.refusal, sizeof input.refusal, "^1%s is not taken:\xA4^7it is already %s.",
             input.names.names[key], action_title(job));
  else
    snprintf(input.refusal, sizeof input.refusal, "^1%s is not taken:\xA4^7it already runs %s",
             input.names.names[key], line);
}

// A free key takes the action over: the line of the action's key moves to
// it; an action whose key runs no line gets its own name, so that the
// choice is written by /savecfg and survives a restart.
void take_for_action(int key, int action) {
  const int old_key = action_key(action);
  if (key_line(old_key)[0] != '\0') {
    key_line_set(key, key_line(old_key));
    key_line_set(old_key, "");
  } else {
    key_line_set(key, action_name(action));
  }
  action_key_set(action, key);
  input.key_input.action = 0;
}

// Capture of a key for the action the menus asked for: Esc keeps the old
// key, the action's own key stays, a key with another job is refused and
// the capture goes on, so that the next key pressed is taken or refused in
// its turn, as the box still on the page says.
void capture_key(int key) {
  const int action = input.key_input.action;
  if (action >= 0 && action < ACTION_COUNT && key != KEY_ESCAPE) {
    if (key_line(key)[0] == '\0') {
      take_for_action(key, action);
    } else if (key != action_key(action)) {
      refuse_key(key);
      return;
    }
  }
  input.key_input.active = 0;
}

void append_to_text_setting(char c) {
  const int i = input.text_input.strIndex;
  if (i < 0 || i >= strings_list.count) return;
  // The most a setting can hold, whatever the menu file asked for.
  int max_length = input.text_input.maxLength;
  if (max_length > 254 || max_length < 0) max_length = 254;
  if (static_cast<int>(strlen(preflist_string(strings_list, i))) < max_length)
    preflist_string_append(strings_list, i, c);
}

void edit_text_setting(int key) {
  const int i = input.text_input.strIndex;
  if (i < 0 || i >= strings_list.count) {
    input.text_input.active = 0;
    return;
  }
  if (key == KEY_ESCAPE) {
    input.text_input.active = 0;
    preflist_set_string(strings_list, i, input.text_input.text);
  } else if (key == 13) {
    input.text_input.active = 0;
  } else if (key == 8) {
    preflist_string_backspace(strings_list, i);
  } else if (key == 46) {
    preflist_set_string(strings_list, i, "");
  } else {
    append_to_text_setting(key_typed_char(key, input.shift_down, input.alt_down));
  }
}

}  // namespace

void key_bind(const char* key_name, const char* line) {
  const int key = keynames_index(key_name);
  if (key < 0) {
    con_printf("^3Warning! There is no key called %s", key_name ? key_name : "");
    return;
  }
  // A line that names an action puts the action on the key too.
  const int action = action_index(line);
  if (action >= 0) action_key_set(action, key);
  key_line_set(key, line);
}

void key_unbind(const char* key_name) {
  const int key = keynames_index(key_name);
  if (key < 0) {
    con_printf("^3Warning! There is no key called %s", key_name ? key_name : "");
    return;
  }
  key_line_set(key, "");  // the actions on it stay
}

void key_unbind_all() {
  for (int key = 0; key < KEY_COUNT; key++) key_line_set(key, "");
}

const char* key_refusal() { return input.refusal; }

void key_event(int key) {
  input.last_key_types = false;
  input.refusal[0] = '\0';
  if (!valid_key(key)) return;
  if (input.key_input.active) {
    capture_key(key);
  } else if (screen.console_open && key == KEY_ESCAPE) {
    toggle_console();  // as Tab does: Esc leaves the console as it leaves every page
  } else if (screen.console_open) {
    input.last_key_types = true;
    con_input_char(key, input.shift_down, input.alt_down);
  } else if (input.text_input.active) {
    input.last_key_types = true;
    edit_text_setting(key);
  } else {
    console_run(key_line(key));
    input.keydown[key] = 1;
    input.press_unread[key] = true;
    input.release_held_back[key] = false;
    input.press_points[key].known = false;
  }
}

namespace {
// Whether a point of the window lies on the menu page below the console.
bool below_console(int y) {
  const mox23_sprite* sprite = engine ? engine->sprite : nullptr;
  return sprite && sprite->scale_y > 0 && y / sprite->scale_y >= CONSOLE_HEIGHT;
}
}  // namespace

void mouse_press(int key, int x, int y) {
  // A click on the page below the console closes the console, and the page
  // takes the click as it would without it (Main menu among its buttons).
  if (screen.console_open && screen.menu_active && !input.key_input.active && below_console(y)) toggle_console();
  key_event(key);
  if (valid_key(key) && input.press_unread[key]) input.press_points[key] = {true, x, y};
}

bool mouse_press_point(int key, int32_t (&at)[2]) {
  if (!valid_key(key) || !input.press_unread[key] || !input.press_points[key].known) return false;
  at[0] = input.press_points[key].x;
  at[1] = input.press_points[key].y;
  return true;
}

void key_release(int key) {
  if (!valid_key(key)) return;
  if (input.press_unread[key]) input.release_held_back[key] = true;
  else input.keydown[key] = 0;
}

void keys_input_read() {
  for (int key = 0; key < KEY_COUNT; key++) {
    if (input.release_held_back[key]) input.keydown[key] = 0;
    input.release_held_back[key] = false;
    input.press_unread[key] = false;
    input.press_points[key].known = false;
  }
}

void char_event(unsigned char c) {
  if (!input.last_key_types || c < 0x20 || c == 0x7F) return;
  if (screen.console_open) con_input_text(static_cast<char>(c));
  else if (input.text_input.active) append_to_text_setting(static_cast<char>(c));
}
