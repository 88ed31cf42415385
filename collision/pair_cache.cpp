#include "collision/pair_cache.h"

#include <exception>

pair_slot_budget& pair_slot_budget::process() {
  static pair_slot_budget budget(size_t{1} << 21);
  return budget;
}

bool pair_slot_budget::take(size_t slots) {
  size_t now = held_.load();
  do {
    if (now + slots > limit_) return false;
  } while (!held_.compare_exchange_weak(now, now + slots));
  return true;
}

namespace {
size_t slot_of(uint64_t serial, size_t mask) {
  return static_cast<size_t>((serial * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

pair_record* pair_cache::find(uint64_t second) {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = slot_of(second, mask);; i = (i + 1) & mask) {
    if (slots_[i].second == second) return &slots_[i];
    if (slots_[i].second == 0) return nullptr;
  }
}

pair_record* pair_cache::add(uint64_t second) {
  if (4 * (filled_ + 1) > 3 * slots_.size()) {
    size_t asked = 1;  // the one about to come
    for (const pair_record& r : slots_) asked += r.second != 0 && r.used;
    // Records mostly asked for lately all stay, in a larger table; mostly
    // records no longer asked for (partners gone or far away) leave. Past
    // the budget a table only sheds.
    const bool grow = 4 * asked > filled_ + 1;
    if (!(grow && lay_out(filled_ + 1, false)) && !lay_out(asked, true)) return nullptr;
  }
  const size_t mask = slots_.size() - 1;
  size_t i = slot_of(second, mask);
  while (slots_[i].second != 0) i = (i + 1) & mask;
  filled_++;
  slots_[i].second = second;
  return &slots_[i];
}

// A table at most half full with `count` records: those of the old table
// (only those asked for since the last lay-out when `asked_only`), each
// counted as not asked for yet, and room for one more. False, the table as
// it was, when it would pass the budget or there is no memory.
bool pair_cache::lay_out(size_t count, bool asked_only) {
  size_t size = 8;
  while (size < 2 * count) size *= 2;
  const size_t before = slots_.size();
  const size_t more = size > before ? size - before : 0;
  if (!budget_.take(more)) return false;
  std::vector<pair_record> old;
  try {
    old.swap(slots_);
    slots_.resize(size);
  } catch (const std::exception&) {
    slots_.swap(old);
    budget_.give_back(more);
    return false;
  }
  budget_.give_back(before + more - size);  // what a smaller table frees
  filled_ = 0;
  for (pair_record& r : old) {
    if (r.second == 0 || (asked_only && !r.used)) continue;
    r.used = false;
    *add(r.second) = r;
  }
  return true;
}
