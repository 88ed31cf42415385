// The core headers come before Winsock's, whose function names are macros.
#include "core/core_globals.h"
#include "core/network/core_twin_client.h"

#include "common/text_utils.h"

namespace {

// Casts the IPv4 address to the generic sockaddr that connect takes, and returns connect's own
// result: 0, or SOCKET_ERROR.
int connect_to(SOCKET s, const sockaddr_in& server) {
  return connect(s, reinterpret_cast<const sockaddr*>(&server), sizeof server);
}

}  // namespace

// Returns 1 on success, or a negative code: -14 when already connected, -18 when WSAStartup fails,
// -13 when the lookup or a connect fails, and -12 when a socket can't be made.
int twin_link_client::client_connect(HWND* window, const char* host, int port1, int port2) {
  // The call is refused only when both sockets are set; after a failed connect both stay set until
  // client_disconnect.
  if (first_ && second_) {
    core_output("^1ERROR^4 %s: Already connected or network error.", name_);
    return -14;
  }
  if (WSAStartup(NET_WINSOCK_VERSION, &wsa_) != 0) {
    core_output("^1ERROR^4 %s: Error at WSAStartup()", name_);
    return -18;
  }
  const char* text = host ? host : "";
  core_output("Host address: %s", text);
  bool found;
  ULONG addr = net_lookup(name_, text, &found);
  if (!found) {
    // Connecting to address 0 would reach this machine instead.
    core_output("^1ERROR^4 %s: Failed to connect.", name_);
    return -13;
  }
  // host_ is kept only once the lookup has found the address.
  str_copy_pad(text, host_, sizeof host_);
  port1_ = port1;
  port2_ = port2;
  server_addr1_ = net_address(addr, port1);
  server_addr2_ = net_address(addr, port2);

  SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // When one socket fails, the other is closed too, so a return of -12 leaves no socket behind.
  if (!net_is_socket(first) || !net_is_socket(second)) {
    if (net_is_socket(first)) closesocket(first);
    if (net_is_socket(second)) closesocket(second);
    core_output("^1ERROR^4 %s: Failed socket()", name_);
    return -12;
  }
  first_ = first;
  second_ = second;
  // With ||, port 2's connect starts only after port 1's has succeeded, which is the order the
  // server pairs them by.
  if (connect_to(first_, server_addr1_) == SOCKET_ERROR || connect_to(second_, server_addr2_) == SOCKET_ERROR) {
    core_output("^1ERROR^4 %s: Failed to connect.", name_);
    return -13;  // the sockets stay until a disconnect
  }
  window_ = window;
  if (notifies_) {
    net_watch(first_, window, NET_PORT1_MESSAGE);
    net_watch(second_, window, NET_PORT2_MESSAGE);
  }
  core_output("^4%s: Connection establised...", name_);
  return 1;
}

int twin_link_client::client_disconnect() {
  if (notifies_) {
    net_unwatch(first_);
    net_unwatch(second_);
  }
  // Returns -15 only when neither socket was set.
  const bool closed = first_ || second_;
  net_close(first_);
  net_close(second_);
  if (!closed) {
    core_output("^3WARNING^4 %s: One or both connection are disconnected already...", name_);
    return -15;
  }
  core_output("^4%s: Disconnected.", name_);
  return 1;
}

// Only the receiving socket is polled.
int twin_link_client::client_select() { return net_poll(first_); }

int twin_link_client::client_send(const char* data, int length) {
  // A socket of 0 means none, so the call returns SOCKET_ERROR without sending.
  return second_ ? send(second_, data, length, 0) : SOCKET_ERROR;
}

int twin_link_client::client_recv(char* buffer, int size) {
  return first_ ? recv(first_, buffer, size, 0) : SOCKET_ERROR;
}
