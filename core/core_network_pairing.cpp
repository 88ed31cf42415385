#include "core/core_network_pairing.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// Whether tick a is earlier than tick b (the counter wraps).
bool earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

// The order of arrival: a connection first seen in an earlier take-in came
// first; within one take-in, the one the system recorded earlier (to the
// millisecond), and when that is equal the one taken in first (a take-in
// reads port 1's queue before port 2's).
bool link_pairing::came_before(const pending& a, const pending& b) {
  if (a.take_in != b.take_in) return a.take_in < b.take_in;
  if (a.arrival != b.arrival) return earlier(a.arrival, b.arrival);
  return a.serial < b.serial;
}

// Taken in together and too close to tell which came first: the system
// keeps arrivals in scheduler ticks (1 to 10 ms), and two ages read one after
// the other can differ by a tick.
bool link_pairing::same_moment(const pending& a, const pending& b) {
  const uint32_t apart = earlier(a.arrival, b.arrival) ? b.arrival - a.arrival : a.arrival - b.arrival;
  return a.take_in == b.take_in && apart <= kArrivalSlackMs;
}

void link_pairing::drop_oldest_of(ULONG address, std::vector<pending>* only) {
  std::vector<pending>* in = nullptr;
  size_t at = 0;
  for (std::vector<pending>* v : {&first_, &second_}) {
    if (only && v != only) continue;
    for (size_t i = 0; i < v->size(); i++) {
      if ((*v)[i].address != address || (in && !came_before((*v)[i], (*in)[at]))) continue;
      in = v;
      at = i;
    }
  }
  if (!in) return;
  closesocket((*in)[at].s);
  in->erase(in->begin() + static_cast<std::ptrdiff_t>(at));
  closed_.unpaired++;
}

ULONG link_pairing::busiest_address() const {
  struct holding {
    size_t count = 0;
    const pending* oldest = nullptr;
  };
  std::map<ULONG, holding> by_address;
  for (const std::vector<pending>* v : {&first_, &second_}) {
    for (const pending& p : *v) {
      holding& h = by_address[p.address];
      h.count++;
      if (!h.oldest || came_before(p, *h.oldest)) h.oldest = &p;
    }
  }
  ULONG busiest = 0;
  const holding* most = nullptr;
  for (const auto& [address, h] : by_address) {
    if (most && (h.count < most->count || (h.count == most->count && !came_before(*h.oldest, *most->oldest)))) continue;
    busiest = address;
    most = &h;
  }
  return busiest;
}

void link_pairing::add(int port, SOCKET s, ULONG address, uint32_t arrival_ms) {
  std::vector<pending>& v = side(port);
  // One address keeps as many half links on a port as the table can serve
  // (players behind one router join together), giving up its oldest beyond
  // that; a full pool takes from the address holding the most, so that
  // strays from a few addresses cannot push out a player's lone half.
  const auto same_address = [address](const pending& p) { return p.address == address; };
  if (static_cast<size_t>(std::count_if(v.begin(), v.end(), same_address)) >= per_address_)
    drop_oldest_of(address, &v);
  if (first_.size() + second_.size() >= kTotal) drop_oldest_of(busiest_address(), nullptr);
  v.push_back({s, address, arrival_ms, take_in_, next_serial_++});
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

void link_pairing::settle(uint32_t now_ms, bool slot_open) {
  std::vector<fate> fate1, fate2;
  if (!second_.empty()) pair_up(now_ms, fate1, fate2);
  // Only then does time run out: a link complete when the server looks is
  // never broken up for being late.
  auto keep_waiting = [&](std::vector<pending>& v, const std::vector<fate>& f) {
    auto leaves = [&](size_t i) { return (!f.empty() && f[i] != fate::waits) || now_ms - v[i].arrival >= limits_.wait_ms; };
    size_t i = 0;
    while (i < v.size() && !leaves(i)) i++;
    if (i == v.size()) return;  // the common case, with nothing to move
    std::vector<pending> kept(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i));
    for (; i < v.size(); i++) {
      if (!leaves(i)) {
        kept.push_back(v[i]);
        continue;
      }
      if (f.empty() || f[i] != fate::paired) {
        closesocket(v[i].s);
        closed_.unpaired++;
      }
    }
    v.swap(kept);
  };
  keep_waiting(first_, fate1);
  keep_waiting(second_, fate2);
  if (slot_open) return;
  auto waited_enough = [&](const link& l) {
    if (now_ms - l.complete < limits_.wait_ms) return false;
    close_link(l);
    closed_.turned_away++;
    return true;
  };
  links_.erase(std::remove_if(links_.begin(), links_.end(), waited_enough), links_.end());
}

void link_pairing::pair_up(uint32_t now_ms, std::vector<fate>& fate1, std::vector<fate>& fate2) {
  fate1.assign(first_.size(), fate::waits);
  fate2.assign(second_.size(), fate::waits);
  std::vector<size_t> partner(second_.size());
  // The oldest (or newest) port-1 connection of port-2 connection j's
  // address that `fits` and is still there; -1 for none. What has left pairs
  // with nothing, so that it cannot take the partner of a connection that
  // stays.
  auto find_first = [&](size_t j, auto fits, bool newest) {
    for (;;) {
      int found = -1;
      for (size_t i = 0; i < first_.size(); i++) {
        if (fate1[i] != fate::waits || first_[i].address != second_[j].address || !fits(first_[i])) continue;
        if (found < 0 || came_before(first_[i], first_[found]) != newest) found = static_cast<int>(i);
      }
      if (found < 0 || !net_peer_gone(first_[found].s)) return found;
      fate1[found] = fate::gone;
    }
  };
  auto oldest_first = [&](size_t j, auto fits) { return find_first(j, fits, false); };
  auto join = [&](size_t j, int i) {
    if (i < 0) return;
    if (net_peer_gone(second_[j].s)) {
      fate2[j] = fate::gone;
      return;
    }
    fate1[i] = fate2[j] = fate::paired;
    partner[j] = static_cast<size_t>(i);
  };
  // Port-2 connections in order of arrival: the first to come is served first.
  std::vector<size_t> order(second_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return came_before(second_[a], second_[b]); });
  // In order: a port-2 connection takes the oldest waiting port-1 connection
  // of its address that came before it (a client connects port 1 first), of
  // those that came less than kStrayMs before the newest of them: one that
  // had waited that long when another came is a stray (a client's port 1
  // whose second connect failed, say), not the partner of a later join.
  for (size_t j : order) {
    const auto before = [&](const pending& p) { return came_before(p, second_[j]); };
    const int newest = find_first(j, before, true);
    if (newest < 0) continue;
    const uint32_t newest_arrival = first_[static_cast<size_t>(newest)].arrival;
    join(j, oldest_first(j, [&](const pending& p) {
           return before(p) && static_cast<int32_t>(newest_arrival - p.arrival) < static_cast<int32_t>(kStrayMs);
         }));
  }
  // Out of order: one that found none (its port 1 was held up on the way)
  // takes the oldest port-1 connection of its address that came after it,
  // once that one has waited reorder_ms without a port 2 of its own, or at
  // once when the two were taken in at the same moment.
  for (size_t j : order) {
    if (fate2[j] != fate::waits) continue;
    join(j, oldest_first(j, [&](const pending& p) {
           return came_before(second_[j], p) &&
                  (now_ms - p.arrival >= limits_.reorder_ms || same_moment(second_[j], p));
         }));
  }
  for (size_t j : order)
    if (fate2[j] == fate::paired) keep_link(first_[partner[j]].s, second_[j].s, second_[j].address, now_ms);
}

void link_pairing::sweep() {
  std::vector<SOCKET> all;
  for (const std::vector<pending>* v : {&first_, &second_})
    for (const pending& p : *v) all.push_back(p.s);
  for (const link& l : links_) {
    all.push_back(l.first);
    all.push_back(l.second);
  }
  if (all.empty()) return;
  const std::vector<bool> gone = net_peers_gone(all);
  size_t at = 0;
  for (std::vector<pending>* v : {&first_, &second_}) {
    std::vector<pending> kept;
    for (const pending& p : *v) {
      if (!gone[at++]) {
        kept.push_back(p);
        continue;
      }
      closesocket(p.s);
      closed_.unpaired++;
    }
    v->swap(kept);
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
    if (net_peer_gone(l.first) || net_peer_gone(l.second)) {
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
  for (std::vector<pending>* v : {&first_, &second_}) {
    for (const pending& p : *v) closesocket(p.s);
    v->clear();
  }
  for (const link& l : links_) close_link(l);
  links_.clear();
  closed_ = {};
}
