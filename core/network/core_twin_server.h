#pragma once
// The server end of the two-socket links (NW2, NW3): two listeners, one for
// each port, and a table of slots, each holding one client's two
// connections. NW3's server also registers its sockets with a window.
//
// The server never waits on a peer. Every poll and every accept takes in
// whatever connections wait on either listener, so that no peer can fill a
// listener's queue, keeps each until its partner from the same address
// arrives (see link_pairing) and hands out a slot for each complete link.
//
// What the protocol cannot do: a client sends nothing that names it, so the
// server pairs the two connections of players of one address (behind one
// router, or on one machine) by their order of arrival. Players of one
// address who join one after another are never crossed, whatever
// connections were left waiting before them (a stray, or a client whose
// second connect failed). Players whose joins overlap (B connects port 1
// between A's two connects, and A's port 2 arrives first) can be swapped,
// each getting the other's link: A1 B1 A2 B2 looks to the server exactly as
// A1 B1 B2 A2 does, and no rule can tell them apart without a client
// identifier, which the wire format does not carry.
//
// Every client that leaves, with a close or a reset, is reported to the
// caller as a receive of 0 on its slot (a poll of the slot answers 1 first),
// and the slot stays its client's until the caller's closesocket of it (see
// link_slot), which may come at the end of the caller's frame, after that
// frame's accept. A closesocket closes whatever the slot holds when it is
// called (a kick, for a client still there).
//
// A send to a client that reads slowly takes what fits into the connection's
// send buffer (NET_SEND_BUFFER, some seconds of a game's stream) and returns
// that count; with the buffer full it returns SOCKET_ERROR
// (WSAEWOULDBLOCK) and the caller may send the rest later.
#include <cstdint>
#include <vector>

#include "core/network/core_link_slot.h"
#include "core/network/core_network_common.h"
#include "core/network/core_network_pairing.h"

class twin_link_server {
 public:
  // How long half a link waits for its other half, counted from its
  // arrival, and a complete link for a slot: a client's second connect
  // starts once its first is made and may take as long as any connect before
  // it gives up (MOX_WS_CONNECT_LIMIT_MS), and then a round trip to be seen.
  static constexpr uint32_t kWaitLimitMs = MOX_WS_CONNECT_LIMIT_MS + 1000;
  // How long a port-1 connection that arrived after a lone port-2 connection
  // of its address waits for a port-2 connection of its own before the two
  // are taken as one client whose port-1 connection was held up.
  static constexpr uint32_t kReorderMs = 1000;
  static constexpr link_pairing::limits kLimits = {kWaitLimitMs, kReorderMs};
  // How often every waiting connection is checked for a peer that left; in
  // between, polls check only the listeners, so that their cost stays the
  // same however many connections wait.
  static constexpr uint32_t kSweepMs = 100;
  // Connections each listener's queue holds until the server takes them in;
  // a burst of clients beyond it has its connects retried only after seconds.
  static constexpr int kBacklog = 64;

  // name: "NW2" or "NW3" in messages; listen_failed: the layer's text for a
  // failed listen; notifies: whether sockets post their events to a window.
  twin_link_server(const char* name, const char* listen_failed, bool notifies, link_pairing::limits limits = kLimits)
      : name_(name), listen_failed_(listen_failed), notifies_(notifies), pending_(limits) {}
  twin_link_server(const twin_link_server&) = delete;
  twin_link_server& operator=(const twin_link_server&) = delete;
  // Tests shorten the limits.
  void set_limits(link_pairing::limits limits) { pending_.set_limits(limits); }

  // A connection taken in from a listener and how long ago it arrived.
  struct arrival {
    SOCKET s;
    int port;
    ULONG address;
    int age_ms;
  };

  int server_host(HWND* window, int port1, int port2, int maxclients);
  int server_close();
  int server_getnextid();
  int server_select_conn();
  int server_select_recv(int slot);
  int server_accept();
  int server_send(int slot, const char* data, int length);
  int server_recv(int slot, char* buffer, int size);
  void server_closesocket(int slot);

 private:
  bool valid_slot(int slot) const;
  // A free slot for a newcomer; -1 when there is none.
  int open_slot() const;
  // The client of a slot has left.
  void say_left(int slot);
  void close_listeners();
  // Takes in what waits on both listeners, pairs it and drops what has left
  // or waited too long.
  void serve_listeners();
  // Takes in what waits on one listener (at most a bounded number a call).
  void take_waiting(SOCKET listener, int port, std::vector<arrival>& taken);

  const char* name_;
  const char* listen_failed_;
  bool notifies_;

  // 0 = no socket.
  WSADATA wsa_{};
  SOCKET listener1_ = 0;
  SOCKET listener2_ = 0;
  std::vector<link_slot> slots_;
  link_pairing pending_;
  bool port2_arrived_ = false;  // since select_conn last answered
  uint32_t last_sweep_ = 0;
  int next_id_ = 0;
  int port1_ = 0;
  int port2_ = 0;
  HWND* window_ = nullptr;
};

// The servers of NW2 and NW3.
twin_link_server& network2_server();
twin_link_server& network3_server();
