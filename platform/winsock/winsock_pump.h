#pragma once
// How sockets watched with WSAAsyncSelect reach their window. The library
// hooks itself into the Win32 layer's PeekMessageA, which then polls the
// watched sockets each time it collects events and posts what happened with
// PostMessageA; the poll is also callable on its own, with any poster.
#include <winsock.h>

typedef BOOL(WINAPI* mox_winsock_post_proc)(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Polls every watched socket once, without waiting, and posts each new event
// through `post` as (window, message, socket, WSAMAKESELECTREPLY(event, error)).
// An event is posted once and again only after the call that re-enables it:
// recv for FD_READ, accept for FD_ACCEPT, a send that would block for FD_WRITE.
// FD_CLOSE is posted once, after the data still waiting has been read.
MOX_WINAPI_EXTERN void mox_winsock_pump(mox_winsock_post_proc post);
