// The core headers come before Winsock's, whose function names are macros.
#include "core/core_globals.h"
#include "core/network/core_twin_server.h"

#include <algorithm>

namespace {

// Connections taken in from one listener in one call: all its queue holds,
// while a flood that refills it as fast as it is emptied does not hold the
// caller.
constexpr int TAKEN_PER_CALL = 2 * twin_link_server::kBacklog;

}  // namespace

bool twin_link_server::valid_slot(int slot) const { return slot >= 0 && slot < static_cast<int>(slots_.size()); }

int twin_link_server::open_slot() const {
  for (size_t i = 0; i < slots_.size(); i++)
    if (slots_[i].open()) return static_cast<int>(i);
  return -1;
}

void twin_link_server::say_left(int slot) {
  core_output("^3WARNING^4 %s: Client on Socket #%i left.", name_, slot);
}

void twin_link_server::close_listeners() {
  if (notifies_) {
    net_unwatch(listener1_);
    net_unwatch(listener2_);
  }
  net_close(listener2_);
  net_close(listener1_);
  pending_.close_all();
  port2_arrived_ = false;
}

void twin_link_server::take_waiting(SOCKET listener, int port, std::vector<arrival>& taken) {
  for (int i = 0; i < TAKEN_PER_CALL; i++) {
    sockaddr_in peer{};
    int length = sizeof peer;
    SOCKET s = accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
    if (!net_is_socket(s)) return;
    net_nonblocking(s);
    if (port == 1) net_send_buffer(s);
    taken.push_back({s, port, peer.sin_addr.s_addr, 0});
  }
}

namespace {

// How long ago each connection arrived (the server has sent nothing on it),
// as the system counts it: in ticks of its clock, each read against the
// first connection's so that all are read at one tick. Two connections
// recorded in one tick read alike, and one recorded a tick later reads
// later, however long the reading takes on a busy machine.
int age_of(SOCKET s) { return std::max(0, mox_ws_ms_since_sent(s)); }

void read_ages(std::vector<twin_link_server::arrival>& taken) {
  if (taken.empty()) return;
  const SOCKET reference = taken.front().s;
  const int base = age_of(reference);
  for (twin_link_server::arrival& a : taken) {
    // A tick between the reference's two reads spoils the one in between.
    for (int attempt = 0; attempt < 8; attempt++) {
      const int before = age_of(reference);
      const int age = age_of(a.s);
      const int after = age_of(reference);
      a.age_ms = base + (age - before);
      if (before == after) break;
    }
  }
}

}  // namespace

void twin_link_server::serve_listeners() {
  if (!listener1_ || !listener2_) return;
  const uint32_t now = GetTickCount();
  // One readiness check of both listeners: an accept with nothing waiting
  // costs the system as much as one that takes a connection.
  const SOCKET listeners[2] = {listener1_, listener2_};
  bool waiting[2];
  net_readable(listeners, waiting, 2);
  // Port 2's queue first: a client's port 1 is made before its port 2, so
  // every port 2 taken in finds its port 1 already queued, taken in now or
  // before.
  std::vector<arrival> taken;
  if (waiting[1]) take_waiting(listener2_, 2, taken);
  if (!taken.empty()) port2_arrived_ = true;
  if (waiting[0]) take_waiting(listener1_, 1, taken);
  read_ages(taken);
  pending_.begin_take_in();
  for (const arrival& a : taken) pending_.add(a.port, a.s, a.address, now - static_cast<uint32_t>(a.age_ms));
  if (now - last_sweep_ >= kSweepMs) {
    pending_.sweep();
    last_sweep_ = now;
  }
  pending_.settle(now, open_slot() >= 0);
  const link_pairing::closed closed = pending_.report();
  if (closed.unpaired) core_output("^3WARNING^4 %s: %i unpaired connection(s) dropped.", name_, closed.unpaired);
  if (closed.turned_away)
    core_output("^3WARNING^4 %s: %i client(s) turned away: every slot is taken.", name_, closed.turned_away);
}

int twin_link_server::server_host(HWND* window, int port1, int port2, int maxclients) {
  // A new server replaces the old one: its clients and (if still open) its
  // listeners are closed first.
  for (link_slot& s : slots_) s.close();
  close_listeners();
  slots_.assign(maxclients > 0 ? static_cast<size_t>(maxclients) : 0, link_slot{});
  pending_.set_table_size(slots_.size());
  port1_ = port1;
  port2_ = port2;

  if (WSAStartup(NET_WINSOCK_VERSION, &wsa_) != 0) {
    core_output("^1ERROR^4 %s: Error at WSAStartup()", name_);
    return -18;
  }
  pending_.set_descriptor_limit(wsa_.iMaxSockets);
  char own_name[80] = {};
  gethostname(own_name, sizeof own_name);
  core_output("^4%s: host address is: %s", name_, own_name);
  bool found;
  ULONG addr = net_lookup(name_, own_name, &found);  // address 0 listens on every interface

  SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (!net_is_socket(first) || !net_is_socket(second)) {
    core_output("^1ERROR^4 %s: Error at socket(): %ld", name_, static_cast<long>(WSAGetLastError()));
    if (net_is_socket(first)) closesocket(first);
    if (net_is_socket(second)) closesocket(second);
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
  } else if (listen(listener2_, kBacklog) == SOCKET_ERROR || listen(listener1_, kBacklog) == SOCKET_ERROR) {
    core_output("%s", listen_failed_);
    ok = false;
  }
  if (!ok) {
    close_listeners();
    WSACleanup();
    return -17;
  }
  window_ = window;
  net_nonblocking(listener1_);
  net_nonblocking(listener2_);
  if (notifies_) {
    net_watch(listener1_, window, NET_PORT1_MESSAGE);
    net_watch(listener2_, window, NET_PORT2_MESSAGE);
  }
  core_output("Socket is listening.");
  next_id_ = 1;
  return 1;
}

int twin_link_server::server_close() {
  const bool listeners_open = listener2_ != 0;
  close_listeners();
  int closed = 0;
  if (listeners_open) {
    for (link_slot& s : slots_) {
      closed += !s.open();  // a client that left but is not yet closed counts
      s.close();
    }
  }
  if (!listeners_open || closed == 0) {
    core_output("^3WARNING^4 %s: One or more connection are disconnected already...", name_);
    return -15;
  }
  core_output("^4%s: Disconnected.", name_);
  return 1;
}

int twin_link_server::server_getnextid() { return next_id_++; }

// 1 when a link is ready, or (as a poll of the port-2 listener would say)
// when a port-2 connection has come since the last answer.
int twin_link_server::server_select_conn() {
  serve_listeners();
  const bool arrived = port2_arrived_;
  port2_arrived_ = false;
  return pending_.ready() || arrived ? 1 : 0;
}

int twin_link_server::server_select_recv(int slot) {
  serve_listeners();  // callers that stop polling for newcomers must not lock them out
  if (!valid_slot(slot)) return -1;
  switch (slots_[slot].now()) {
    case link_slot::state::free:
      return -1;
    case link_slot::state::serving:
      return net_poll(slots_[slot].incoming()) ? 1 : -2;
    case link_slot::state::left:
    case link_slot::state::told:
      return 1;  // the end waits to be read
  }
  return -1;
}

int twin_link_server::server_accept() {
  serve_listeners();
  const int open = open_slot();  // a full table leaves the links waiting
  SOCKET first, second;
  if (open < 0 || !pending_.take(first, second)) return -1;
  slots_[open].hand_out(first, second);
  core_output("Client Connected on Socket #%i.", open);
  return open;
}

int twin_link_server::server_send(int slot, const char* data, int length) {
  if (!valid_slot(slot)) return -1;
  bool found_end;
  const int sent = slots_[slot].transmit(data, length, found_end);
  if (found_end) say_left(slot);
  return sent;
}

int twin_link_server::server_recv(int slot, char* buffer, int size) {
  if (!valid_slot(slot)) return -1;
  bool found_end;
  const int got = slots_[slot].receive(buffer, size, found_end);
  if (found_end) say_left(slot);
  return got;
}

void twin_link_server::server_closesocket(int slot) {
  if (valid_slot(slot)) slots_[slot].close();
  core_output("^4%s: Socket #%i closed.", name_, slot);  // whatever it held
}
