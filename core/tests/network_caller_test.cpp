// The two-socket servers driven frame by frame as their callers drive them:
// one that polls for a newcomer and accepts only when the poll says so, and
// one that accepts every frame. Their clients connect as a game's client
// does (port 1, then port 2 once port 1 is connected), each from its own
// loopback address, while the server keeps running frames.
#include "network_twin_layers.h"

mox_output_proc core_output = net_record;

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

// A client that says its name on port 2 once connected and listens on port 1.
struct client {
  std::string from;
  std::chrono::milliseconds gap{0};  // between its port-1 connect and its port-2 connect
  SOCKET first = INVALID_SOCKET, second = INVALID_SOCKET;
  clock_type::time_point first_made{};
  bool named = false;
  std::string heard;

  void start(const char* host, int port) { first = connect_nowait(host, port, from.c_str()); }
  void step(const char* host, int port) {
    if (second == INVALID_SOCKET) {
      if (first_made == clock_type::time_point{} && connected(first)) first_made = clock_type::now();
      if (first_made != clock_type::time_point{} && clock_type::now() - first_made >= gap)
        second = connect_nowait(host, port + 1, from.c_str());
    } else if (!named && connected(second)) {
      named = send(second, from.data(), static_cast<int>(from.size()), 0) == static_cast<int>(from.size());
    }
    if (heard.empty()) heard = receive(first, 0);
  }
  void close() {
    for (SOCKET* s : {&first, &second})
      if (*s != INVALID_SOCKET) closesocket(*s);
    first = second = INVALID_SOCKET;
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

class caller_test : public net_test, public ::testing::WithParamInterface<setup> {
 protected:
  const layer& nw = GetParam().nw;
  std::string server_name;
  const char* own = nullptr;
  int port = 0;
  std::vector<client> clients;
  std::vector<std::string> slot_client;  // whom each slot's port-2 connection names
  clock_type::duration longest_call{};

  void SetUp() override {
    net_test::SetUp();
    server_name = own_server_name();
    own = server_name.c_str();
  }
  void TearDown() override {
    for (client& c : clients) c.close();
    nw.close();
    net_test::TearDown();
  }
  void host(int maxclients) {
    port = free_port_pair();
    ASSERT_EQ(nw.host(port, port + 1, maxclients), 1);
    slot_client.assign(maxclients, "");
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
  // One frame of the caller: newcomers, then what each served slot says,
  // answered with the name it said; the clients meanwhile go on.
  void frame() {
    for (client& c : clients) c.step(own, port);
    int slot = -1;
    if (GetParam().style == caller::accepts_every_frame || timed(nw.select_conn) == 1) slot = timed(nw.accept);
    if (slot >= 0) slot_client[slot] = "?";
    for (size_t k = 0; k < slot_client.size(); k++) {
      if (slot_client[k] != "?" || timed([&] { return nw.select_recv(static_cast<int>(k)); }) != 1) continue;
      char name[32];
      int n = timed([&] { return nw.recv(static_cast<int>(k), name, sizeof name); });
      if (n <= 0) continue;
      slot_client[k].assign(name, n);
      nw.send(static_cast<int>(k), name, n);
    }
  }
  // Runs frames until `done` or `limit`; whether done.
  template <typename Done>
  bool frames_until(Done done, clock_type::duration limit = 8s) {
    const auto deadline = clock_type::now() + limit;
    while (!done()) {
      if (clock_type::now() > deadline) return false;
      frame();
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  // Every client has heard its own name back: its two connections share a slot.
  bool all_served() const {
    return std::all_of(clients.begin(), clients.end(), [](const client& c) { return c.heard == c.from; });
  }
  void add_clients(int count, int first_address, std::chrono::milliseconds gap = 0ms) {
    for (int i = 0; i < count; i++) {
      client c;
      c.from = "127.0.0." + std::to_string(first_address + i);
      c.gap = gap;
      c.start(own, port);
      clients.push_back(c);
    }
  }
};

// Orphans that fill a listener's queue many times over, each closed at once
// (or left open), lock nobody out, whatever the caller polls with.
TEST_P(caller_test, OrphansLockNobodyOut) {
  host(4);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  SOCKET lingering = raw_connect(own, port, "127.0.0.8");
  for (int i = 0; i < 2 * twin_link_layer::kBacklog; i++) {
    SOCKET s = connect_nowait(own, port, "127.0.0.9");
    frames_until([&] { return connected(s); }, 50ms);
    closesocket(s);
  }
  add_clients(1, 2);
  EXPECT_TRUE(frames_until([&] { return all_served(); }));
  EXPECT_FALSE(net_wait(lingering, 0));  // neither served nor dropped before its time
  closesocket(lingering);
}

// Twelve clients connect at once, from twelve addresses: every one gets a
// slot of its own within seconds, and no call into the server waits on them.
TEST_P(caller_test, ABurstOfClientsIsServedInFull) {
  host(12);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  add_clients(12, 2);
  const auto start = clock_type::now();
  EXPECT_TRUE(frames_until([&] { return all_served(); }, 5s));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - start);
  EXPECT_LT(longest_call, kNoWait);
  RecordProperty("all_served_ms", static_cast<int>(took.count()));
  RecordProperty("longest_call_us",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(longest_call).count()));
  std::printf("burst served in %lld ms; longest call %lld us\n", static_cast<long long>(took.count()),
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(longest_call).count()));
}

// A client's second connect may come seconds after its first (its packets
// retried under load).
TEST_P(caller_test, ConnectsSecondsApartStillPair) {
  host(4);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  add_clients(1, 2, 2500ms);
  add_clients(1, 3, 1200ms);
  add_clients(1, 4);
  EXPECT_TRUE(frames_until([&] { return all_served(); }));
}

// With one slot, a newcomer takes the place of a client that left, and the
// caller's late closesocket for the one that left never reaches it.
TEST_P(caller_test, ALateCloseForALeaverLeavesTheNewcomer) {
  for (bool caller_reads_the_end : {true, false}) {
    SCOPED_TRACE(caller_reads_the_end ? "the caller read the end" : "the end went unnoticed");
    clients.clear();
    host(1);
    if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
    add_clients(1, 2);
    ASSERT_TRUE(frames_until([&] { return all_served(); }));
    clients[0].close();
    if (caller_reads_the_end) {
      char c;
      ASSERT_TRUE(step_until([] {}, [&] { return nw.select_recv(0) == 1; }));
      EXPECT_EQ(nw.recv(0, &c, 1), 0);
    }
    clients.clear();
    slot_client.assign(1, "");
    add_clients(1, 3);
    EXPECT_TRUE(frames_until([&] { return all_served(); }, caller_reads_the_end ? 500ms : 8s) != caller_reads_the_end);
    nw.closesocket(0);  // half a second late: meant for the client that left
    EXPECT_TRUE(frames_until([&] { return all_served(); }));
    EXPECT_EQ(nw.send(0, "still", 5), 5);
    EXPECT_EQ(receive(clients[0].first), "still");
    clients[0].close();
    nw.closesocket(0);
    nw.close();
  }
}

INSTANTIATE_TEST_SUITE_P(layers, caller_test,
                         ::testing::Values(setup{nw2_procs, caller::polls_then_accepts},
                                           setup{nw2_procs, caller::accepts_every_frame},
                                           setup{nw3_procs, caller::polls_then_accepts},
                                           setup{nw3_procs, caller::accepts_every_frame}),
                         [](const auto& info) {
                           std::ostringstream name;
                           PrintTo(info.param, &name);
                           return name.str();
                         });

}  // namespace
