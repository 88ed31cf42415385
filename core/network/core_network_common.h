#pragma once
// Pieces the three network layers share.
#include <winsock2.h>

#include <vector>

// Winsock version every layer asks for at start-up.
constexpr WORD NET_WINSOCK_VERSION = 0x0202;

// Whether a handle holds a socket (0 is "none" to the layers).
inline bool net_is_socket(SOCKET s) { return s != 0 && s != INVALID_SOCKET; }
// Closes the socket a handle holds, if any, and clears the handle, so that
// no closed handle is kept (its number may come back for another socket).
inline void net_close(SOCKET& s) {
  if (s) closesocket(s);
  s = 0;
}

// NW3's sockets post every event Winsock reports to a window: port-1
// sockets as NET_PORT1_MESSAGE, port-2 sockets as NET_PORT2_MESSAGE.
constexpr UINT NET_PORT1_MESSAGE = WM_USER + 1;
constexpr UINT NET_PORT2_MESSAGE = WM_USER + 2;
// Registers a socket (if set) for every event, posted as `msg` to the window
// the pointer holds; net_unwatch cancels it.
void net_watch(SOCKET s, HWND* window, UINT msg);
void net_unwatch(SOCKET s);

// 1 when data, a close or a connection waits on the socket, after at most
// half a millisecond; 0 otherwise (also for no socket or a failed select).
int net_poll(SOCKET s);
// The same, waiting at most `usec` microseconds.
int net_wait(SOCKET s, long usec);

// The IPv4 address of a host name or dotted text, in network order. Every
// address found is printed and the last one is the result; a name that
// cannot be looked up prints "^1ERROR^4 <layer>: Bad host address: <host>"
// and sets found to false.
ULONG net_lookup(const char* layer, const char* host, bool* found);

// An IPv4 socket address.
sockaddr_in net_address(ULONG addr, int port);

// Servers never wait on a peer: their listeners and the connections they take
// in answer at once, with WSAEWOULDBLOCK when nothing is there.
void net_nonblocking(SOCKET s);

// The send buffer a server asks the system for on each connection it sends
// to: about eight seconds of a game's stream of 256 KiB a second, so that a
// client that stops reading for a few seconds loses nothing (a send takes
// what fits and then answers WSAEWOULDBLOCK).
constexpr int NET_SEND_BUFFER = 2 << 20;
void net_send_buffer(SOCKET s);

// True when the client at the far end of a server's connection is gone for
// what the server uses the connection for. One the server reads from
// (`server_reads`) is over once its client has stopped sending: closed,
// half-closed or reset. One the server only writes to is over only once its
// client can no longer read (a reset): a client may half-close the
// connection it never sends on and still be there.
bool net_client_gone(SOCKET s, bool server_reads);
// Which of `count` sockets have data, a connection or a close waiting, found
// with one readiness check over all of them (without waiting).
void net_readable(const SOCKET* sockets, bool* ready, size_t count);
// net_client_gone of each socket, found with one readiness check over all
// of them instead of one per socket.
std::vector<bool> net_clients_gone(const std::vector<SOCKET>& sockets, const std::vector<bool>& server_reads);

// True when a recv of `size` bytes that gave `result` means the connection
// is over (the peer closed it or it failed), not merely that nothing waits.
bool net_recv_ended(int result, int size);
// The same for a send.
bool net_send_ended(int result);
