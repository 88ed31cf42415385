#pragma once
// Key names, key bindings, the nine game actions and key dispatch.
//
// Keys are Windows virtual-key codes 0 to 255; the mouse buttons and the wheel
// share that space (1 left, 2 right, 4 middle, 94 wheel up, 95 wheel down).
#include <cstdint>

#include "gui/gui_mox2.h"

constexpr int KEY_COUNT = 256;
constexpr int ACTION_COUNT = 9;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_WHEEL_UP = 94;
constexpr int KEY_WHEEL_DOWN = 95;

// 256 key names of 32 bytes by key code, lent to the menu library.
struct keynames {
  char names[KEY_COUNT][32];
  int32_t count;
};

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

extern keynames key_names;
extern char keybinds[KEY_COUNT][64];  // console line run when the key goes down
extern int keydown[KEY_COUNT];
extern int action_keys[ACTION_COUNT];
extern preflist action_list;   // "_forward" ...
extern preflist gamekey_list;  // "GAMEKEY_FORWARD" ...
extern keyinput_state key_input;
extern textinput_state text_input;

void keynames_fill();
void keynames_set(int i, const char* name);
void keynames_get(int i, char* out);  // out holds 255 bytes

// Code of the key with that name (any case) or given as a number 0 to 255;
// -1 for anything else.
int keynames_index(const char* name);

// Index of the action with that name (any case), -1 when there is none.
int action_index(const char* name);

// 1 when the line's first word names an action.
bool is_action_line(const char* line);

// Makes the action and GAMEKEY lists.
void game_actions_init();

// A character of the Hungarian layout in code page 1250, or 0 for none.
char key_to_char(int key, int shift, int alt);

// What a key types into the console or a text field: nothing when the
// layout's own character for it follows as a character message, otherwise
// key_to_char (keys that arrive without a character message).
char key_typed_char(int key, int shift, int alt);

// Set by the window procedure while it hands over a key whose character
// message waits right behind it.
extern int char_message_follows;

// Binding operations of /bind, /unbind and /unbindall. A name that is no key
// prints a warning and changes nothing.
void key_bind(const char* key_name, const char* line);
void key_unbind(const char* key_name);
void key_unbind_all();

// One key press from the window procedure: key capture for the menus, the
// console line, text entry into a string setting, or the key's binding.
void key_event(int key);

// Why the key last pressed for an action was not taken (a colour-coded text
// of two lines); "" when it was taken, and again from the next key press or
// click on.
const char* key_refusal();

// A mouse button's press at a point of the window (pixels): the button's
// key_event, and the point, where the menus take the click however far the
// pointer has moved before the next frame reads it.
void mouse_press(int key, int x, int y);

// Where the press of a mouse button that no frame has read yet was made, in
// pixels; false when there is none.
bool mouse_press_point(int key, int32_t (&at)[2]);

// A key's or a mouse button's release from the window procedure: its key-down
// flag is cleared. A press that no frame's input step has read yet keeps its
// flag until one has, so a press shorter than a frame is still seen once.
void key_release(int key);

// The input step has read the key-down flags: releases held back for it take
// effect now.
void keys_input_read();

// One character (code page 1250) from a character message: typed into the
// console line or the edited string setting when the key press it belongs
// to went there. Control characters are left to key_event.
void char_event(unsigned char c);

// Shift and Alt state for text entry, kept by the window procedure.
extern int shift_down;
extern int alt_down;
