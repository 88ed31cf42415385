#pragma once
// The connections a two-socket server has taken in but not yet handed out as
// links. The protocol has no handshake: a client connects port 1, then port
// 2, and sends nothing that names it, so all that ties its two connections
// together is the address they come from and the order they arrive in.
// Connections of other addresses never shift anyone's pairing.
//
// Within one address, a port-2 connection takes the newest port-1
// connection that came before it and is not yet taken. A player's own port
// 1 is the last of its address to come before its port 2 unless another
// join of the address overlaps its own (another port 1 arrives between its
// two), so players who join one after another are never crossed, whatever
// port-1 connections were left waiting before them (a stray, or a client
// whose second connect failed and that keeps its first open): those are
// passed over and wait out their time limit.
//
// The system records arrivals in scheduler ticks. Two connections taken in
// together and recorded in the same tick cannot be ordered by time: of the
// port-1 connections in the tick of a port 2, the first is taken. When a
// port 1 also came before that tick, it is the port 2's own if it came less
// than kOwnConnectsMs before it, or if every port 1 of the tick gets a port
// 2 of its own (a client whose two connects straddled a tick, the next
// joins in the tick of its port 2); otherwise it is a port 1 left waiting,
// and the port 2 takes one of its tick once that one has waited reorder_ms
// without a port 2 of its own. A port 1 left waiting less than
// kOwnConnectsMs before a client whose two connects fell in one tick cannot
// be told from that client's own. A port 2 whose port 1 comes later (held
// up on the way) takes the oldest port 1 that came after it once that one
// has waited reorder_ms without a port 2 of its own.
//
// A half link whose client has gone stays in that order until it is paired,
// so that it takes its partner with it instead of leaving that partner to
// take a later join's; a link with a gone half is never handed out. Gone
// means the client can no longer be served: a port-2 connection (the one
// the server reads) is gone once its client stops sending (a close, a
// half-close or a reset); a port-1 connection, which the server only writes
// to, is gone only once its client can no longer read (a reset), as a
// client may half-close the port it never sends on.
//
// A half link is closed when the wait limit has passed since it arrived; a
// complete link waits for a slot as long as both its clients stay, and is
// turned away (closed, so that its client sees its link end) once it has
// waited the same limit while every slot was taken.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <queue>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/network/core_network_common.h"

class link_pairing {
 public:
  // Half links all addresses together may keep waiting, on both ports: what
  // the pool may take in memory. The descriptors the process may hold can
  // make it fewer (set_descriptor_limit). When the pool is full the address
  // holding the most gives up its oldest, so a player's half, which waits
  // only for its own port 2, outlasts the strays of any other address.
  static constexpr size_t kMostHalves = 4096;
  // Complete links that may wait for a slot; beyond that a newcomer is
  // turned away.
  static constexpr size_t kTotalLinks = 64;
  // Half links one address may keep waiting on each port (and complete links
  // waiting for a slot): what the table can serve, and never fewer than this.
  static constexpr size_t kPerAddressFloor = 4;
  // How far apart one client's two connects come, at least, where the
  // pairing must tell a client's own port 1 from one left waiting before it
  // (see above).
  static constexpr uint32_t kOwnConnectsMs = 100;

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
    int unpaired = 0;     // half links (and links whose client left before a slot)
    int turned_away = 0;  // complete links for which no slot came
  };

  explicit link_pairing(limits l) : limits_(l) {}
  link_pairing(const link_pairing&) = delete;
  link_pairing& operator=(const link_pairing&) = delete;
  ~link_pairing() { close_all(); }

  void set_limits(limits l) { limits_ = l; }
  // The table's size: one address may hold as many links as it can serve.
  void set_table_size(size_t slots) { per_address_ = slots > kPerAddressFloor ? slots : kPerAddressFloor; }
  // How many sockets the process may hold (0 for no known limit): the pool
  // takes at most half of them, leaving the rest to slots, links waiting
  // for a slot and the game's own files.
  void set_descriptor_limit(size_t sockets);
  size_t capacity() const { return capacity_; }

  // Starts a take-in: what is added from now on was seen later than
  // everything added before.
  void begin_take_in() { take_in_++; }
  // Keeps a connection from `address` that reached port 1 or 2 at
  // `arrival_ms`. Within a take-in, each port's connections are added in
  // their order of arrival, and arrivals read together (one tick apart or
  // in the same tick), so that equal arrivals mean the same tick.
  void add(int port, SOCKET s, ULONG address, uint32_t arrival_ms);
  // Pairs what pairs, then closes half links whose time is up and, when no
  // slot is open, complete links that have waited as long for one.
  void settle(uint32_t now_ms, bool slot_open);
  // One readiness check over every waiting connection: what has lost its
  // client is closed (a gone half keeps its place until it is paired).
  void sweep();
  // Takes the oldest complete link out of the pool (closing any whose client
  // has left on the way); false when none waits.
  bool take(SOCKET& first, SOCKET& second);
  bool ready() const { return !links_.empty(); }
  // Half links waiting on a port (1 or 2).
  size_t waiting(int port) const { return port == 1 ? waiting1_ : waiting2_; }
  // What was closed since the last call.
  closed report();
  void close_all();

 private:
  struct half {
    SOCKET s;  // 0 once closed, its client gone
    uint32_t arrival;  // ms
    uint64_t take_in;
    uint64_t serial;  // order of taking in
  };
  // One address's half links, each port's in order of arrival.
  struct bucket {
    std::deque<half> first, second;
    std::tuple<size_t, uint64_t, ULONG> load{};  // its key in load_ while it holds any
    bool changed = false;  // on changed_: to pair again
  };
  struct link {
    SOCKET first, second;
    ULONG address;
    uint32_t complete;  // ms
  };
  struct timed {
    uint32_t at;
    ULONG address;
    int port;
    uint64_t serial;
  };
  struct later_first {
    bool operator()(const timed& a, const timed& b) const;
  };

  static std::deque<half>& side(bucket& b, int port) { return port == 1 ? b.first : b.second; }
  // Marks a bucket to be paired again (and, once empty, forgotten).
  void touch(ULONG address, bucket& b);
  // Files a bucket's key in load_ anew: the address holding the most half
  // links is the last key, the one whose oldest came first on a tie.
  void reindex(ULONG address, bucket& b);
  void remove_half(ULONG address, int port, size_t index, bool closes);
  void drop_oldest_of(ULONG address, int port);  // port 0: either
  // What one pairing of a bucket has decided: which halves it took (by
  // index) and the pairs, port 1 then port 2.
  struct matching {
    std::vector<bool> taken1, taken2;
    std::vector<std::pair<size_t, size_t>> pairs;
    void pair(size_t first, size_t second);
  };
  static bool after(const half& a, const half& b);
  static bool tied(const half& a, const half& b);
  // How many port 2s after the j-th are left without a port 1 of their own
  // among the port 1s from `next` on (those after its tick).
  static size_t unexplained_after(const bucket& b, size_t j, size_t next);
  void pair_bucket(ULONG address, bucket& b, uint32_t now_ms);
  // Gives the first port 2 whose choice is put off (all of them: none is).
  size_t pair_in_order(ULONG address, const bucket& b, uint32_t now_ms, matching& m);
  void pair_out_of_order(ULONG address, const bucket& b, size_t decided, uint32_t now_ms, matching& m);
  // Pairs one port-1 and one port-2 connection of an address (out of their
  // lists already): a link if both clients are still there.
  void join(ULONG address, const half& first, const half& second, uint32_t now_ms);
  void keep_link(SOCKET first, SOCKET second, ULONG address, uint32_t now_ms);
  void close_link(const link& l);
  void expire(uint32_t now_ms);

  limits limits_;
  size_t per_address_ = kPerAddressFloor;
  size_t capacity_ = kMostHalves;
  uint64_t take_in_ = 0;
  uint64_t next_serial_ = 0;
  std::unordered_map<ULONG, bucket> buckets_;
  std::set<std::tuple<size_t, uint64_t, ULONG>> load_;  // (count, ~oldest serial, address)
  std::vector<ULONG> changed_;  // buckets to pair again
  // Arrivals, whose wait limit runs from them, and when a bucket is to be
  // paired again (a lone port 2's port 1 due, a choice put off): earliest
  // first, checked against the buckets when due.
  std::priority_queue<timed, std::vector<timed>, later_first> expiries_, repairs_;
  size_t waiting1_ = 0, waiting2_ = 0;
  std::deque<link> links_;  // complete, oldest first
  closed closed_;
};
