#pragma once
// What the keys do: the binding commands, key dispatch from the window
// procedure (key capture for the menus, the console line, text entry into a
// string setting, or the key's binding) and the presses the frame reads. The
// state they work on is the input record (input.h).
#include <cstdint>

#include "game/input/input.h"

// Binding operations of /bind, /unbind and /unbindall. A name that is no key
// prints a warning and changes nothing.
void key_bind(const char* key_name, const char* line);
void key_unbind(const char* key_name);
void key_unbind_all();

// One key press from the window procedure.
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
