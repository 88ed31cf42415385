/*
 * Runs a link of two TCP connections per client. The client connects one socket to port 1, which
 * it reads, and one to port 2, which it writes; the server keeps the matching pair in a table
 * slot, sending on the first and reading the second. On the server, serve_listeners accepts
 * whatever waits on either listener into pending_, which pairs the connections and reports the
 * ones it drops, and server_accept moves a ready pair into an open slot. A slot goes from free to
 * serving, then to left or told, and server_closesocket frees it again. server_host must come
 * before the server calls, and client_connect before the client calls.
 */
#include "core/core_globals.h"
#include "core/core_twin_link.h"

#include <cstring>

#include "common/text_utils.h"

namespace {

// Every socket event Winsock can report.
constexpr long ALL_EVENTS = 0x3FF;
// One message per port, so the window procedure can tell which socket an event concerns; they are
// posted only when notifies_ is set.
constexpr UINT PORT1_MESSAGE = WM_USER + 1;
constexpr UINT PORT2_MESSAGE = WM_USER + 2;
// Connections taken in from one listener in one call: all its queue holds,
// while a flood that refills it as fast as it is emptied does not hold the
// caller.
constexpr int TAKEN_PER_CALL = 2 * twin_link_layer::kBacklog;

// Zero counts as no socket too, because the fields use 0 for unset.
bool is_valid(SOCKET s) { return s != 0 && s != INVALID_SOCKET; }

// Resetting to 0 lets later checks see the handle as gone, and a handle of 0 is never passed to
// closesocket.
void close_if_set(SOCKET& s) {
  if (s) closesocket(s);
  s = 0;
}

int connect_to(SOCKET s, const sockaddr_in& server) {
  return connect(s, reinterpret_cast<const sockaddr*>(&server), sizeof server);
}

}  // namespace

twin_link_layer::twin_link_layer(const char* name, const char* listen_failed, bool notifies,
                                 link_pairing::limits limits)
    : name_(name), listen_failed_(listen_failed), notifies_(notifies), pending_(limits) {}

// Gives WSACleanup's result; each call undoes one WSAStartup, and client_connect and server_host
// each make one.
int twin_link_layer::cleanup() { return WSACleanup(); }

void twin_link_layer::watch(SOCKET s, HWND* window, UINT msg) {
  if (notifies_ && s) WSAAsyncSelect(s, window ? *window : nullptr, msg, ALL_EVENTS);
}

void twin_link_layer::unwatch(SOCKET s) {
  // An event mask of 0 cancels the socket's notifications.
  if (notifies_ && s) WSAAsyncSelect(s, nullptr, 0, 0);
}

// ---- client ----

int twin_link_layer::client_connect(HWND* window, const char* host, int port1, int port2) {
  // After a failed connect both sockets stay set, so a retry gets -14 until client_disconnect.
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
  // Both addresses share the resolved host and differ only in port.
  server_addr1_ = net_address(addr, port1);
  server_addr2_ = net_address(addr, port2);

  SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Both sockets are made before either is kept, so one failure closes the valid one and leaves
  // the fields untouched.
  if (!is_valid(first) || !is_valid(second)) {
    if (is_valid(first)) closesocket(first);
    if (is_valid(second)) closesocket(second);
    core_output("^1ERROR^4 %s: Failed socket()", name_);
    return -12;
  }
  client_recv_ = first;
  client_send_ = second;
  // Port 1 is connected first; the || stops at the first failure, so port 2 is not tried when port
  // 1 fails.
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
  // True when either socket was set; -15 means both were already 0.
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

// Only the receiving socket is polled.
int twin_link_layer::client_select() { return net_poll(client_recv_); }

int twin_link_layer::client_send(const char* data, int length) {
  return client_send_ ? send(client_send_, data, length, 0) : SOCKET_ERROR;
}

int twin_link_layer::client_recv(char* buffer, int size) {
  return client_recv_ ? recv(client_recv_, buffer, size, 0) : SOCKET_ERROR;
}

// ---- server ----

bool twin_link_layer::valid_slot(int slot) const { return slot >= 0 && slot < static_cast<int>(slots_.size()); }

// Free slots are preferred. A told slot is reused only when none is free; its handles are already
// 0, because end_link closed them before the slot became left or told.
int twin_link_layer::open_slot() const {
  for (slot_state wanted : {slot_state::free, slot_state::told})
    for (size_t i = 0; i < slots_.size(); i++)
      if (slots_[i].state == wanted) return static_cast<int>(i);
  return -1;
}

// No closed handle is kept: its number may come back for another socket.
void twin_link_layer::end_link(int slot) {
  close_if_set(slots_[slot].first);
  close_if_set(slots_[slot].second);
  core_output("^3WARNING^4 %s: Client on Socket #%i left.", name_, slot);
}

// Notifications are cancelled before closing. pending_ closes its unpaired connections, and the
// arrival flag is cleared so no stale arrival is reported.
void twin_link_layer::close_listeners() {
  unwatch(listener1_);
  unwatch(listener2_);
  close_if_set(listener2_);
  close_if_set(listener1_);
  pending_.close_all();
  port2_arrived_ = false;
}

// Accepts until the queue is empty or TAKEN_PER_CALL connections are taken, and returns the count.
// Arrival is now minus the socket's age, kept from going backwards: with now 10000 and ages 30
// then 50, arrivals are 9970 and then 9950 raised to 9970. The signed difference keeps that
// comparison right across a clock wrap.
int twin_link_layer::take_waiting(SOCKET listener, int port, uint32_t now_ms) {
  uint32_t latest = 0;  // the queue is in order of arrival
  for (int i = 0; i < TAKEN_PER_CALL; i++) {
    sockaddr_in peer{};
    int length = sizeof peer;
    SOCKET s = accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
    if (!is_valid(s)) return i;
    net_nonblocking(s);
    // Only port-1 sockets, which the server sends on, get the send buffer setting.
    if (port == 1) net_send_buffer(s);
    const int age = mox_ws_ms_since_sent(s);  // the server has sent nothing on it
    uint32_t arrival = now_ms - static_cast<uint32_t>(age > 0 ? age : 0);
    if (i > 0 && static_cast<int32_t>(arrival - latest) < 0) arrival = latest;
    latest = arrival;
    pending_.add(port, s, peer.sin_addr.s_addr, arrival);
  }
  return TAKEN_PER_CALL;
}

void twin_link_layer::serve_listeners() {
  if (!listener1_ || !listener2_) return;
  const uint32_t now = GetTickCount();
  // One readiness check of both listeners: an accept with nothing waiting
  // costs the system as much as one that takes a connection.
  const SOCKET listeners[2] = {listener1_, listener2_};
  bool waiting[2];
  net_readable(listeners, waiting, 2);
  pending_.begin_take_in();
  if (waiting[0]) take_waiting(listener1_, 1, now);
  // port2_arrived_ is set only when at least one port-2 connection was taken.
  if (waiting[1] && take_waiting(listener2_, 2, now) > 0) port2_arrived_ = true;
  // Sweeps at most once per kSweepMs; the unsigned subtraction stays correct when GetTickCount
  // wraps.
  if (now - last_sweep_ >= kSweepMs) {
    pending_.sweep();
    last_sweep_ = now;
  }
  // pending_ is told whether any slot is open, so it can turn clients away when the table is full.
  pending_.settle(now, open_slot() >= 0);
  const link_pairing::closed closed = pending_.report();
  if (closed.unpaired) core_output("^3WARNING^4 %s: %i unpaired connection(s) dropped.", name_, closed.unpaired);
  if (closed.turned_away)
    core_output("^3WARNING^4 %s: %i client(s) turned away: every slot is taken.", name_, closed.turned_away);
}

int twin_link_layer::server_host(HWND* window, int port1, int port2, int maxclients) {
  // A new server replaces the old one: its clients and (if still open) its
  // listeners are closed first.
  for (table_slot& s : slots_) {
    close_if_set(s.first);
    close_if_set(s.second);
  }
  close_listeners();
  // A maxclients of 0 or less gives an empty table, so every server_accept returns -1.
  slots_.assign(maxclients > 0 ? static_cast<size_t>(maxclients) : 0, table_slot{});
  pending_.set_table_size(slots_.size());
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
  // Port 2 is bound and listening before port 1. A failure at either step closes both listeners
  // and undoes this WSAStartup.
  if (bind(listener2_, reinterpret_cast<sockaddr*>(&local2), sizeof local2) == SOCKET_ERROR ||
      bind(listener1_, reinterpret_cast<sockaddr*>(&local1), sizeof local1) == SOCKET_ERROR) {
    core_output("^1ERROR^4 NW: bind() failed.");
    ok = false;
  } else if (listen(listener2_, kBacklog) == SOCKET_ERROR || listen(listener1_, kBacklog) == SOCKET_ERROR) {
    core_output("%s", listen_failed_);
    ok = false;
  }
  if (!ok) {
    close_listeners();
    WSACleanup();
    return -17;
  }
  server_window_ = window;
  // Non-blocking listeners make accept in take_waiting return at once on an empty queue, which
  // ends its loop.
  net_nonblocking(listener1_);
  net_nonblocking(listener2_);
  watch(listener1_, window, PORT1_MESSAGE);
  watch(listener2_, window, PORT2_MESSAGE);
  core_output("Socket is listening.");
  // Ids restart at 1 with each new host; server_getnextid hands out 1, 2, 3 and so on.
  next_id_ = 1;
  return 1;
}

int twin_link_layer::server_close() {
  // listener2_ marks an open server. Slots are closed and freed only then, and -15 comes back when
  // no listener was open or no slot held a client.
  bool listeners_open = listener2_ != 0;
  close_listeners();
  int closed = 0;
  if (listeners_open) {
    for (table_slot& s : slots_) {
      if (s.first) closed++;
      close_if_set(s.first);
      close_if_set(s.second);
      s.state = slot_state::free;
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

// 1 when a link is ready, or (as a poll of the port-2 listener would say)
// when a port-2 connection has come since the last answer.
int twin_link_layer::server_select_conn() {
  // The flag is read and cleared, so each port-2 arrival is reported once.
  serve_listeners();
  const bool arrived = port2_arrived_;
  port2_arrived_ = false;
  return pending_.ready() || arrived ? 1 : 0;
}

// Returns -1 for an invalid or free slot, 1 when data or the link's end waits, and -2 when a
// serving slot has nothing readable.
int twin_link_layer::server_select_recv(int slot) {
  serve_listeners();  // callers that stop polling for newcomers must not lock them out
  if (!valid_slot(slot)) return -1;
  switch (slots_[slot].state) {
    case slot_state::free:
      return -1;
    case slot_state::serving:
      return net_poll(slots_[slot].second) ? 1 : -2;
    case slot_state::left:
    case slot_state::told:
      return 1;  // the end waits to be read
  }
  return -1;
}

int twin_link_layer::server_accept() {
  serve_listeners();
  // The pair goes into the lowest free slot, or else into a told one; -1 when neither exists or no
  // pair is ready.
  const int open = open_slot();  // a full table leaves the links waiting
  SOCKET first, second;
  if (open < 0 || !pending_.take(first, second)) return -1;
  slots_[open] = {first, second, slot_state::serving};
  core_output("Client Connected on Socket #%i.", open);
  return open;
}

int twin_link_layer::server_send(int slot, const char* data, int length) {
  // Only serving slots send; send's result comes back unchanged, even when it ended the link.
  if (!valid_slot(slot) || slots_[slot].state != slot_state::serving) return -1;
  int sent = send(slots_[slot].first, data, length, 0);
  if (net_send_ended(sent)) {
    end_link(slot);
    // left makes the next server_recv return 0, so the caller learns of the end.
    slots_[slot].state = slot_state::left;
  }
  return sent;
}

int twin_link_layer::server_recv(int slot, char* buffer, int size) {
  if (!valid_slot(slot)) return -1;
  table_slot& s = slots_[slot];
  switch (s.state) {
    case slot_state::free:
      return -1;
    case slot_state::left:
    // Every read after the end returns 0 and leaves the slot told until it is closed.
    case slot_state::told:
      s.state = slot_state::told;
      return 0;
    case slot_state::serving:
      break;
  }
  int got = recv(s.second, buffer, size, 0);
  // Data and errors that do not end the link pass straight through as recv's result.
  if (!net_recv_ended(got, size)) return got;
  end_link(slot);  // closed or reset: either way the caller reads the end
  s.state = slot_state::told;
  return 0;
}

// Closes whatever handles remain and always frees the slot, even one that was already free.
void twin_link_layer::server_closesocket(int slot) {
  if (!valid_slot(slot)) return;
  close_if_set(slots_[slot].first);
  close_if_set(slots_[slot].second);
  slots_[slot].state = slot_state::free;
  core_output("^4%s: Socket #%i closed.", name_, slot);
}
