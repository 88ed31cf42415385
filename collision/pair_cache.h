#pragma once
// What a collision model remembers of the pairs it keeps (mesh_model.h): one
// record per partner, found by the partner's serial in an open-addressing
// table. The table is laid out anew when three quarters full: larger while
// most of its records were asked for lately, otherwise smaller, keeping only
// those. All tables together hold at most the slots of one budget; past it
// a pair is not remembered and gets a full test each time it is asked.
//
// Threads: a cache belongs to its model and is used by one thread at a time,
// as the model is; the budget all caches share is taken from and given back
// atomically, so models may be made and freed on any thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// What is known about a pair, kept by the model of the two with the lower
// serial (first), so each pair has one record whichever way it is asked.
struct pair_record {
  uint64_t second = 0;                   // the other model's serial; 0: a free slot
  uint64_t first_at = 0, second_at = 0;  // the placements the answer holds for
  int32_t first_triangle = -1, second_triangle = -1;  // a pair that touched; -1: none
  bool hit = false;
  bool used = false;  // asked for since the table was last laid out
};

// The slots that a set of caches may hold together.
class pair_slot_budget {
 public:
  explicit pair_slot_budget(size_t limit) : limit_(limit) {}
  pair_slot_budget(const pair_slot_budget&) = delete;
  pair_slot_budget& operator=(const pair_slot_budget&) = delete;

  // The one budget of every model in the process: 2 Mi slots, 64 MiB.
  static pair_slot_budget& process();

  // False, nothing taken, when the slots would pass the limit.
  bool take(size_t slots);
  void give_back(size_t slots) { held_ -= slots; }
  size_t held() const { return held_.load(); }

 private:
  const size_t limit_;
  std::atomic<size_t> held_{0};
};

class pair_cache {
 public:
  explicit pair_cache(pair_slot_budget& budget = pair_slot_budget::process()) : budget_(budget) {}
  ~pair_cache() { budget_.give_back(slots_.size()); }
  pair_cache(const pair_cache&) = delete;
  pair_cache& operator=(const pair_cache&) = delete;

  // The record of the pair with this partner, or null when none is kept.
  pair_record* find(uint64_t second);
  // A new record for this partner (not yet kept), with only `second` set;
  // null when there is no room. Records found before may move.
  pair_record* add(uint64_t second);

 private:
  bool lay_out(size_t count, bool asked_only);

  pair_slot_budget& budget_;
  std::vector<pair_record> slots_;  // a power of two in size, or empty
  size_t filled_ = 0;
};
