#include "core/core_network_pairing.h"

#include <algorithm>

namespace {

// Whether tick a is earlier than tick b (the counter wraps).
bool earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

bool link_pairing::came_before(const pending& a, const pending& b) {
  if (a.take_in != b.take_in) return a.take_in < b.take_in;
  if (a.arrival != b.arrival) return earlier(a.arrival, b.arrival);
  return a.serial < b.serial;
}

bool link_pairing::nearer_partner(const pending& a, const pending& b, const pending& second) {
  if (a.arrival == b.arrival && a.arrival == second.arrival) return false;
  return came_before(a, b);
}

bool link_pairing::same_moment(const pending& a, const pending& b) {
  const uint32_t apart = earlier(a.arrival, b.arrival) ? b.arrival - a.arrival : a.arrival - b.arrival;
  return a.take_in == b.take_in && apart <= kArrivalSlackMs;
}

void link_pairing::add(int port, SOCKET s, ULONG address, uint32_t arrival_ms) {
  std::vector<pending>& v = side(port);
  const auto same_address = [address](const pending& p) { return p.address == address; };
  if (static_cast<size_t>(std::count_if(v.begin(), v.end(), same_address)) >= kPerAddress) {
    auto oldest = std::find_if(v.begin(), v.end(), same_address);
    closesocket(oldest->s);
    v.erase(oldest);
  }
  if (v.size() >= kTotal) {
    closesocket(v.front().s);
    v.erase(v.begin());
  }
  v.push_back({s, address, arrival_ms, take_in_, next_serial_++});
}

void link_pairing::make_link(size_t first_index, size_t second_index) {
  const ULONG address = first_[first_index].address;
  const auto same_address = [address](const link& l) { return l.address == address; };
  if (static_cast<size_t>(std::count_if(links_.begin(), links_.end(), same_address)) >= kPerAddress) {
    auto oldest = std::find_if(links_.begin(), links_.end(), same_address);
    closesocket(oldest->first);
    closesocket(oldest->second);
    links_.erase(oldest);
  }
  if (links_.size() >= kTotal) {
    closesocket(links_.front().first);
    closesocket(links_.front().second);
    links_.pop_front();
  }
  links_.push_back({first_[first_index].s, second_[second_index].s, address});
  first_.erase(first_.begin() + static_cast<std::ptrdiff_t>(first_index));
  second_.erase(second_.begin() + static_cast<std::ptrdiff_t>(second_index));
}

int link_pairing::newest_first_before(const pending& second) const {
  int found = -1;
  for (size_t i = 0; i < first_.size(); i++) {
    const pending& p = first_[i];
    if (p.address != second.address || !came_before(p, second)) continue;
    if (found < 0 || nearer_partner(first_[found], p, second)) found = static_cast<int>(i);
  }
  return found;
}

int link_pairing::oldest_first_after(const pending& second, uint32_t now_ms) const {
  int found = -1;
  for (size_t i = 0; i < first_.size(); i++) {
    const pending& p = first_[i];
    if (p.address != second.address || !came_before(second, p)) continue;
    if (now_ms - p.arrival < reorder_ms_ && !same_moment(second, p)) continue;
    if (found < 0 || came_before(p, first_[found])) found = static_cast<int>(i);
  }
  return found;
}

int link_pairing::drop_halves(bool (*leaves)(const pending&, uint32_t, uint32_t), uint32_t now_ms) {
  int closed = 0;
  for (std::vector<pending>* v : {&first_, &second_}) {
    auto drop = [&](const pending& p) {
      if (!leaves(p, now_ms, limit_ms_)) return false;
      closesocket(p.s);
      closed++;
      return true;
    };
    v->erase(std::remove_if(v->begin(), v->end(), drop), v->end());
  }
  return closed;
}

int link_pairing::settle(uint32_t now_ms) {
  // What has left pairs with nothing: it goes first, so that it cannot take
  // the partner of a connection that stays.
  int closed = drop_halves([](const pending& p, uint32_t, uint32_t) { return net_peer_gone(p.s); }, now_ms);
  for (size_t j = second_.size(); j-- > 0;) {
    const int i = newest_first_before(second_[j]);
    if (i >= 0) make_link(static_cast<size_t>(i), j);
  }
  for (size_t j = 0; j < second_.size();) {
    const int i = oldest_first_after(second_[j], now_ms);
    if (i >= 0)
      make_link(static_cast<size_t>(i), j);
    else
      j++;
  }
  // Only then does time run out: a link complete when the server looks is
  // never broken up for being late.
  closed += drop_halves([](const pending& p, uint32_t now, uint32_t limit) { return now - p.arrival >= limit; }, now_ms);
  auto gone = [&](const link& l) {
    if (!net_peer_gone(l.first) && !net_peer_gone(l.second)) return false;
    closesocket(l.first);
    closesocket(l.second);
    closed += 2;
    return true;
  };
  links_.erase(std::remove_if(links_.begin(), links_.end(), gone), links_.end());
  return closed;
}

bool link_pairing::take(SOCKET& first, SOCKET& second) {
  if (links_.empty()) return false;
  first = links_.front().first;
  second = links_.front().second;
  links_.pop_front();
  return true;
}

void link_pairing::close_all() {
  for (std::vector<pending>* v : {&first_, &second_}) {
    for (const pending& p : *v) closesocket(p.s);
    v->clear();
  }
  for (const link& l : links_) {
    closesocket(l.first);
    closesocket(l.second);
  }
  links_.clear();
}
