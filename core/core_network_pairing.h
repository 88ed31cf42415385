#pragma once
// The connections a two-socket server has taken in but not yet made into a
// link. The protocol has no handshake, so all that ties a client's two
// connections together is the address they come from and their order (a
// client connects port 1 first): a port-2 connection is paired with the most
// recent port-1 connection of its address taken in before it, the newest
// port-2 connection first. A connection that finds no partner within the
// time limit, or whose peer goes, is closed; it never shifts the pairing of
// anyone else.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/core_network_common.h"

class link_pairing {
 public:
  // How many connections one address, and all addresses together, may keep
  // waiting on each port; beyond that the oldest one is closed.
  static constexpr size_t kPerAddress = 4;
  static constexpr size_t kTotal = 64;

  explicit link_pairing(uint32_t limit_ms) : limit_ms_(limit_ms) {}
  link_pairing(const link_pairing&) = delete;
  link_pairing& operator=(const link_pairing&) = delete;
  ~link_pairing() { close_all(); }

  // Keeps a connection taken in on port 1 or 2 from `address` at `now_ms`.
  void add(int port, SOCKET s, ULONG address, uint32_t now_ms);
  // Closes the connections kept longer than the limit and those whose peer
  // has gone; how many were closed.
  int expire(uint32_t now_ms);
  // Takes a port-1 and a port-2 connection of one address out of the pool;
  // false when no two pair.
  bool take(SOCKET& first, SOCKET& second);
  // Whether take would find a pair.
  bool ready() const;
  // Connections kept on a port (1 or 2).
  size_t waiting(int port) const { return side(port).size(); }
  void close_all();

 private:
  struct pending {
    SOCKET s;
    ULONG address;
    uint32_t since;  // ms
    uint64_t order;  // arrival, for "most recent"
  };
  std::vector<pending>& side(int port) { return port == 1 ? first_ : second_; }
  const std::vector<pending>& side(int port) const { return port == 1 ? first_ : second_; }
  // Index of the newest port-1 connection that came before `second` from its
  // address, or -1.
  int newest_first(const pending& second) const;

  uint32_t limit_ms_;
  uint64_t next_order_ = 0;
  std::vector<pending> first_;   // port 1, in arrival order
  std::vector<pending> second_;  // port 2, in arrival order
};
