#include "core/network/core_network_pairing.h"

#include <algorithm>

namespace {

// Whether tick a is earlier than tick b (the counter wraps).
bool earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

// Milliseconds from a to b (negative when b is earlier).
int32_t apart(uint32_t a, uint32_t b) { return static_cast<int32_t>(b - a); }

}  // namespace

bool link_pairing::later_first::operator()(const timed& a, const timed& b) const { return earlier(b.at, a.at); }

void link_pairing::set_descriptor_limit(size_t sockets) {
  const size_t floor = 2 * kPerAddressFloor;
  capacity_ = sockets == 0 ? kMostHalves : std::min(kMostHalves, std::max(sockets / 2, floor));
}

void link_pairing::touch(ULONG address, bucket& b) {
  if (b.changed) return;
  b.changed = true;
  changed_.push_back(address);
}

void link_pairing::reindex(ULONG address, bucket& b) {
  if (std::get<0>(b.load) > 0) load_.erase(b.load);
  const size_t count = b.first.size() + b.second.size();
  b.load = {};
  if (count == 0) return;
  uint64_t oldest = UINT64_MAX;
  if (!b.first.empty()) oldest = b.first.front().serial;
  if (!b.second.empty()) oldest = std::min(oldest, b.second.front().serial);
  b.load = {count, ~oldest, address};
  load_.insert(b.load);
}

void link_pairing::remove_half(ULONG address, int port, size_t index, bool closes) {
  bucket& b = buckets_.at(address);
  std::deque<half>& v = side(b, port);
  if (closes && v[index].s) {
    closesocket(v[index].s);
    closed_.unpaired++;
  }
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(index));
  (port == 1 ? waiting1_ : waiting2_)--;
  reindex(address, b);
  touch(address, b);
}

void link_pairing::drop_oldest_of(ULONG address, int port) {
  bucket& b = buckets_.at(address);
  if (port == 0) {
    if (b.first.empty()) port = 2;
    else if (b.second.empty()) port = 1;
    else port = b.first.front().serial < b.second.front().serial ? 1 : 2;
  }
  if (!side(b, port).empty()) remove_half(address, port, 0, true);
}

void link_pairing::add(int port, SOCKET s, ULONG address, uint32_t arrival_ms) {
  bucket& b = buckets_[address];
  // One address keeps as many half links on a port as the table can serve
  // (players behind one router join together), giving up its oldest beyond
  // that; a full pool takes from the address holding the most.
  if (side(b, port).size() >= per_address_) drop_oldest_of(address, port);
  if (waiting1_ + waiting2_ >= capacity_ && !load_.empty()) drop_oldest_of(std::get<2>(*load_.rbegin()), 0);
  const uint64_t serial = next_serial_++;
  side(b, port).push_back({s, arrival_ms, take_in_, serial});
  (port == 1 ? waiting1_ : waiting2_)++;
  reindex(address, b);
  touch(address, b);
  expiries_.push({arrival_ms, address, port, serial});
}

void link_pairing::close_link(const link& l) {
  closesocket(l.first);
  closesocket(l.second);
}

void link_pairing::keep_link(SOCKET first, SOCKET second, ULONG address, uint32_t now_ms) {
  const auto same_address = [address](const link& l) { return l.address == address; };
  const link made = {first, second, address, now_ms};
  // More links of one address than the table can serve, or more than the
  // pool holds: the newcomer is told at once rather than kept waiting.
  if (links_.size() >= kTotalLinks ||
      static_cast<size_t>(std::count_if(links_.begin(), links_.end(), same_address)) >= per_address_) {
    close_link(made);
    closed_.turned_away++;
    return;
  }
  links_.push_back(made);
}

void link_pairing::join(ULONG address, const half& first, const half& second, uint32_t now_ms) {
  const bool gone = !first.s || !second.s || net_client_gone(first.s, false) || net_client_gone(second.s, true);
  if (!gone) {
    keep_link(first.s, second.s, address, now_ms);
    return;
  }
  for (SOCKET s : {first.s, second.s}) {
    if (!s) continue;
    closesocket(s);
    closed_.unpaired++;
  }
}

// The order of arrival: a connection first seen in an earlier take-in came
// first; within one take-in, the one recorded in an earlier tick.
bool link_pairing::after(const half& a, const half& b) {
  return a.take_in != b.take_in ? a.take_in > b.take_in : earlier(b.arrival, a.arrival);
}

bool link_pairing::tied(const half& a, const half& b) { return a.take_in == b.take_in && a.arrival == b.arrival; }

void link_pairing::matching::pair(size_t first, size_t second) {
  taken1[first] = taken2[second] = true;
  pairs.emplace_back(first, second);
}

size_t link_pairing::unexplained_after(const bucket& b, size_t j, size_t next) {
  size_t unexplained = 0, waiting_firsts = 0;
  for (size_t k = next, later = j + 1; later < b.second.size(); later++) {
    for (; k < b.first.size() && !after(b.first[k], b.second[later]); k++) waiting_firsts++;
    if (waiting_firsts > 0) waiting_firsts--;
    else unexplained++;
  }
  return unexplained;
}

size_t link_pairing::pair_in_order(ULONG address, const bucket& b, uint32_t now_ms, matching& m) {
  const std::deque<half>& firsts = b.first;
  std::vector<size_t> open;  // port 1s up to the current port 2, not yet taken
  size_t next = 0;
  for (size_t j = 0; j < b.second.size(); j++) {
    const half& q = b.second[j];
    while (next < firsts.size() && !after(firsts[next], q)) open.push_back(next++);
    size_t in_tick = open.size();  // those in q's own tick are on top
    while (in_tick > 0 && tied(firsts[open[in_tick - 1]], q)) in_tick--;
    const bool before = in_tick > 0, same_tick = in_tick < open.size();
    if (!before && !same_tick) continue;
    size_t pick = before ? in_tick - 1 : in_tick;
    // The newest before q (b) or the first of its tick (t)? b, when it came
    // as shortly before q as a client's own two connects do, or when every
    // port 1 of the tick has a port 2 of its own after q: b's client's
    // connects straddled a tick, and the next joins came in the tick of its
    // port 2. Otherwise t, once it has waited reorder_ms without a port 2
    // of its own (b is a port 1 left waiting); until then q and the port 2s
    // after it wait.
    if (before && same_tick && apart(firsts[open[in_tick - 1]].arrival, q.arrival) >= static_cast<int32_t>(kOwnConnectsMs) &&
        unexplained_after(b, j, next) < open.size() - in_tick) {
      if (apart(q.arrival, now_ms) < static_cast<int32_t>(limits_.reorder_ms)) {
        repairs_.push({q.arrival + limits_.reorder_ms, address, 0, 0});
        return j;
      }
      pick = in_tick;
    }
    m.pair(open[pick], j);
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return b.second.size();
}

void link_pairing::pair_out_of_order(ULONG address, const bucket& b, size_t decided, uint32_t now_ms, matching& m) {
  for (size_t j = 0; j < decided; j++) {
    if (m.taken2[j]) continue;
    int soonest = -1;  // the oldest port 1 after it, to look again when that one is due
    for (size_t i = 0; i < b.first.size(); i++) {
      if (m.taken1[i] || !after(b.first[i], b.second[j])) continue;
      if (soonest < 0) soonest = static_cast<int>(i);
      if (apart(b.first[i].arrival, now_ms) < static_cast<int32_t>(limits_.reorder_ms)) continue;
      m.pair(i, j);
      soonest = -1;
      break;
    }
    if (soonest >= 0) repairs_.push({b.first[static_cast<size_t>(soonest)].arrival + limits_.reorder_ms, address, 0, 0});
  }
}

void link_pairing::pair_bucket(ULONG address, bucket& b, uint32_t now_ms) {
  matching m;
  m.taken1.assign(b.first.size(), false);
  m.taken2.assign(b.second.size(), false);
  // In order: each port 2 takes the newest port 1 not yet taken that came
  // before it. Out of order: one that found none (its port 1 held up on the
  // way) takes the oldest port 1 after it that has waited reorder_ms.
  const size_t decided = pair_in_order(address, b, now_ms, m);
  pair_out_of_order(address, b, decided, now_ms, m);
  if (m.pairs.empty()) return;

  std::vector<std::pair<half, half>> made;
  for (auto [i, j] : m.pairs) made.emplace_back(b.first[i], b.second[j]);
  const auto keep = [](std::deque<half>& v, const std::vector<bool>& taken) {
    std::deque<half> kept;
    for (size_t i = 0; i < v.size(); i++)
      if (!taken[i]) kept.push_back(v[i]);
    v.swap(kept);
  };
  keep(b.first, m.taken1);
  keep(b.second, m.taken2);
  waiting1_ -= made.size();
  waiting2_ -= made.size();
  reindex(address, b);
  // In the order of the port 2s: the first to come is served first.
  std::sort(made.begin(), made.end(), [](const auto& x, const auto& y) { return x.second.serial < y.second.serial; });
  for (const auto& [first, second] : made) join(address, first, second, now_ms);
}

void link_pairing::expire(uint32_t now_ms) {
  while (!expiries_.empty() && apart(expiries_.top().at, now_ms) >= static_cast<int32_t>(limits_.wait_ms)) {
    const timed t = expiries_.top();
    expiries_.pop();
    auto it = buckets_.find(t.address);
    if (it == buckets_.end()) continue;
    std::deque<half>& v = side(it->second, t.port);
    const auto at = std::lower_bound(v.begin(), v.end(), t.serial,
                                     [](const half& h, uint64_t serial) { return h.serial < serial; });
    if (at != v.end() && at->serial == t.serial)
      remove_half(t.address, t.port, static_cast<size_t>(at - v.begin()), true);
  }
}

void link_pairing::settle(uint32_t now_ms, bool slot_open) {
  while (!repairs_.empty() && apart(repairs_.top().at, now_ms) >= 0) {
    auto it = buckets_.find(repairs_.top().address);
    if (it != buckets_.end()) touch(it->first, it->second);
    repairs_.pop();
  }
  for (size_t k = 0; k < changed_.size(); k++) {
    auto it = buckets_.find(changed_[k]);
    if (it != buckets_.end() && !it->second.first.empty() && !it->second.second.empty())
      pair_bucket(it->first, it->second, now_ms);
  }
  // Only then does time run out: a link complete when the server looks is
  // never broken up for being late.
  expire(now_ms);
  for (ULONG address : changed_) {
    auto it = buckets_.find(address);
    if (it == buckets_.end()) continue;
    it->second.changed = false;
    if (it->second.first.empty() && it->second.second.empty()) buckets_.erase(it);
  }
  changed_.clear();
  if (slot_open) return;
  auto waited_enough = [&](const link& l) {
    if (apart(l.complete, now_ms) < static_cast<int32_t>(limits_.wait_ms)) return false;
    close_link(l);
    closed_.turned_away++;
    return true;
  };
  links_.erase(std::remove_if(links_.begin(), links_.end(), waited_enough), links_.end());
}

void link_pairing::sweep() {
  std::vector<SOCKET> all;
  std::vector<bool> server_reads;
  for (auto& [address, b] : buckets_) {
    for (int port : {1, 2}) {
      for (const half& h : side(b, port)) {
        if (!h.s) continue;
        all.push_back(h.s);
        server_reads.push_back(port == 2);
      }
    }
  }
  for (const link& l : links_) {
    all.insert(all.end(), {l.first, l.second});
    server_reads.insert(server_reads.end(), {false, true});
  }
  if (all.empty()) return;
  const std::vector<bool> gone = net_clients_gone(all, server_reads);
  size_t at = 0;
  for (auto& [address, b] : buckets_) {
    for (int port : {1, 2}) {
      for (half& h : side(b, port)) {
        if (!h.s || !gone[at++]) continue;
        closesocket(h.s);  // its place stays, so that its partner goes with it
        h.s = 0;
        closed_.unpaired++;
        touch(address, b);
      }
    }
  }
  std::deque<link> kept;
  for (const link& l : links_) {
    const bool left = gone[at] || gone[at + 1];
    at += 2;
    if (!left) {
      kept.push_back(l);
      continue;
    }
    close_link(l);
    closed_.unpaired += 2;
  }
  links_.swap(kept);
}

bool link_pairing::take(SOCKET& first, SOCKET& second) {
  while (!links_.empty()) {
    const link l = links_.front();
    links_.pop_front();
    if (net_client_gone(l.first, false) || net_client_gone(l.second, true)) {
      close_link(l);
      closed_.unpaired += 2;
      continue;
    }
    first = l.first;
    second = l.second;
    return true;
  }
  return false;
}

link_pairing::closed link_pairing::report() {
  const closed r = closed_;
  closed_ = {};
  return r;
}

void link_pairing::close_all() {
  for (auto& [address, b] : buckets_)
    for (int port : {1, 2})
      for (const half& h : side(b, port))
        if (h.s) closesocket(h.s);
  buckets_.clear();
  load_.clear();
  changed_.clear();
  expiries_ = {};
  repairs_ = {};
  waiting1_ = waiting2_ = 0;
  for (const link& l : links_) close_link(l);
  links_.clear();
  closed_ = {};
}
