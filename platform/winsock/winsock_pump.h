#pragma once
// How sockets watched with WSAAsyncSelect reach their window. The library
// hooks itself into the Win32 layer's PeekMessageA, which then posts what
// happened to watched sockets with PostMessageA; the pump is also callable
// on its own, with any poster.
#include <winsock.h>

typedef BOOL(WINAPI* mox_winsock_post_proc)(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Posts, without waiting, each new event of the watched sockets through
// `post` as (window, message, socket, WSAMAKESELECTREPLY(event, error)).
// Every event is posted once, also one a caller's call took before the pump
// saw it (a connection accepted, data or a close received), and again only
// after the call that re-enables it: recv for FD_READ, accept for FD_ACCEPT,
// a send that would block for FD_WRITE. FD_CLOSE is posted once, after the
// data still waiting has been read. Gives how many sockets it looked at:
// those something happened to or a call re-enabled an event of, never the
// idle ones.
MOX_WINAPI_EXTERN int mox_winsock_pump(mox_winsock_post_proc post);
