#pragma once
// The Winsock subset this system uses, for the Linux build: IPv4 TCP sockets,
// select, host look-up and window notification. The functions live in the
// mox_winsock library (platform/winsock), over POSIX sockets.
//
// The C library declares select, fd_set and the FD_* macros with its own
// meaning, and a process has only one symbol of each name, so the functions
// here are exported with a mox_ws_ prefix and reached through macros of the
// Winsock names. The C headers that carry clashing names are included first,
// so that they cannot come later and be renamed by those macros.
#include <stdint.h>
#include <sys/select.h>
#include <sys/types.h>
#include <unistd.h>

#include <windows.h>

// Winsock's own integer names (the same types as the C library's).
typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
typedef unsigned long u_long;

// A socket handle holds a POSIX descriptor; it is never 0.
typedef UINT_PTR SOCKET;
#define INVALID_SOCKET ((SOCKET)(~0))
#define SOCKET_ERROR (-1)

#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define IPPROTO_TCP 6
#define INADDR_ANY ((ULONG)0x00000000)
#define INADDR_LOOPBACK ((ULONG)0x7f000001)
#define INADDR_NONE ((ULONG)0xffffffff)
#define SOMAXCONN 0x7fffffff

struct in_addr {
  ULONG s_addr;  // network byte order
};

struct sockaddr {
  u_short sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  short sin_family;
  u_short sin_port;  // network byte order
  struct in_addr sin_addr;
  char sin_zero[8];
};

typedef struct sockaddr SOCKADDR;
typedef struct sockaddr* LPSOCKADDR;
typedef struct sockaddr_in SOCKADDR_IN;

struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;  // ends with a null pointer
};
#define h_addr h_addr_list[0]
typedef struct hostent HOSTENT;
typedef struct hostent* LPHOSTENT;

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
typedef struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  // How many sockets the process may hold at once: this layer fills it as
  // Winsock 1.1 did, from the system's limit on open descriptors (at most
  // 65535); 0 means no limit is known.
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
} WSADATA, *LPWSADATA;

// Winsock's descriptor set: a counted array of sockets, not a bit map.
#undef FD_SETSIZE
#undef FD_SET
#undef FD_CLR
#undef FD_ZERO
#undef FD_ISSET
#define FD_SETSIZE 64
typedef struct mox_ws_fd_set {
  u_int fd_count;
  SOCKET fd_array[FD_SETSIZE];
} mox_ws_fd_set;
#define fd_set mox_ws_fd_set

// The timeout of select is the C library's struct timeval (seconds and
// microseconds, both long).
typedef struct timeval TIMEVAL;

static inline void mox_ws_fd_add(SOCKET s, fd_set* set) {
  for (u_int i = 0; i < set->fd_count; i++)
    if (set->fd_array[i] == s) return;
  if (set->fd_count < FD_SETSIZE) set->fd_array[set->fd_count++] = s;
}

static inline int mox_ws_fd_isset(SOCKET s, const fd_set* set) {
  for (u_int i = 0; i < set->fd_count; i++)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

static inline void mox_ws_fd_remove(SOCKET s, fd_set* set) {
  for (u_int i = 0; i < set->fd_count; i++) {
    if (set->fd_array[i] != s) continue;
    set->fd_array[i] = set->fd_array[--set->fd_count];
    return;
  }
}

#define FD_ZERO(set) (((fd_set*)(set))->fd_count = 0)
#define FD_SET(s, set) mox_ws_fd_add((SOCKET)(s), (fd_set*)(set))
#define FD_CLR(s, set) mox_ws_fd_remove((SOCKET)(s), (fd_set*)(set))
#define FD_ISSET(s, set) mox_ws_fd_isset((SOCKET)(s), (const fd_set*)(set))

// Socket options (level SOL_SOCKET). SO_LINGER takes a linger record; the
// buffer sizes take an int.
#define SOL_SOCKET 0xffff
#define SO_LINGER 0x0080
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
struct linger {
  u_short l_onoff;   // non-zero: closesocket waits (or, with l_linger 0, resets)
  u_short l_linger;  // seconds
};

// recv flags: MSG_PEEK reads what waits without taking it.
#define MSG_PEEK 0x2

// What shutdown ends: receiving, sending or both.
#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

// ioctlsocket commands.
#define FIONBIO ((long)0x8004667EL)
#define FIONREAD ((long)0x4004667FL)

// Events of WSAAsyncSelect; the message carries the socket in wParam and the
// event (low word) and error (high word) in lParam.
#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20
#define WSAMAKESELECTREPLY(event, error) ((LPARAM)MAKELONG(event, error))
#define WSAGETSELECTEVENT(lparam) LOWORD(lparam)
#define WSAGETSELECTERROR(lparam) HIWORD(lparam)

// Error codes given by WSAGetLastError.
#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENETRESET 10052
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_RECOVERY 11003
#define WSANO_DATA 11004

#define WINSOCK_API MOX_WINAPI_EXTERN

WINSOCK_API int WINAPI WSAStartup(WORD version, LPWSADATA data);
WINSOCK_API int WINAPI WSACleanup(void);
WINSOCK_API int WINAPI WSAGetLastError(void);
WINSOCK_API void WINAPI WSASetLastError(int error);
WINSOCK_API int WINAPI WSAAsyncSelect(SOCKET s, HWND hwnd, u_int msg, long events);
WINSOCK_API int WINAPI closesocket(SOCKET s);
WINSOCK_API int WINAPI ioctlsocket(SOCKET s, long cmd, u_long* arg);

WINSOCK_API SOCKET WINAPI mox_ws_socket(int af, int type, int protocol);
WINSOCK_API int WINAPI mox_ws_bind(SOCKET s, const struct sockaddr* name, int namelen);
WINSOCK_API int WINAPI mox_ws_listen(SOCKET s, int backlog);
WINSOCK_API SOCKET WINAPI mox_ws_accept(SOCKET s, struct sockaddr* addr, int* addrlen);
WINSOCK_API int WINAPI mox_ws_connect(SOCKET s, const struct sockaddr* name, int namelen);
WINSOCK_API int WINAPI mox_ws_send(SOCKET s, const char* buf, int len, int flags);
WINSOCK_API int WINAPI mox_ws_recv(SOCKET s, char* buf, int len, int flags);
WINSOCK_API int WINAPI mox_ws_shutdown(SOCKET s, int how);
WINSOCK_API int WINAPI mox_ws_select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds,
                                     const struct timeval* timeout);
WINSOCK_API int WINAPI mox_ws_getpeername(SOCKET s, struct sockaddr* name, int* namelen);
WINSOCK_API int WINAPI mox_ws_setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
WINSOCK_API int WINAPI mox_ws_getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
WINSOCK_API struct hostent* WINAPI mox_ws_gethostbyname(const char* name);
WINSOCK_API int WINAPI mox_ws_gethostname(char* name, int namelen);
WINSOCK_API ULONG WINAPI mox_ws_inet_addr(const char* text);
WINSOCK_API char* WINAPI mox_ws_inet_ntoa(struct in_addr in);
WINSOCK_API u_short WINAPI mox_ws_htons(u_short value);
WINSOCK_API u_short WINAPI mox_ws_ntohs(u_short value);
WINSOCK_API ULONG WINAPI mox_ws_htonl(ULONG value);
WINSOCK_API ULONG WINAPI mox_ws_ntohl(ULONG value);

// A connect on a blocking socket gives up with WSAETIMEDOUT after this long,
// as Windows does after its first try and two retries (3 + 6 + 12 s).
#define MOX_WS_CONNECT_LIMIT_MS 21000

// This layer's own addition, which Windows lacks: milliseconds since the
// socket last sent data, or since its connection was established when it has
// sent none yet (for a connection a server has taken in and not written to:
// how long ago it arrived); -1 when unknown.
WINSOCK_API int WINAPI mox_ws_ms_since_sent(SOCKET s);

#define socket mox_ws_socket
#define bind mox_ws_bind
#define listen mox_ws_listen
#define accept mox_ws_accept
#define connect mox_ws_connect
#define send mox_ws_send
#define recv mox_ws_recv
#define shutdown mox_ws_shutdown
#define select mox_ws_select
#define getpeername mox_ws_getpeername
#define setsockopt mox_ws_setsockopt
#define getsockopt mox_ws_getsockopt
#define gethostbyname mox_ws_gethostbyname
#define gethostname mox_ws_gethostname
#define inet_addr mox_ws_inet_addr
#define inet_ntoa mox_ws_inet_ntoa
#define htons mox_ws_htons
#define ntohs mox_ws_ntohs
#define htonl mox_ws_htonl
#define ntohl mox_ws_ntohl
