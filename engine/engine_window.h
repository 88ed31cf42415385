#pragma once
// Window steps every back-end takes alike.
#include "engine/mox23.h"

// Registers the window class of that name, picks the window style (switching
// the display mode for full-screen use), and makes and shows a window whose
// client area is the configured width and height. The caller stores the
// handle.
HWND create_engine_window(mox23_window& window, const char* class_name);

// Width over height, with a side of 0 taken as 1 so that the projection
// stays finite whatever size the window was given.
float window_aspect(const mox23_window& window);

// The factors that map the 1024 x 768 virtual screen onto the window.
void update_sprite_scale(const mox23_window& window, mox23_sprite* sprite);
