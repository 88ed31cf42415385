#pragma once
// Message boxes and the quit request (game_window.cpp).

// A message box with the caption "Kordax", owned by the engine window once it
// exists; it returns when closed.
void game_msgbox(const char* text);

// Posts the quit message: the message loop ends after this pass.
void game_quit();
