/*
 * Implements the px_ socket helpers as thin wrappers over Linux calls, returning their results and
 * errno. Descriptors from socket and accept pass through above_std_streams, so none lands on 0, 1
 * or 2. px_connect switches a blocking socket to non-blocking for the attempt and waits in
 * finish_connect with poll, then restores the socket's flags. The TCP_INFO readers check how many
 * bytes the kernel filled before using a field. No state is kept between calls.
 */
#include "platform/winsock/posix_net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstring>

namespace {

sockaddr_in make_address(uint32_t addr, uint16_t port) {
  sockaddr_in sa;
  // Zeroed so the padding in sockaddr_in is 0. Address and port are stored as given, already in
  // network order.
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = addr;
  sa.sin_port = port;
  return sa;
}

// Moves a descriptor above the standard streams, keeping close-on-exec.
int above_std_streams(int fd) {
  // Only descriptors 0 to 2 are moved. F_DUPFD_CLOEXEC takes the lowest free number from 3 up. If
  // that fails, -1 comes back with the duplicate's errno, saved across the close.
  if (fd < 0 || fd > 2) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  int saved = errno;
  close(fd);
  errno = saved;
  return moved;
}

// Waits for a connect under way; gives up after limit_ms and abandons the
// attempt (the system would otherwise retry it for minutes).
int finish_connect(int fd, int limit_ms) {
  using clock = std::chrono::steady_clock;
  // The deadline is fixed once, so poll calls cut short by EINTR do not stretch the total wait.
  const auto deadline = clock::now() + std::chrono::milliseconds(limit_ms);
  pollfd p = {fd, POLLOUT, 0};
  for (;;) {
    // Rounding up keeps a remaining 0.4 ms from becoming a 0 ms poll that would return at once
    // while time is left.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0) {
      sockaddr unspec;
      std::memset(&unspec, 0, sizeof unspec);
      unspec.sa_family = AF_UNSPEC;
      // The result of this connect is ignored. errno is set afterwards, so the caller sees
      // ETIMEDOUT.
      connect(fd, &unspec, sizeof unspec);
      errno = ETIMEDOUT;
      return -1;
    }
    const int n = poll(&p, 1, static_cast<int>(left));
    // Writable means the attempt has ended either way, and SO_ERROR below tells whether it
    // succeeded.
    if (n > 0) break;
    if (n < 0 && errno != EINTR) return -1;
  }
  int error = 0;
  socklen_t len = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) < 0) return -1;
  if (error == 0) return 0;
  errno = error;
  return -1;
}

}  // namespace

int px_socket_tcp() { return above_std_streams(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)); }

int px_close(int fd) { return close(fd); }

int px_bind(int fd, uint32_t addr, uint16_t port) {
  // Windows lets a server bind its port again while old connections linger
  // in TIME_WAIT; on Linux that takes SO_REUSEADDR (it still refuses a second
  // listener on the same port).
  int on = 1;
  // Failure of setsockopt is ignored, and bind's result alone decides.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in sa = make_address(addr, port);
  return bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
}

int px_listen(int fd, int backlog) { return listen(fd, backlog); }

int px_accept(int fd, uint32_t* addr, uint16_t* port) {
  sockaddr_in sa;
  socklen_t len = sizeof sa;
  std::memset(&sa, 0, sizeof sa);
  // Close-on-exec is set as the descriptor is made. The peer is written only on success.
  int conn = accept4(fd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
  if (conn < 0) return -1;
  *addr = sa.sin_addr.s_addr;
  *port = sa.sin_port;
  return above_std_streams(conn);
}

int px_connect(int fd, uint32_t addr, uint16_t port, int limit_ms) {
  sockaddr_in sa = make_address(addr, port);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  // An already non-blocking socket gets a plain connect, so EINPROGRESS reaches the caller and
  // limit_ms is unused.
  if (flags & O_NONBLOCK) return connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return -1;
  int rc = connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  if (rc < 0 && errno == EINPROGRESS) rc = finish_connect(fd, limit_ms);
  // The flags are restored on success and failure alike, with errno saved across that so the
  // caller sees the connect's error.
  const int saved = errno;
  fcntl(fd, F_SETFL, flags);
  errno = saved;
  return rc;
}

int px_peer(int fd, uint32_t* addr, uint16_t* port) {
  sockaddr_in sa;
  socklen_t len = sizeof sa;
  std::memset(&sa, 0, sizeof sa);
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&sa), &len) < 0) return -1;
  *addr = sa.sin_addr.s_addr;
  *port = sa.sin_port;
  return 0;
}

int px_shutdown(int fd, int how) {
  // Any value other than 0 or 1 means both, so 5 gives SHUT_RDWR.
  const int mode = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
  return shutdown(fd, mode);
}

long px_send(int fd, const void* data, size_t length) { return send(fd, data, length, MSG_NOSIGNAL); }

long px_recv(int fd, void* buffer, size_t size, bool peek) {
  // A peek never blocks, even on a blocking socket: with nothing waiting it fails with EAGAIN. A
  // plain read follows the socket's own mode.
  return recv(fd, buffer, size, peek ? MSG_PEEK | MSG_DONTWAIT : 0);
}

int px_set_nonblocking(int fd, bool on) {
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  // Only O_NONBLOCK changes, and the other status flags are kept.
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(fd, F_SETFL, flags);
}

namespace {

int buffer_option(px_buffer which) { return which == px_buffer::sending ? SO_SNDBUF : SO_RCVBUF; }

}  // namespace

int px_set_buffer(int fd, px_buffer which, int bytes) {
  return setsockopt(fd, SOL_SOCKET, buffer_option(which), &bytes, sizeof bytes);
}

int px_get_buffer(int fd, px_buffer which, int* bytes) {
  socklen_t len = sizeof *bytes;
  return getsockopt(fd, SOL_SOCKET, buffer_option(which), bytes, &len);
}

int px_set_linger(int fd, bool on, int seconds) {
  ::linger l = {on ? 1 : 0, seconds};
  return setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

int px_get_linger(int fd, bool* on, int* seconds) {
  ::linger l = {};
  socklen_t len = sizeof l;
  if (getsockopt(fd, SOL_SOCKET, SO_LINGER, &l, &len) < 0) return -1;
  *on = l.l_onoff != 0;
  *seconds = l.l_linger;
  return 0;
}

int px_bytes_waiting(int fd, int* count) { return ioctl(fd, FIONREAD, count); }

bool px_is_listening(int fd) {
  int on = 0;
  socklen_t len = sizeof on;
  return getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &on, &len) == 0 && on != 0;
}

int px_pending_error(int fd) {
  int error = 0;
  socklen_t len = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) < 0) return errno;
  return error;
}

bool px_connection_aborted(int fd) {
  tcp_info info;
  socklen_t len = sizeof info;
  if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) < 0) return false;
  // The state is read only if the kernel filled it. TCP_CLOSE without a close of ours means a
  // reset or abort. If getsockopt fails, the answer is false.
  return len >= offsetof(tcp_info, tcpi_state) + sizeof info.tcpi_state && info.tcpi_state == TCP_CLOSE;
}

long px_descriptor_limit() {
  rlimit limit;
  // An unlimited count is reported as 0, the same as unknown.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<long>(limit.rlim_cur);
}

long px_ms_since_sent(int fd) {
  tcp_info info;
  socklen_t len = sizeof info;
  if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) < 0) return -1;
  // A tcp_info shorter than this field gives -1 rather than reading an unfilled value.
  if (len < offsetof(tcp_info, tcpi_last_data_sent) + sizeof info.tcpi_last_data_sent) return -1;
  return static_cast<long>(info.tcpi_last_data_sent);
}

bool px_lookup(const char* name, std::vector<uint32_t>& addresses) {
  addresses.clear();
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0) return false;
  for (addrinfo* a = found; a; a = a->ai_next) {
    if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in)) continue;
    uint32_t addr = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    // Linear search that keeps the resolver's first-seen order. Two records with the same address
    // give one entry.
    if (std::find(addresses.begin(), addresses.end(), addr) == addresses.end()) addresses.push_back(addr);
  }
  freeaddrinfo(found);
  return !addresses.empty();
}

int px_hostname(char* name, size_t size) { return gethostname(name, size); }

bool px_parse_dotted(const char* text, uint32_t* addr) {
  in_addr in;
  if (inet_aton(text, &in) == 0) return false;
  *addr = in.s_addr;
  return true;
}

std::string px_dotted(uint32_t addr) {
  in_addr in;
  in.s_addr = addr;
  char text[INET_ADDRSTRLEN] = {};
  // Any dotted IPv4 address fits in INET_ADDRSTRLEN. The buffer is zeroed, so a failed conversion
  // returns an empty string.
  inet_ntop(AF_INET, &in, text, sizeof text);
  return text;
}
