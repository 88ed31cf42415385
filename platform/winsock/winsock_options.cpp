// Socket options: the buffer sizes and lingering on close, the ones the
// system's servers and tests set.
#include <cstring>

#include "platform/winsock/posix_net.h"
#include "platform/winsock/winsock_state.h"

namespace {

// Maps the two buffer options to the buffer the POSIX layer sets. Any other option gives false, so
// callers go on to try SO_LINGER.
bool buffer_of(int optname, px_buffer* which) {
  if (optname != SO_SNDBUF && optname != SO_RCVBUF) return false;
  *which = optname == SO_SNDBUF ? px_buffer::sending : px_buffer::receiving;
  return true;
}

}  // namespace

// Only SOL_SOCKET options reach the system. The handle is checked first, so an unknown handle
// fails with WSAENOTSOCK whatever the level.
int WINAPI mox_ws_setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  if (!ws_find(s)) return SOCKET_ERROR;
  if (level != SOL_SOCKET) return ws_fail(WSAEINVAL);
  px_buffer which;
  if (buffer_of(optname, &which)) {
    if (!optval || optlen < static_cast<int>(sizeof(int))) return ws_fail(WSAEFAULT);
    int bytes;
    // The value is copied out rather than read through a cast, since the caller's bytes need not
    // be aligned for an int.
    std::memcpy(&bytes, optval, sizeof bytes);
    if (bytes < 0) return ws_fail(WSAEINVAL);
    return px_set_buffer(ws_fd(s), which, bytes) == 0 ? 0 : ws_fail_errno();
  }
  if (optname == SO_LINGER) {
    if (!optval || optlen < static_cast<int>(sizeof(linger))) return ws_fail(WSAEFAULT);
    linger l;
    std::memcpy(&l, optval, sizeof l);
    // Any nonzero l_onoff turns lingering on, with l_linger as its time in seconds.
    return px_set_linger(ws_fd(s), l.l_onoff != 0, l.l_linger) == 0 ? 0 : ws_fail_errno();
  }
  return ws_fail(WSAENOPROTOOPT);
}

// Writes the value into the caller's buffer and sets *optlen to the bytes written. A buffer
// shorter than the value fails with WSAEFAULT before the system is asked.
int WINAPI mox_ws_getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  if (!ws_find(s)) return SOCKET_ERROR;
  if (level != SOL_SOCKET) return ws_fail(WSAEINVAL);
  if (!optval || !optlen) return ws_fail(WSAEFAULT);
  px_buffer which;
  if (buffer_of(optname, &which)) {
    if (*optlen < static_cast<int>(sizeof(int))) return ws_fail(WSAEFAULT);
    int bytes = 0;
    if (px_get_buffer(ws_fd(s), which, &bytes) != 0) return ws_fail_errno();
    std::memcpy(optval, &bytes, sizeof bytes);
    *optlen = sizeof bytes;
    return 0;
  }
  if (optname == SO_LINGER) {
    if (*optlen < static_cast<int>(sizeof(linger))) return ws_fail(WSAEFAULT);
    bool on = false;
    int seconds = 0;
    if (px_get_linger(ws_fd(s), &on, &seconds) != 0) return ws_fail_errno();
    linger l = {static_cast<u_short>(on ? 1 : 0), static_cast<u_short>(seconds)};
    std::memcpy(optval, &l, sizeof l);
    *optlen = sizeof l;
    return 0;
  }
  return ws_fail(WSAENOPROTOOPT);
}
