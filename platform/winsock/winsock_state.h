#pragma once
// The Winsock layer's own bookkeeping, shared by its source files: which
// descriptors are its sockets, and how each one is watched.
#include <winsock.h>

#include <map>

struct ws_watch {
  HWND hwnd = nullptr;
  UINT msg = 0;
  long events = 0;
  // Whether each event may be posted again (see winsock_pump.h).
  bool read_armed = true;
  bool accept_armed = true;
  bool write_armed = true;
  bool close_sent = false;
};

struct ws_socket {
  bool listening = false;
  bool connected = false;
  bool watched = false;  // by WSAAsyncSelect; such a socket never blocks
  ws_watch watch;
};

// Every open socket of the layer by descriptor. Handles that are not in it
// are refused with WSAENOTSOCK and never reach the system.
std::map<int, ws_socket>& ws_sockets();

// The socket behind a handle; null (and WSAENOTSOCK) for anything else.
ws_socket* ws_find(SOCKET s);
int ws_fd(SOCKET s);

// Sets the last error and gives SOCKET_ERROR.
int ws_fail(int error);
// The Winsock error for the errno of a failed system call.
int ws_error_from_errno(int e);
int ws_fail_errno();

// Whether WSAStartup has been called more often than WSACleanup.
bool ws_started();

// Starts watching (or, with no events, stops); installs the pump hook.
void ws_watch_socket(int fd, ws_socket& sock, HWND hwnd, UINT msg, long events);
