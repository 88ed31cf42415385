#pragma once
// The connections a two-socket server has taken in but not yet handed out as
// links. The protocol has no handshake, so all that ties a client's two
// connections together is the address they come from and their order (a
// client connects port 1 first). Connections are ordered by when they reached
// the server: one first seen in an earlier take-in came first; within one
// take-in, by the system's record of their arrival (to the millisecond), and
// in the order they were taken in (port 1 before port 2) when that is equal.
//
// A port-2 connection is paired with the newest port-1 connection of its
// address that came before it (of several recorded in its own tick, the
// first taken in), the newest port-2 connection first. One that
// finds none (its port-1 connection was held up on the way) takes the oldest
// port-1 connection of its address that came after it, once that one has
// waited `reorder_ms` without a port-2 connection of its own, or at once when
// the two were taken in together less than `kArrivalSlackMs` apart: the
// system keeps arrivals in scheduler ticks (1 to 10 ms), so two ages read one
// after the other can differ by a tick and put a client's port-2 connection
// just before its own port 1. What the protocol leaves open: a stray port-1
// connection of a client's address takes the client's link when it arrives
// between the client's two connections, or just before them with all three
// recorded in one tick. A complete link
// waits for a slot as long as both its peers stay; half a link is closed when
// its peer goes or when the time limit has passed since it arrived. No
// connection shifts the pairing of another address.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/core_network_common.h"

class link_pairing {
 public:
  // How many half links one address, and all addresses together, may keep
  // waiting on each port, and how many complete links may wait for a slot;
  // beyond that the oldest one is closed.
  static constexpr size_t kPerAddress = 4;
  static constexpr size_t kTotal = 64;
  // Arrivals taken in together and closer than this may be in either order.
  static constexpr uint32_t kArrivalSlackMs = 10;

  link_pairing(uint32_t limit_ms, uint32_t reorder_ms) : limit_ms_(limit_ms), reorder_ms_(reorder_ms) {}
  link_pairing(const link_pairing&) = delete;
  link_pairing& operator=(const link_pairing&) = delete;
  ~link_pairing() { close_all(); }

  // Starts a take-in: what is added from now on was seen later than
  // everything added before.
  void begin_take_in() { take_in_++; }
  // Keeps a connection from `address` that reached port 1 or 2 at `arrival_ms`.
  void add(int port, SOCKET s, ULONG address, uint32_t arrival_ms);
  // Pairs what pairs, then closes half links whose peer has gone or whose
  // time is up and complete links whose peer has gone; how many connections
  // were closed.
  int settle(uint32_t now_ms);
  // Takes the oldest complete link out of the pool; false when none waits.
  bool take(SOCKET& first, SOCKET& second);
  bool ready() const { return !links_.empty(); }
  // Half links waiting on a port (1 or 2).
  size_t waiting(int port) const { return side(port).size(); }
  void close_all();

 private:
  struct pending {
    SOCKET s;
    ULONG address;
    uint32_t arrival;  // ms
    uint64_t take_in;
    uint64_t serial;  // order of taking in
  };
  struct link {
    SOCKET first, second;
    ULONG address;
  };
  static bool came_before(const pending& a, const pending& b);
  // Whether port-1 connection b, which came before port-2 connection
  // `second` as a did, is nearer to being its partner: the newer one is (a
  // client connects port 2 right after port 1), unless both were recorded in
  // the very tick of `second`. Which of those came before `second` and which
  // after is unknown, and the one taken in first is a client's port 1 rather
  // than a stray that came right after the client's two.
  static bool nearer_partner(const pending& a, const pending& b, const pending& second);
  static bool same_moment(const pending& a, const pending& b);
  std::vector<pending>& side(int port) { return port == 1 ? first_ : second_; }
  const std::vector<pending>& side(int port) const { return port == 1 ? first_ : second_; }
  void make_link(size_t first_index, size_t second_index);
  // Index in first_ of the newest port-1 connection of `second`'s address
  // that came before it, or -1.
  int newest_first_before(const pending& second) const;
  // Index in first_ of the oldest port-1 connection of `second`'s address
  // that came after it and has waited reorder_ms (or came at the same
  // moment), or -1.
  int oldest_first_after(const pending& second, uint32_t now_ms) const;
  // Closes the half links for which `leaves` holds; how many.
  int drop_halves(bool (*leaves)(const pending&, uint32_t now_ms, uint32_t limit_ms), uint32_t now_ms);

  uint32_t limit_ms_;
  uint32_t reorder_ms_;
  uint64_t take_in_ = 0;
  uint64_t next_serial_ = 0;
  std::vector<pending> first_;   // port 1, in the order taken in
  std::vector<pending> second_;  // port 2, in the order taken in
  std::deque<link> links_;       // complete, oldest first
};
