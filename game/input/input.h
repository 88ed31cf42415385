#pragma once
// The game's input in one record: the key names, the one table of key
// bindings, which keys are down, the modifiers of text entry and the menu
// library's capture records. Both forms of the bindings, the line a key runs
// and the key an action is on, are read off the one table: each key's entry
// holds its line and the actions on it, and an action is on one key at most.
//
// Keys are Windows virtual-key codes 0 to 255; the mouse buttons and the wheel
// share that space (1 left, 2 right, 4 middle, 94 wheel up, 95 wheel down).
#include <cstdint>

#include "game/shared/actions.h"
#include "gui/gui_mox2.h"

constexpr int KEY_COUNT = 256;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_WHEEL_UP = 94;
constexpr int KEY_WHEEL_DOWN = 95;
constexpr int KEY_LINE_SIZE = 64;

// 256 key names of 32 bytes by key code, lent to the menu library.
struct keynames {
  char names[KEY_COUNT][32];
  int32_t count;
};

// A key's entry: the console line it runs when it goes down, and the actions
// on it, which the frame reads from its key-down flag. The two change apart:
// a key unbound keeps its actions, and one key may carry two of them.
struct key_binding {
  char line[KEY_LINE_SIZE] = "";  // "" for a key bound to nothing
  uint16_t actions = 0;           // bit a: action a is on this key
};

// Where a mouse button's press that no frame has read yet was made.
struct press_point {
  bool known = false;
  int32_t x = 0, y = 0;  // window pixels
};

struct input_state {
  keynames names = {};                // lent to the menu library
  key_binding bindings[KEY_COUNT];    // the one table of bindings
  int keydown[KEY_COUNT] = {};        // a key is down, or its press waits for a frame
  bool press_unread[KEY_COUNT] = {};  // a press no frame has read yet
  bool release_held_back[KEY_COUNT] = {};  // ... and its release, held back until one has
  press_point press_points[KEY_COUNT] = {};
  int shift_down = 0, alt_down = 0;   // for text entry, kept by the window procedure
  int char_message_follows = 0;       // the key being handed over has its character message right behind it
  bool last_key_types = false;        // the last key press went to the console line or a text field
  char refusal[255] = "";             // why the key last pressed for an action was not taken
  keyinput_state key_input = {};      // the menus' key capture, lent to the menu library
  textinput_state text_input = {};    // the menus' text entry, lent with it
};

extern input_state input;

// The line a key runs; "" for a key bound to nothing or no key.
const char* key_line(int key);

// The key an action is on; 0 (no key) when it is on none.
int action_key(int action);

// Sets the line a key runs ("" for none); the actions stay where they are.
void key_line_set(int key, const char* line);

// Puts an action on a key, off the key it was on.
void action_key_set(int action, int key);

// Codes that are a key: 0 to 255.
bool valid_key(int key);

void keynames_fill();
void keynames_set(int i, const char* name);
void keynames_get(int i, char* out);  // out holds 255 bytes

// Code of the key with that name (any case) or given as a number 0 to 255;
// -1 for anything else.
int keynames_index(const char* name);
