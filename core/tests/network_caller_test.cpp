// The two-socket servers driven frame by frame as their callers drive them:
// one that polls for a newcomer and accepts only when the poll says so, and
// one that accepts every frame before it receives; both read every slot they
// hold, echo what it says, and close a slot only when a receive on it gives
// 0. Their clients connect as a game's client does (port 1, then port 2 once
// port 1 is connected), on their own schedules, while the server runs frames.
#include "network_twin_layers.h"

mox_output_proc core_output = net_record;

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
  SOCKET first = INVALID_SOCKET, second = INVALID_SOCKET;
  bool started = false, named = false, ended = false;
  std::string heard;

  void step(const char* host, int port, ms now) {
    if (!started && now >= first_at) {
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

class caller_test : public net_test, public ::testing::WithParamInterface<setup> {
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
  ms frame_length = 2ms;
  clock_type::time_point scene_start = clock_type::now();
  clock_type::duration longest_call{};

  void SetUp() override {
    net_test::SetUp();
    server_name = own_server_name();
    own = server_name.c_str();
  }
  void TearDown() override {
    for (client& c : clients) c.leave(leaving::closes);
    nw.disconnect();
    nw.close();
    set_limits(twin_link_layer::kLimits);
    net_test::TearDown();
  }
  std::string line(const std::string& text) const {  // the text with the layer's name
    std::string out = text;
    out.replace(out.find("NWx"), 3, nw.name);
    return out;
  }
  void set_limits(link_pairing::limits limits) {
    (std::string(nw.name) == "NW2" ? network2_layer() : network3_layer()).set_limits(limits);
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
  // answered with what it said.
  void frame() {
    if (GetParam().style == caller::accepts_every_frame || timed(nw.select_conn) == 1) {
      const int slot = timed(nw.accept);
      if (slot >= 0) {
        handed_out_while_held += held[slot];
        held[slot] = true;
        accepted++;
      }
    }
    for (size_t k = 0; k < held.size(); k++) {
      const int slot = static_cast<int>(k);
      if (!held[k] || timed([&] { return nw.select_recv(slot); }) != 1) continue;
      char said[64];
      const int n = timed([&] { return nw.recv(slot, said, sizeof said); });
      if (n > 0) nw.send(slot, said, n);
      if (n != 0) continue;
      held[k] = false;
      departures_told++;
      if (closes_on_zero) nw.closesocket(slot);
    }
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
      for (client& c : clients) c.step(own, port, scene_time());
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

// Orphans that fill a listener's queue many times over, each closed at once
// (or left open), lock nobody out, whatever the caller polls with.
TEST_P(caller_test, OrphansLockNobodyOut) {
  host(4);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  SOCKET lingering = raw_connect(own, port, "127.0.0.8");
  for (int i = 0; i < 2 * twin_link_layer::kBacklog; i++) {
    SOCKET s = connect_nowait(own, port, "127.0.0.9");
    run_until([&] { return connected(s); }, 50ms);
    closesocket(s);
  }
  add_clients(1, 2);
  EXPECT_TRUE(run_until([&] { return all_served(); }));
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
  EXPECT_TRUE(run_until([&] { return all_served(); }, 5s));
  const auto took = std::chrono::duration_cast<ms>(clock_type::now() - start);
  EXPECT_LT(longest_call, kNoWait);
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
  EXPECT_TRUE(run_until([&] { return all_served(); }));
}

// Two players behind one address whose connects interleave, A1 B1 A2 B2,
// each get their own link, whether the server sees the four in one frame or
// over several.
TEST_P(caller_test, InterleavedClientsOfOneAddressPairInOrder) {
  struct timing {
    ms frame, apart;
  };
  for (timing t : {timing{16ms, 60ms}, timing{100ms, 60ms}, timing{100ms, 15ms}}) {
    SCOPED_TRACE(std::to_string(t.frame.count()) + " ms frames, connects " + std::to_string(t.apart.count()) +
                 " ms apart");
    clients.clear();
    frame_length = t.frame;
    host(4);
    add("127.0.0.1", 5ms, 2 * t.apart);
    add("127.0.0.1", 5ms + t.apart, 2 * t.apart);
    EXPECT_TRUE(run_until([&] { return all_served(); }));
    for (const client& c : clients) EXPECT_EQ(c.heard, c.name);
    for (client& c : clients) c.leave(leaving::closes);
    nw.close();
  }
}

// A LAN of as many players as the table holds, behind one address, all get
// in: one after another, each with its own link; all starting together, with
// 100 to 300 ms between each one's two connects, each with a link (which two
// connections make a player's link cannot then be told).
TEST_P(caller_test, EightPlayersBehindOneAddressAllGetIn) {
  host(8);
  for (int i = 0; i < 8; i++) add("127.0.0.1", ms(150 * i), 100ms);
  EXPECT_TRUE(run_until([&] { return all_served(); }));
  EXPECT_EQ(accepted, 8);
  for (client& c : clients) c.leave(leaving::closes);
  clients.clear();
  ASSERT_TRUE(run_until([&] { return departures_told == 8; }));

  const ms gaps[8] = {300ms, 120ms, 250ms, 100ms, 180ms, 290ms, 140ms, 210ms};
  for (int i = 0; i < 8; i++) add("127.0.0.1", scene_time() + ms(7 * i), gaps[i]);
  EXPECT_TRUE(run_until([&] { return accepted == 16; }));
  EXPECT_TRUE(run_until([&] {
    return std::all_of(clients.begin(), clients.end(), [](const client& c) { return c.heard.size() > 0; });
  }));
  for (const client& c : clients) EXPECT_FALSE(c.ended) << c.name;
}

// Players join and leave 150 times through a table of two, every other one
// leaving with a reset: each departure reaches the caller as a receive of 0
// before its slot is handed out again, and every player is served.
TEST_P(caller_test, EveryDepartureIsToldBeforeItsSlotIsReused) {
  host(2);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  const int cycles = 150;
  int served = 0;
  for (int i = 0; i < cycles; i++) {
    // Players from two addresses in turn; two of every four leave with a
    // reset, so that each address sees both kinds.
    add(i % 2 ? "127.0.0.3" : "127.0.0.2", scene_time());
    client& c = clients.back();
    if (!run_until([&] { return c.served(); }, 3s)) break;
    served++;
    c.leave(i % 4 < 2 ? leaving::resets : leaving::closes);
    if (clients.size() > 2) clients.erase(clients.begin());
  }
  EXPECT_EQ(served, cycles);
  EXPECT_TRUE(run_until([&] { return departures_told == accepted; }, 3s));
  EXPECT_EQ(handed_out_while_held, 0);
  EXPECT_EQ(accepted, cycles);
}

// A departure the caller has been told of frees the slot for a newcomer, and
// a closesocket of that slot afterwards closes the newcomer: a kick is never
// lost, whether the caller closed the leaver's slot or not.
TEST_P(caller_test, AKickOfANewcomerInALeaversSlotClosesIt) {
  for (bool caller_closes : {true, false}) {
    SCOPED_TRACE(caller_closes ? "the caller closes on 0" : "the caller never closes");
    clients.clear();
    closes_on_zero = caller_closes;
    host(1);
    add("127.0.0.1");
    ASSERT_TRUE(run_until([&] { return all_served(); }));
    clients[0].leave(leaving::resets);
    add("127.0.0.1", scene_time());  // waits for the slot
    ASSERT_TRUE(run_until([&] { return clients[1].served(); }));
    EXPECT_EQ(departures_told, 1);
    EXPECT_EQ(handed_out_while_held, 0);

    nw.closesocket(0);  // the caller kicks the newcomer
    held[0] = false;
    EXPECT_TRUE(run_until([&] { return clients[1].ended; }, 2s));
    add("127.0.0.1", scene_time());
    EXPECT_TRUE(run_until([&] { return clients[2].served(); }));
    EXPECT_EQ(accepted, 3);
    nw.close();
    accepted = departures_told = 0;
  }
}

// A client for which no slot comes is told: once its link has waited the
// limit for one, its connections are closed. The player holding the slot
// plays on.
TEST_P(caller_test, AClientRefusedForAFullTableIsTold) {
  set_limits({300, 100});
  host(1);
  add("127.0.0.1");
  ASSERT_TRUE(run_until([&] { return all_served(); }));
  EXPECT_EQ(nw.connect(own, port, port + 1), 1);  // both connects succeed
  EXPECT_TRUE(printed(line("^4NWx: Connection establised...")));
  char c;
  const auto start = clock_type::now();
  EXPECT_TRUE(run_until([&] { return nw.client_select() == 1 && nw.client_recv(&c, 1) == 0; }, 3s));
  EXPECT_GE(clock_type::now() - start, 250ms);
  EXPECT_TRUE(printed(line("^3WARNING^4 NWx: 1 client(s) turned away: every slot is taken.")));
  EXPECT_EQ(nw.send(0, "still", 5), 5);
  run_until([&] { return clients[0].heard == clients[0].name + "still"; }, 1s);
  EXPECT_EQ(clients[0].heard, clients[0].name + "still");
  EXPECT_EQ(accepted, 1);
}

// Strays from sixteen addresses, seventy-five a second, do not push out a
// player whose second connect comes a second after its first.
TEST_P(caller_test, StraysFromManyAddressesLeaveAPlayerWaiting) {
  host(4);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  add("127.0.0.2", 0ms, 1000ms);
  std::vector<SOCKET> strays;
  const auto start = clock_type::now();
  EXPECT_TRUE(run_until([&] {
    const auto stray_due = (clock_type::now() - start) * 75 / 1s;
    while (static_cast<long>(strays.size()) < stray_due)
      strays.push_back(connect_nowait(own, port, ("127.0.0." + std::to_string(10 + strays.size() % 16)).c_str()));
    return all_served();
  }));
  EXPECT_GE(strays.size(), 75u);
  for (SOCKET s : strays) closesocket(s);
}

// A paused reader loses nothing of a few seconds of a game's stream: every
// send takes its whole piece, and the reader, once back, reads it all.
TEST_P(caller_test, APausedReaderLosesNothingOfAFewSecondsOfStream) {
  host(1);
  add("127.0.0.1");
  ASSERT_TRUE(run_until([&] { return all_served(); }));
  // Three seconds of 256 KiB a second, in the pieces of 60 frames a second.
  const int piece = 256 * 1024 / 60, pieces = 3 * 60;
  std::string stream;
  for (int i = 0; i < piece * pieces; i++) stream += static_cast<char>('a' + i % 23);
  for (int i = 0; i < pieces; i++) ASSERT_EQ(nw.send(0, stream.data() + i * piece, piece), piece) << "piece " << i;
  std::string read;
  char got[8192];
  SOCKET reader = clients[0].first;
  ASSERT_TRUE(step_until([] {}, [&] {
    int n;
    while (net_wait(reader, 0) && (n = recv(reader, got, sizeof got, 0)) > 0) read.append(got, n);
    return read.size() >= stream.size();
  }));
  EXPECT_TRUE(read == stream);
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
