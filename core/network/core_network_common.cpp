// The core headers come before Winsock's, whose function names are macros.
#include "core/core_globals.h"
#include "core/network/core_network_common.h"

#include <algorithm>
#include <cstring>
#include <memory>

void net_watch(SOCKET s, HWND* window, UINT msg) {
  constexpr long every_event = 0x3FF;
  // A null pointer registers the socket with a null window handle; a socket handle of 0 is
  // skipped, as the layers use 0 for none.
  if (s) WSAAsyncSelect(s, window ? *window : nullptr, msg, every_event);
}

void net_unwatch(SOCKET s) {
  // An event mask of 0 cancels the socket's posted notifications.
  if (s) WSAAsyncSelect(s, nullptr, 0, 0);
}

int net_poll(SOCKET s) { return net_wait(s, 500); }

int net_wait(SOCKET s, long usec) {
  if (s == 0 || s == INVALID_SOCKET) return 0;
  fd_set readset;
  FD_ZERO(&readset);
  FD_SET(s, &readset);
  // The wait is split into whole seconds and the remaining microseconds: 1500000 becomes 1 s and
  // 500000 µs.
  timeval wait = {usec / 1000000, usec % 1000000};
  // A timeout and a failed select both give 0, so callers cannot tell them apart.
  if (select(0, &readset, nullptr, nullptr, &wait) <= 0) return 0;
  return FD_ISSET(s, &readset) ? 1 : 0;
}

void net_nonblocking(SOCKET s) {
  u_long on = 1;
  if (s && s != INVALID_SOCKET) ioctlsocket(s, FIONBIO, &on);
}

void net_send_buffer(SOCKET s) {
  const int bytes = NET_SEND_BUFFER;
  // The result is not checked: a refused size leaves the socket's buffer as it was.
  setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes);
}

namespace {

bool connection_failed();

// What a readable socket says of its client (see net_client_gone).
bool readable_and_gone(SOCKET s, bool server_reads) {
  if (server_reads) {
    u_long waiting = 0;  // nothing to read: closed or failed
    // Readable with nothing to read means end of stream or error; a failing FIONREAD also counts
    // as gone.
    return ioctlsocket(s, FIONREAD, &waiting) != 0 || waiting == 0;
  }
  char c;
  // A half-close peeks as 0 and a would-block as WSAEWOULDBLOCK, neither of which counts; only a
  // connection-ending error does.
  return recv(s, &c, 1, MSG_PEEK) == SOCKET_ERROR && connection_failed();
}

}  // namespace

// A zero wait keeps the check from blocking; unreadable sockets are never examined further.
bool net_client_gone(SOCKET s, bool server_reads) { return net_wait(s, 0) && readable_and_gone(s, server_reads); }

void net_readable(const SOCKET* sockets, bool* ready, size_t count) {
  // A descriptor set holds FD_SETSIZE sockets: one select per set's worth.
  for (size_t from = 0; from < count; from += FD_SETSIZE) {
    fd_set readset;
    FD_ZERO(&readset);
    // With a set size of 64, 130 sockets take three selects: 0–63, 64–127 and 128–129.
    const size_t to = std::min(count, from + FD_SETSIZE);
    for (size_t i = from; i < to; i++) FD_SET(sockets[i], &readset);
    timeval none = {0, 0};
    // A failed select marks its whole chunk not ready.
    const bool any = select(0, &readset, nullptr, nullptr, &none) > 0;
    for (size_t i = from; i < to; i++) ready[i] = any && FD_ISSET(sockets[i], &readset);
  }
}

std::vector<bool> net_clients_gone(const std::vector<SOCKET>& sockets, const std::vector<bool>& server_reads) {
  // A plain array, since std::vector<bool> offers no bool pointer for net_readable.
  std::unique_ptr<bool[]> ready(new bool[sockets.size()]);
  net_readable(sockets.data(), ready.get(), sockets.size());
  std::vector<bool> gone(sockets.size());
  for (size_t i = 0; i < sockets.size(); i++) gone[i] = ready[i] && readable_and_gone(sockets[i], server_reads[i]);
  return gone;
}

namespace {

// The errors that end a connection (rather than a bad call or a full buffer).
bool connection_failed() {
  switch (WSAGetLastError()) {
    case WSAENETRESET:
    case WSAECONNABORTED:
    case WSAECONNRESET:
    case WSAENOTCONN:
    case WSAESHUTDOWN:
    case WSAETIMEDOUT:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool net_recv_ended(int result, int size) {
  // A result of 0 is a close only when bytes were asked for; a zero-size recv also returns 0.
  if (result == 0) return size > 0;
  return result == SOCKET_ERROR && connection_failed();
}

bool net_send_ended(int result) { return result == SOCKET_ERROR && connection_failed(); }

ULONG net_lookup(const char* layer, const char* host, bool* found) {
  const char* name = host ? host : "";
  hostent* entry = gethostbyname(name);
  *found = entry && entry->h_length == 4 && entry->h_addr_list && entry->h_addr_list[0];
  if (!*found) {
    core_output("^1ERROR^4 %s: Bad host address: %s", layer, name);
    return 0;
  }
  ULONG addr = 0;
  for (int i = 0; entry->h_addr_list[i]; i++) {
    in_addr in;
    std::memcpy(&in.s_addr, entry->h_addr_list[i], 4);
    core_output("Found address #%i: %s", i, inet_ntoa(in));
    addr = in.s_addr;
  }
  return addr;
}

sockaddr_in net_address(ULONG addr, int port) {
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = addr;
  sa.sin_port = htons(static_cast<u_short>(port));
  return sa;
}
