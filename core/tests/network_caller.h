#pragma once
// The two-socket servers driven frame by frame as their callers drive them:
// one that polls for a newcomer and accepts only when the poll says so, and
// one that accepts every frame before it receives; both read every slot they
// hold, echo what it says, and close a slot only when a receive on it gives
// 0. Their clients connect as a game's client does (port 1, then port 2 once
// port 1 is connected), on their own schedules, while the server runs frames.
#include "network_twin_layers.h"

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;
using ms = std::chrono::milliseconds;

enum class leaving { stays, closes, resets };

// A client that says its name on port 2 once connected and listens on port 1.
struct client {
  std::string from;  // its address
  std::string name;
  ms first_at{0};   // when it connects port 1, from the start of the scene
  ms second_at{0};  // when it connects port 2 (once port 1 is connected)
  // The index of a client whose join must be over (its port 2 connected)
  // before this one starts: joins that never overlap, however the machine's
  // load stretches the schedule.
  int after = -1;
  SOCKET first = INVALID_SOCKET, second = INVALID_SOCKET;
  bool started = false, named = false, ended = false;
  std::string heard;

  bool joined() const { return second != INVALID_SOCKET && (named || ended || connected(second)); }
  void step(const char* host, int port, ms now, const std::vector<client>& all) {
    if (!started && now >= first_at && (after < 0 || all[static_cast<size_t>(after)].joined())) {
      first = connect_nowait(host, port, from.c_str());
      started = true;
    }
    if (!started || ended) return;
    if (second == INVALID_SOCKET) {
      if (now >= second_at && connected(first)) second = connect_nowait(host, port + 1, from.c_str());
    } else if (!named && connected(second)) {
      named = send(second, name.data(), static_cast<int>(name.size()), 0) == static_cast<int>(name.size());
    }
    if (connected(first)) listen();
  }
  void listen() {
    char got[64];
    while (net_wait(first, 0)) {
      const int n = recv(first, got, sizeof got, 0);
      if (n <= 0) {
        ended = true;  // the server closed its link
        return;
      }
      heard.append(got, static_cast<size_t>(n));
    }
  }
  bool served() const { return heard == name; }
  void leave(leaving how) {
    if (how == leaving::stays) return;
    for (SOCKET* s : {&first, &second}) {
      if (*s == INVALID_SOCKET) continue;
      if (how == leaving::resets) {
        const linger reset = {1, 0};
        setsockopt(*s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
      }
      closesocket(*s);
      *s = INVALID_SOCKET;
    }
    ended = true;
  }
};

enum class caller { polls_then_accepts, accepts_every_frame };

struct setup {
  layer nw;
  caller style;
};

void PrintTo(const setup& s, std::ostream* out) {
  *out << s.nw.name << (s.style == caller::polls_then_accepts ? "_polls" : "_accepts");
}

class caller_test : public core_net_test, public ::testing::WithParamInterface<setup> {
 protected:
  const layer& nw = GetParam().nw;
  std::string server_name;
  const char* own = nullptr;
  int port = 0;
  std::vector<client> clients;
  // What the caller believes each slot holds: whether a client is there.
  std::vector<bool> held;
  int accepted = 0;
  int departures_told = 0;
  int handed_out_while_held = 0;  // a slot given again before its leaver was reported
  bool closes_on_zero = true;
  bool closes_at_end = false;
  ms frame_length = 2ms;
  clock_type::time_point scene_start = clock_type::now();
  clock_type::duration longest_call{};

  void SetUp() override {
    core_net_test::SetUp();
    server_name = own_server_name();
    own = server_name.c_str();
  }
  void TearDown() override {
    for (client& c : clients) c.leave(leaving::closes);
    nw.disconnect();
    nw.close();
    set_limits(twin_link_server::kLimits);
    core_net_test::TearDown();
  }
  std::string line(const std::string& text) const {  // the text with the layer's name
    std::string out = text;
    out.replace(out.find("NWx"), 3, nw.name);
    return out;
  }
  void set_limits(link_pairing::limits limits) {
    (std::string(nw.name) == "NW2" ? network2_server() : network3_server()).set_limits(limits);
  }
  void host(int maxclients) {
    port = free_port_pair();
    ASSERT_EQ(nw.host(port, port + 1, maxclients), 1);
    held.assign(maxclients, false);
    scene_start = clock_type::now();
  }
  // Whether loopback addresses other than 127.0.0.1 can be connected from.
  bool other_addresses() {
    SOCKET probe = raw_connect(own, port, "127.0.0.99");
    if (probe == INVALID_SOCKET) return false;
    closesocket(probe);
    return true;
  }
  template <typename Call>
  auto timed(Call call) {
    auto start = clock_type::now();
    auto result = call();
    longest_call = std::max(longest_call, clock_type::now() - start);
    return result;
  }
  // One frame of the caller: a newcomer, then what each slot it holds says,
  // answered with what it said. A caller that closes at the end of its
  // frame reads its slots first, then takes a newcomer, then closes the
  // slots that read 0.
  void frame() {
    if (!closes_at_end) newcomer();
    std::vector<int> owed;
    for (size_t k = 0; k < held.size(); k++) {
      const int slot = static_cast<int>(k);
      if (!held[k] || timed([&] { return nw.select_recv(slot); }) != 1) continue;
      char said[64];
      const int n = timed([&] { return nw.recv(slot, said, sizeof said); });
      if (n > 0) nw.send(slot, said, n);
      if (n != 0) continue;
      held[k] = false;
      departures_told++;
      if (closes_on_zero) owed.push_back(slot);
    }
    if (closes_at_end) newcomer();
    for (int slot : owed) nw.closesocket(slot);
  }
  void newcomer() {
    if (GetParam().style != caller::accepts_every_frame && timed(nw.select_conn) != 1) return;
    const int slot = timed(nw.accept);
    if (slot < 0) return;
    handed_out_while_held += held[slot];
    held[slot] = true;
    accepted++;
  }
  ms scene_time() const { return std::chrono::duration_cast<ms>(clock_type::now() - scene_start); }
  // Runs the clients every millisecond and the caller's frames at their
  // length until `done` or `limit`; whether done.
  template <typename Done>
  bool run_until(Done done, clock_type::duration limit = 8s) {
    const auto deadline = clock_type::now() + limit;
    auto next_frame = clock_type::now();
    while (!done()) {
      if (clock_type::now() > deadline) return false;
      for (client& c : clients) c.step(own, port, scene_time(), clients);
      if (clock_type::now() >= next_frame) {
        frame();
        next_frame += frame_length;
      }
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  bool all_served() const {
    return std::all_of(clients.begin(), clients.end(), [](const client& c) { return c.served(); });
  }
  // A client from `from` that connects port 1 at `first_at` and port 2
  // `gap` later.
  client& add(const std::string& from, ms first_at = 0ms, ms gap = 0ms) {
    client c;
    c.from = from;
    c.name = from + "#" + std::to_string(clients.size());
    c.first_at = first_at;
    c.second_at = first_at + gap;
    clients.push_back(c);
    return clients.back();
  }
  void add_clients(int count, int first_address, ms gap = 0ms) {
    for (int i = 0; i < count; i++) add("127.0.0." + std::to_string(first_address + i), scene_time(), gap);
  }
};

// Both layers under both callers.
inline auto every_caller() {
  return ::testing::Values(setup{nw2_procs, caller::polls_then_accepts}, setup{nw2_procs, caller::accepts_every_frame},
                           setup{nw3_procs, caller::polls_then_accepts}, setup{nw3_procs, caller::accepts_every_frame});
}
inline std::string caller_name(const ::testing::TestParamInfo<setup>& info) {
  std::ostringstream name;
  PrintTo(info.param, &name);
  return name.str();
}

}  // namespace
