// The layer's socket table, and the receive that both recv and the pump of
// watched sockets make.
#include <cerrno>
#include <climits>

#include "platform/winsock/posix_net.h"
#include "platform/winsock/winsock_state.h"

std::map<int, ws_socket>& ws_sockets() {
  static std::map<int, ws_socket> sockets;
  return sockets;
}

int ws_fd(SOCKET s) { return s <= static_cast<SOCKET>(INT_MAX) ? static_cast<int>(s) : -1; }

ws_socket* ws_find(SOCKET s) {
  auto it = ws_sockets().find(ws_fd(s));
  if (it == ws_sockets().end()) {
    ws_fail(WSAENOTSOCK);
    return nullptr;
  }
  return &it->second;
}

long ws_receive(int fd, const ws_socket& sock, void* buffer, size_t size, bool peek, int* error) {
  const long got = px_recv(fd, buffer, size, peek);
  if (got < 0) {
    *error = ws_error_from_errno(errno);
    return -1;
  }
  // Linux reports a reset once and then reads it as a close; Winsock goes on
  // failing, and a server tells a peer that left from one that only stopped
  // sending by it.
  if (got == 0 && size > 0 && !sock.shut_sending && px_connection_aborted(fd)) {
    *error = WSAECONNRESET;
    return -1;
  }
  return got;
}
