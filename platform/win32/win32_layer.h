#pragma once
// What the other parts of the platform layer (Direct3D, sound, sockets) need
// from the Win32 part beyond the Windows API itself.
#include <windows.h>

struct SDL_Window;

// The SDL window behind a window handle (null for an unknown handle). It can
// change once, when SetPixelFormat recreates the window for its new format.
MOX_WINAPI_EXTERN SDL_Window* mox_win32_sdl_window(HWND hwnd);

// Procedures called each time PeekMessageA collects events, before it looks
// at the queue (sockets watched with WSAAsyncSelect post their events here).
typedef void (*mox_pump_hook)(void* user);
MOX_WINAPI_EXTERN void mox_win32_add_pump_hook(mox_pump_hook hook, void* user);
MOX_WINAPI_EXTERN void mox_win32_remove_pump_hook(mox_pump_hook hook, void* user);
