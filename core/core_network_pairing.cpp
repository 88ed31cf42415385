#include "core/core_network_pairing.h"

#include <algorithm>

void link_pairing::add(int port, SOCKET s, ULONG address, uint32_t now_ms) {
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
  v.push_back({s, address, now_ms, next_order_++});
}

int link_pairing::expire(uint32_t now_ms) {
  int closed = 0;
  for (std::vector<pending>* v : {&first_, &second_}) {
    auto stale = [&](const pending& p) {
      if (now_ms - p.since < limit_ms_ && !net_peer_gone(p.s)) return false;
      closesocket(p.s);
      closed++;
      return true;
    };
    v->erase(std::remove_if(v->begin(), v->end(), stale), v->end());
  }
  return closed;
}

int link_pairing::newest_first(const pending& second) const {
  for (int i = static_cast<int>(first_.size()) - 1; i >= 0; i--)
    if (first_[i].address == second.address && first_[i].order < second.order) return i;
  return -1;
}

bool link_pairing::take(SOCKET& first, SOCKET& second) {
  for (int j = static_cast<int>(second_.size()) - 1; j >= 0; j--) {
    const int i = newest_first(second_[j]);
    if (i < 0) continue;
    first = first_[i].s;
    second = second_[j].s;
    first_.erase(first_.begin() + i);
    second_.erase(second_.begin() + j);
    return true;
  }
  return false;
}

bool link_pairing::ready() const {
  return std::any_of(second_.begin(), second_.end(), [this](const pending& p) { return newest_first(p) >= 0; });
}

void link_pairing::close_all() {
  for (std::vector<pending>* v : {&first_, &second_}) {
    for (const pending& p : *v) closesocket(p.s);
    v->clear();
  }
}
