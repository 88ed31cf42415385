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
  bool recheck_due = false;  // on the list the next pump looks at
};

struct ws_socket {
  bool listening = false;
  bool connected = false;
  bool shut_sending = false;  // by our own shutdown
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

// A receive of `size` bytes into `buffer` as Winsock gives it: the count,
// 0 for a peer that closed, or -1 with the Winsock error in `error`. A
// connection that was reset keeps failing with WSAECONNRESET after the
// system has reported it once.
long ws_receive(int fd, const ws_socket& sock, void* buffer, size_t size, bool peek, int* error);

// Starts watching (or, with no events, stops); installs the pump hook.
void ws_watch_socket(int fd, ws_socket& sock, HWND hwnd, UINT msg, long events);
// A watched socket is closing: the pump forgets it (what it has already
// posted stays posted).
void ws_forget_watched(int fd);
// What a caller's call took from a watched socket before the pump saw it:
// a connection accepted (`took`), or a receive's result (count, or -1 and
// its error). The event it stands for is posted once, at the next pump, and
// the call re-enables it.
void ws_note_accept(int fd, ws_socket& listener, bool took);
void ws_note_receive(int fd, ws_socket& sock, long result, int error, size_t size);
// A send that would block re-enables FD_WRITE.
void ws_note_send_blocked(int fd, ws_socket& sock);
