#include "core/core_globals.h"
#include "core/core_twin_link.h"

#include <cstring>

#include "common/text_utils.h"

namespace {

// Every socket event Winsock can report.
constexpr long ALL_EVENTS = 0x3FF;
constexpr UINT PORT1_MESSAGE = WM_USER + 1;
constexpr UINT PORT2_MESSAGE = WM_USER + 2;
// How long a server waits for the second connection of a client whose first
// one it has accepted (the client makes it right after the first).
constexpr long SECOND_CONNECTION_WAIT_US = 2000000;

bool is_valid(SOCKET s) { return s != 0 && s != INVALID_SOCKET; }

void close_if_set(SOCKET& s) {
  if (s) closesocket(s);
  s = 0;
}

int connect_to(SOCKET s, const sockaddr_in& server) {
  return connect(s, reinterpret_cast<const sockaddr*>(&server), sizeof server);
}

}  // namespace

twin_link_layer::twin_link_layer(const char* name, const char* listen_failed, bool notifies)
    : name_(name), listen_failed_(listen_failed), notifies_(notifies) {}

int twin_link_layer::cleanup() { return WSACleanup(); }

void twin_link_layer::watch(SOCKET s, HWND* window, UINT msg) {
  if (notifies_ && s) WSAAsyncSelect(s, window ? *window : nullptr, msg, ALL_EVENTS);
}

void twin_link_layer::unwatch(SOCKET s) {
  if (notifies_ && s) WSAAsyncSelect(s, nullptr, 0, 0);
}

// ---- client ----

int twin_link_layer::client_connect(HWND* window, const char* host, int port1, int port2) {
  if (client_recv_ && client_send_) {
    core_output("^1ERROR^4 %s: Already connected or network error.", name_);
    return -14;
  }
  if (WSAStartup(NET_WINSOCK_VERSION, &client_wsa_) != 0) {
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
  str_copy_pad(text, host_, sizeof host_);
  client_port1_ = port1;
  client_port2_ = port2;
  server_addr1_ = net_address(addr, port1);
  server_addr2_ = net_address(addr, port2);

  SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (!is_valid(first) || !is_valid(second)) {
    if (is_valid(first)) closesocket(first);
    if (is_valid(second)) closesocket(second);
    core_output("^1ERROR^4 %s: Failed socket()", name_);
    return -12;
  }
  client_recv_ = first;
  client_send_ = second;
  if (connect_to(client_recv_, server_addr1_) == SOCKET_ERROR ||
      connect_to(client_send_, server_addr2_) == SOCKET_ERROR) {
    core_output("^1ERROR^4 %s: Failed to connect.", name_);
    return -13;  // the sockets stay until a disconnect
  }
  client_window_ = window;
  watch(client_recv_, window, PORT1_MESSAGE);
  watch(client_send_, window, PORT2_MESSAGE);
  core_output("^4%s: Connection establised...", name_);
  return 1;
}

int twin_link_layer::client_disconnect() {
  unwatch(client_recv_);
  unwatch(client_send_);
  bool closed = client_recv_ || client_send_;
  close_if_set(client_recv_);
  close_if_set(client_send_);
  if (!closed) {
    core_output("^3WARNING^4 %s: One or both connection are disconnected already...", name_);
    return -15;
  }
  core_output("^4%s: Disconnected.", name_);
  return 1;
}

int twin_link_layer::client_select() { return net_poll(client_recv_); }

int twin_link_layer::client_send(const char* data, int length) {
  return client_send_ ? send(client_send_, data, length, 0) : SOCKET_ERROR;
}

int twin_link_layer::client_recv(char* buffer, int size) {
  return client_recv_ ? recv(client_recv_, buffer, size, 0) : SOCKET_ERROR;
}

// ---- server ----

bool twin_link_layer::valid_slot(int slot) const { return slot >= 0 && slot < static_cast<int>(slots1_.size()); }

int twin_link_layer::first_free_slot() const {
  for (size_t i = 0; i < slots1_.size(); i++)
    if (!slots1_[i]) return static_cast<int>(i);
  return -1;
}

// Closes both connections of a slot and frees it, so that no closed handle
// is kept (its number may come back for another socket).
void twin_link_layer::close_slot(int slot) {
  close_if_set(slots1_[slot]);
  close_if_set(slots2_[slot]);
}

void twin_link_layer::close_listeners() {
  unwatch(listener1_);
  unwatch(listener2_);
  close_if_set(listener2_);
  close_if_set(listener1_);
}

int twin_link_layer::server_host(HWND* window, int port1, int port2, int maxclients) {
  // A new server replaces the old one: its clients and (if still open) its
  // listeners are closed first.
  if (tables_made_)
    for (size_t i = 0; i < slots1_.size(); i++) close_slot(static_cast<int>(i));
  close_listeners();
  size_t count = maxclients > 0 ? static_cast<size_t>(maxclients) : 0;
  slots1_.assign(count, 0);
  slots2_.assign(count, 0);
  tables_made_ = true;
  server_port1_ = port1;
  server_port2_ = port2;

  if (WSAStartup(NET_WINSOCK_VERSION, &server_wsa_) != 0) {
    core_output("^1ERROR^4 %s: Error at WSAStartup()", name_);
    return -18;
  }
  char own_name[80] = {};
  gethostname(own_name, sizeof own_name);
  core_output("^4%s: host address is: %s", name_, own_name);
  bool found;
  ULONG addr = net_lookup(name_, own_name, &found);  // address 0 listens on every interface

  SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (!is_valid(first) || !is_valid(second)) {
    core_output("^1ERROR^4 %s: Error at socket(): %ld", name_, static_cast<long>(WSAGetLastError()));
    if (is_valid(first)) closesocket(first);
    if (is_valid(second)) closesocket(second);
    WSACleanup();
    return -17;
  }
  listener1_ = first;
  listener2_ = second;
  sockaddr_in local1 = net_address(addr, port1);
  sockaddr_in local2 = net_address(addr, port2);
  bool ok = true;
  if (bind(listener2_, reinterpret_cast<sockaddr*>(&local2), sizeof local2) == SOCKET_ERROR ||
      bind(listener1_, reinterpret_cast<sockaddr*>(&local1), sizeof local1) == SOCKET_ERROR) {
    core_output("^1ERROR^4 NW: bind() failed.");
    ok = false;
  } else if (listen(listener2_, 1) == SOCKET_ERROR || listen(listener1_, 1) == SOCKET_ERROR) {
    core_output("%s", listen_failed_);
    ok = false;
  }
  if (!ok) {
    close_listeners();
    WSACleanup();
    return -17;
  }
  server_window_ = window;
  watch(listener1_, window, PORT1_MESSAGE);
  watch(listener2_, window, PORT2_MESSAGE);
  core_output("Socket is listening.");
  next_free_ = first_free_slot();
  next_id_ = 1;
  return 1;
}

int twin_link_layer::server_close() {
  bool listeners_open = listener2_ != 0;
  close_listeners();
  int closed = 0;
  if (listeners_open) {
    for (size_t i = 0; i < slots1_.size(); i++) {
      if (!slots1_[i]) continue;
      close_slot(static_cast<int>(i));
      closed++;
    }
  }
  if (!listeners_open || closed == 0) {
    core_output("^3WARNING^4 %s: One or more connection are disconnected already...", name_);
    return -15;
  }
  core_output("^4%s: Disconnected.", name_);
  return 1;
}

int twin_link_layer::server_getnextid() { return next_id_++; }

int twin_link_layer::server_select_conn() { return net_poll(listener2_); }

int twin_link_layer::server_select_recv(int slot) {
  if (!valid_slot(slot) || !slots2_[slot]) return -1;
  return net_poll(slots2_[slot]) ? 1 : -2;
}

int twin_link_layer::server_accept() {
  if (next_free_ < 0 || !valid_slot(next_free_) || !listener1_ || !listener2_) return -1;
  int slot = next_free_;
  // Half a link is no client, and waiting for its missing half would stop
  // the game: a port-2 connection with nothing on port 1 is dropped, and a
  // port-1 connection whose port-2 partner does not follow soon is closed.
  if (!net_poll(listener1_) && net_poll(listener2_)) {
    SOCKET orphan = accept(listener2_, nullptr, nullptr);
    if (is_valid(orphan)) closesocket(orphan);
    return -1;
  }
  sockaddr_in peer1{}, peer2{};
  int len1 = sizeof peer1, len2 = sizeof peer2;
  SOCKET first = accept(listener1_, reinterpret_cast<sockaddr*>(&peer1), &len1);
  if (!is_valid(first)) return -1;
  SOCKET second = net_wait(listener2_, SECOND_CONNECTION_WAIT_US)
                      ? accept(listener2_, reinterpret_cast<sockaddr*>(&peer2), &len2)
                      : INVALID_SOCKET;
  if (!is_valid(second)) {
    closesocket(first);
    return -1;
  }
  // The two connections are paired by arrival; connections from two
  // different machines are no link.
  if (peer1.sin_addr.s_addr != peer2.sin_addr.s_addr) {
    core_output("^3WARNING^4 %s: Connections from different hosts refused.", name_);
    closesocket(first);
    closesocket(second);
    return -1;
  }
  slots1_[slot] = first;
  slots2_[slot] = second;
  core_output("Client Connected on Socket #%i.", slot);
  next_free_ = first_free_slot();
  return slot;
}

int twin_link_layer::server_send(int slot, const char* data, int length) {
  if (!valid_slot(slot) || !slots2_[slot]) return -1;
  return send(slots1_[slot], data, length, 0);
}

int twin_link_layer::server_recv(int slot, char* buffer, int size) {
  if (!valid_slot(slot) || !slots2_[slot]) return -1;
  return recv(slots2_[slot], buffer, size, 0);
}

void twin_link_layer::server_closesocket(int slot) {
  if (!valid_slot(slot)) return;
  if (slots1_[slot]) close_slot(slot);
  // A full table takes new clients again once one of them has left.
  if (next_free_ < 0 && listener2_) next_free_ = first_free_slot();
  core_output("^4%s: Socket #%i closed.", name_, slot);
}
