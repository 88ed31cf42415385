// Sockets: creation, connections, data and closing, over POSIX descriptors.
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/winsock/posix_net.h"
#include "platform/winsock/winsock_state.h"

namespace {

// The IPv4 address and port of a caller's sockaddr, after the checks
// Winsock makes (length first, then family).
int read_address(const struct sockaddr* name, int namelen, uint32_t* addr, uint16_t* port) {
  // Length is checked before family, so a short struct fails with WSAEFAULT even when its family
  // is wrong. Address and port stay in network byte order, as sockaddr_in holds them.
  if (!name || namelen < static_cast<int>(sizeof(sockaddr_in))) return WSAEFAULT;
  sockaddr_in in;
  std::memcpy(&in, name, sizeof in);
  if (in.sin_family != AF_INET) return WSAEAFNOSUPPORT;
  *addr = in.sin_addr.s_addr;
  *port = in.sin_port;
  return 0;
}

// Fills a caller's optional sockaddr; false when its length cannot hold one.
bool write_address(struct sockaddr* name, int* namelen, uint32_t addr, uint16_t port) {
  // A null name means the caller does not want the address, which counts as success.
  if (!name) return true;
  if (!namelen || *namelen < static_cast<int>(sizeof(sockaddr_in))) return false;
  sockaddr_in in;
  std::memset(&in, 0, sizeof in);
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = addr;
  in.sin_port = port;
  std::memcpy(name, &in, sizeof in);
  *namelen = sizeof in;
  return true;
}

// A null buffer is allowed only with a zero length; a negative length never is.
bool fits_buffer(const char* buf, int len) { return len >= 0 && (buf || len == 0); }

}  // namespace

SOCKET WINAPI mox_ws_socket(int af, int type, int protocol) {
  // The comma sets the last error through ws_fail, then returns INVALID_SOCKET, the failure value
  // for a SOCKET.
  if (!ws_started()) return ws_fail(WSANOTINITIALISED), INVALID_SOCKET;
  if (af != AF_INET) return ws_fail(WSAEAFNOSUPPORT), INVALID_SOCKET;
  if (type != SOCK_STREAM) return ws_fail(WSAESOCKTNOSUPPORT), INVALID_SOCKET;
  if (protocol != 0 && protocol != IPPROTO_TCP) return ws_fail(WSAEPROTONOSUPPORT), INVALID_SOCKET;
  int fd = px_socket_tcp();
  if (fd < 0) return ws_fail_errno(), INVALID_SOCKET;
  // The handle given out is the descriptor itself. Its table entry starts fresh even if an old one
  // was left under the same number.
  ws_sockets()[fd] = ws_socket{};
  return static_cast<SOCKET>(fd);
}

int WINAPI closesocket(SOCKET s) {
  ws_socket* sock = ws_find(s);
  if (!sock) return SOCKET_ERROR;
  int fd = ws_fd(s);
  // The watch goes before the entry, and the entry goes before px_close, so a failed close still
  // leaves the handle unknown to the layer.
  if (sock->watched) ws_forget_watched(fd);
  ws_sockets().erase(fd);
  return px_close(fd) == 0 ? 0 : ws_fail_errno();
}

int WINAPI mox_ws_bind(SOCKET s, const struct sockaddr* name, int namelen) {
  if (!ws_find(s)) return SOCKET_ERROR;
  uint32_t addr;
  uint16_t port;
  if (int error = read_address(name, namelen, &addr, &port)) return ws_fail(error);
  // Linux would let a stream socket take the broadcast address (what
  // inet_addr gives for bad text); Winsock refuses it.
  if (addr == INADDR_NONE) return ws_fail(WSAEADDRNOTAVAIL);
  return px_bind(ws_fd(s), addr, port) == 0 ? 0 : ws_fail_errno();
}

int WINAPI mox_ws_listen(SOCKET s, int backlog) {
  ws_socket* sock = ws_find(s);
  if (!sock) return SOCKET_ERROR;
  // A negative backlog is passed as 0.
  if (px_listen(ws_fd(s), backlog < 0 ? 0 : backlog) != 0) return ws_fail_errno();
  sock->listening = true;
  return 0;
}

SOCKET WINAPI mox_ws_accept(SOCKET s, struct sockaddr* addr, int* addrlen) {
  ws_socket* listener = ws_find(s);
  if (!listener) return INVALID_SOCKET;
  if (!listener->listening) return ws_fail(WSAEINVAL), INVALID_SOCKET;
  // Checked before accepting, so a bad address buffer leaves the pending connection queued rather
  // than taking it and losing it.
  if (addr && (!addrlen || *addrlen < static_cast<int>(sizeof(sockaddr_in))))
    return ws_fail(WSAEFAULT), INVALID_SOCKET;
  uint32_t peer_addr;
  uint16_t peer_port;
  int fd = px_accept(ws_fd(s), &peer_addr, &peer_port);
  // errno is saved because ws_note_accept runs between the failure and its mapping. ws_note_accept
  // hears of success and failure alike.
  const int saved = errno;
  ws_note_accept(ws_fd(s), *listener, fd >= 0);
  if (fd < 0) return ws_fail(ws_error_from_errno(saved)), INVALID_SOCKET;
  // The length was checked above whenever addr is given, so this write cannot fail.
  write_address(addr, addrlen, peer_addr, peer_port);
  ws_socket& conn = ws_sockets()[fd];
  conn = ws_socket{};
  conn.connected = true;
  // A connection takes the watch of the socket it was accepted on.
  if (listener->watched) ws_watch_socket(fd, conn, listener->watch.hwnd, listener->watch.msg, listener->watch.events);
  return static_cast<SOCKET>(fd);
}

int WINAPI mox_ws_connect(SOCKET s, const struct sockaddr* name, int namelen) {
  ws_socket* sock = ws_find(s);
  if (!sock) return SOCKET_ERROR;
  uint32_t addr;
  uint16_t port;
  if (int error = read_address(name, namelen, &addr, &port)) return ws_fail(error);
  if (px_connect(ws_fd(s), addr, port, MOX_WS_CONNECT_LIMIT_MS) != 0) return ws_fail_errno();
  // Set only after a successful connect; shutdown refuses sockets without it.
  sock->connected = true;
  return 0;
}

int WINAPI mox_ws_send(SOCKET s, const char* buf, int len, int flags) {
  ws_socket* sock = ws_find(s);
  if (!sock) return SOCKET_ERROR;
  if (!fits_buffer(buf, len)) return ws_fail(WSAEFAULT);
  if (flags != 0) return ws_fail(WSAEOPNOTSUPP);
  long sent = px_send(ws_fd(s), buf, static_cast<size_t>(len));
  if (sent < 0) {
    int error = ws_error_from_errno(errno);
    // A send that would block re-arms FD_WRITE. After our own shutdown of sending, a reset is
    // reported as WSAESHUTDOWN.
    if (error == WSAEWOULDBLOCK) ws_note_send_blocked(ws_fd(s), *sock);
    if (error == WSAECONNRESET && sock->shut_sending) error = WSAESHUTDOWN;
    return ws_fail(error);
  }
  return static_cast<int>(sent);
}

int WINAPI mox_ws_recv(SOCKET s, char* buf, int len, int flags) {
  ws_socket* sock = ws_find(s);
  if (!sock) return SOCKET_ERROR;
  if (!fits_buffer(buf, len)) return ws_fail(WSAEFAULT);
  // MSG_PEEK is the only flag accepted. A peek goes through ws_receive too, so a reset connection
  // fails the same way.
  if (flags != 0 && flags != MSG_PEEK) return ws_fail(WSAEOPNOTSUPP);
  int error = 0;
  const long got = ws_receive(ws_fd(s), *sock, buf, static_cast<size_t>(len), flags == MSG_PEEK, &error);
  // Told of every result, failures included, so the watch can re-enable FD_READ or note the close
  // for the next pump.
  ws_note_receive(ws_fd(s), *sock, got, error, static_cast<size_t>(len));
  return got < 0 ? ws_fail(error) : static_cast<int>(got);
}

int WINAPI mox_ws_shutdown(SOCKET s, int how) {
  ws_socket* sock = ws_find(s);
  if (!sock) return SOCKET_ERROR;
  if (how != SD_RECEIVE && how != SD_SEND && how != SD_BOTH) return ws_fail(WSAEINVAL);
  if (!sock->connected) return ws_fail(WSAENOTCONN);
  if (px_shutdown(ws_fd(s), how) != 0) return ws_fail_errno();
  // SD_SEND and SD_BOTH mark sending as shut. That turns later reset errors on send into
  // WSAESHUTDOWN and stops ws_receive reading an empty receive as a reset.
  if (how != SD_RECEIVE) sock->shut_sending = true;
  return 0;
}

int WINAPI mox_ws_getpeername(SOCKET s, struct sockaddr* name, int* namelen) {
  if (!ws_find(s)) return SOCKET_ERROR;
  // Unlike accept, a null name is an error here.
  if (!name) return ws_fail(WSAEFAULT);
  uint32_t addr;
  uint16_t port;
  if (px_peer(ws_fd(s), &addr, &port) != 0) return ws_fail_errno();
  return write_address(name, namelen, addr, port) ? 0 : ws_fail(WSAEFAULT);
}

int WINAPI mox_ws_ms_since_sent(SOCKET s) {
  if (!ws_find(s)) return -1;
  long ms = px_ms_since_sent(ws_fd(s));
  // Gives -1 for an unknown handle, a failure, or a time too large for an int.
  return ms < 0 || ms > INT_MAX ? -1 : static_cast<int>(ms);
}

int WINAPI ioctlsocket(SOCKET s, long cmd, u_long* arg) {
  ws_socket* sock = ws_find(s);
  if (!sock) return SOCKET_ERROR;
  if (!arg) return ws_fail(WSAEFAULT);
  if (cmd == FIONBIO) {
    // A watched socket must not block: Winsock refuses to switch it back.
    if (*arg == 0 && sock->watched) return ws_fail(WSAEINVAL);
    return px_set_nonblocking(ws_fd(s), *arg != 0) == 0 ? 0 : ws_fail_errno();
  }
  if (cmd == FIONREAD) {
    int count = 0;
    // A negative count from the system reads as 0 bytes waiting.
    if (px_bytes_waiting(ws_fd(s), &count) != 0) return ws_fail_errno();
    *arg = static_cast<u_long>(count < 0 ? 0 : count);
    return 0;
  }
  return ws_fail(WSAEINVAL);
}
