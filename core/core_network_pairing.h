#pragma once
// The connections a two-socket server has taken in but not yet handed out as
// links. The protocol has no handshake: a client connects port 1, then port
// 2, and sends nothing that names it, so all that ties its two connections
// together is the address they come from and the order they arrive in.
// Within one address, links are paired first come, first served (the rules
// are stated in pair_up()); connections of other addresses never shift
// anyone's pairing.
//
// Orders the protocol gives no way to tell apart (besides overlapping joins,
// see twin_link_server), so that within one address a connection can take
// another's partner:
// - a port-1 connection left waiting without its port 2 (a stray, or a
//   client whose second connect failed and that has not closed its first)
//   takes the port-2 connection of the next client of its address if that
//   client's port 1 came less than kStrayMs after it; one that had waited
//   longer is passed over, and waits out its time limit;
// - a port-2 connection that overtakes its port 1 on the way while another
//   port-1 connection of its address waits takes that one;
// - arrivals taken in together less than kArrivalSlackMs apart may be read
//   in either order.
//
// A half link is closed when its peer goes or when the wait limit has passed
// since it arrived; a complete link waits for a slot as long as both its
// peers stay, and is turned away (closed, so that its client sees its link
// end) once it has waited the same limit while every slot was taken.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/core_network_common.h"

class link_pairing {
 public:
  // Half links all addresses together may keep waiting, on both ports; when
  // the pool is full the address holding the most gives up its oldest. Large
  // enough that strays from a few addresses leave room for every player.
  static constexpr size_t kTotal = 256;
  // Complete links that may wait for a slot; beyond that a newcomer is
  // turned away.
  static constexpr size_t kTotalLinks = 64;
  // Half links one address may keep waiting on each port (and complete links
  // waiting for a slot): what the table can serve, and never fewer than this.
  static constexpr size_t kPerAddressFloor = 4;
  // A port-1 connection that came this long before another of its address,
  // both waiting, is a stray: a client's own two connects come far closer.
  static constexpr uint32_t kStrayMs = 1000;
  // Arrivals taken in together and closer than this may be in either order.
  static constexpr uint32_t kArrivalSlackMs = 10;

  struct limits {
    // How long half a link waits for its other half, counted from its
    // arrival, and how long a complete link waits for a slot.
    uint32_t wait_ms;
    // How long a port-1 connection that arrived after a lone port-2
    // connection of its address waits for a port 2 of its own before the two
    // are taken as one client whose port 1 was held up on the way.
    uint32_t reorder_ms;
  };
  // Connections closed since the last report.
  struct closed {
    int unpaired = 0;     // half links (and links whose peer left before a slot)
    int turned_away = 0;  // complete links for which no slot came
  };

  explicit link_pairing(limits l) : limits_(l) {}
  link_pairing(const link_pairing&) = delete;
  link_pairing& operator=(const link_pairing&) = delete;
  ~link_pairing() { close_all(); }

  void set_limits(limits l) { limits_ = l; }
  // The table's size: one address may hold as many links as it can serve.
  void set_table_size(size_t slots) { per_address_ = slots > kPerAddressFloor ? slots : kPerAddressFloor; }

  // Starts a take-in: what is added from now on was seen later than
  // everything added before.
  void begin_take_in() { take_in_++; }
  // Keeps a connection from `address` that reached port 1 or 2 at `arrival_ms`.
  void add(int port, SOCKET s, ULONG address, uint32_t arrival_ms);
  // Pairs what pairs, then closes half links whose time is up and, when no
  // slot is open, complete links that have waited as long for one.
  void settle(uint32_t now_ms, bool slot_open);
  // One readiness check over every waiting connection: what has lost its
  // peer is closed.
  void sweep();
  // Takes the oldest complete link out of the pool (closing any whose peer
  // has left on the way); false when none waits.
  bool take(SOCKET& first, SOCKET& second);
  bool ready() const { return !links_.empty(); }
  // Half links waiting on a port (1 or 2).
  size_t waiting(int port) const { return side(port).size(); }
  // What was closed since the last call.
  closed report();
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
    uint32_t complete;  // ms
  };
  // What became of a waiting connection during one settle.
  enum class fate : uint8_t { waits, paired, gone };
  static bool came_before(const pending& a, const pending& b);
  static bool same_moment(const pending& a, const pending& b);
  std::vector<pending>& side(int port) { return port == 1 ? first_ : second_; }
  const std::vector<pending>& side(int port) const { return port == 1 ? first_ : second_; }
  // Closes the oldest half link of `address` on `side` (both sides when null).
  void drop_oldest_of(ULONG address, std::vector<pending>* side);
  // The address holding the most half links, the one waiting longest of
  // those on a tie.
  ULONG busiest_address() const;
  // Pairs the waiting connections that pair, each marked in fate1 (port 1)
  // and fate2 (port 2) with what became of it.
  void pair_up(uint32_t now_ms, std::vector<fate>& fate1, std::vector<fate>& fate2);
  void keep_link(SOCKET first, SOCKET second, ULONG address, uint32_t now_ms);
  void close_link(const link& l);

  limits limits_;
  size_t per_address_ = kPerAddressFloor;
  uint64_t take_in_ = 0;
  uint64_t next_serial_ = 0;
  std::vector<pending> first_;   // port 1, in the order taken in
  std::vector<pending> second_;  // port 2, in the order taken in
  std::deque<link> links_;       // complete, oldest first
  closed closed_;
};
