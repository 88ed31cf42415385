// Start-up, clean-up and the last error.
#include <cerrno>
#include <cstring>

#include "platform/winsock/posix_net.h"
#include "platform/winsock/winsock_state.h"

namespace {

// Counts the WSAStartup calls not yet matched by WSACleanup. It is shared by all threads, unlike
// last_error, which each thread keeps its own.
int startup_count = 0;
thread_local int last_error = 0;

}  // namespace

bool ws_started() { return startup_count > 0; }

int ws_fail(int error) {
  last_error = error;
  return SOCKET_ERROR;
}

// Errors with no entry here come back as WSAEINVAL. EAGAIN and EINPROGRESS both read as
// WSAEWOULDBLOCK, so a non-blocking connect still under way looks like a call that would block.
// EPIPE reads as a reset.
int ws_error_from_errno(int e) {
  switch (e) {
    case EINTR: return WSAEINTR;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN:
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
  }
}

int ws_fail_errno() { return ws_fail(ws_error_from_errno(errno)); }

int WINAPI WSAGetLastError(void) { return last_error; }

void WINAPI WSASetLastError(int error) { last_error = error; }

int WINAPI WSAStartup(WORD version, LPWSADATA data) {
  // Returns the error itself, as Winsock's start-up does, rather than setting the last error.
  if (!data) return WSAEFAULT;
  // The low byte is the major version. MAKEWORD(1, 0) is refused, 1.1 and 2.0 are granted as
  // asked, and 3.0 gets 2.2, the highest this layer offers.
  int major = LOBYTE(version), minor = HIBYTE(version);
  if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
  std::memset(data, 0, sizeof *data);
  data->wVersion = major > 2 || (major == 2 && minor > 2) ? MAKEWORD(2, 2) : version;
  data->wHighVersion = MAKEWORD(2, 2);
  std::strcpy(data->szDescription, "WinSock 2.0");
  std::strcpy(data->szSystemStatus, "Running");
  const long descriptors = px_descriptor_limit();
  // A descriptor limit above 65535 is capped to fit the 16-bit field.
  data->iMaxSockets = static_cast<unsigned short>(descriptors > 0xFFFF ? 0xFFFF : descriptors);
  startup_count++;
  return 0;
}

int WINAPI WSACleanup(void) {
  if (startup_count == 0) return ws_fail(WSANOTINITIALISED);
  startup_count--;
  return 0;
}
