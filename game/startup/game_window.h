#pragma once
// The game's window procedure, message boxes and the quit request.
#include <windows.h>

#include "game/shared/messages.h"

// Owner of every message box of the game: the engine window once it exists.
extern HWND* box_owner;


LRESULT CALLBACK game_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
