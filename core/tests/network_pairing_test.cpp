// The pairing pool on its own, with arrival times chosen by the test: the
// system records arrivals in scheduler ticks, so a client's two connections
// taken in together can read a few milliseconds out of order.
#include "network_test_support.h"

#include "core/network/core_twin_server.h"

namespace {

constexpr link_pairing::limits kLimits = {10000, 1000};
constexpr ULONG kHome = 0x0100007f, kOther = 0x0200007f;  // 127.0.0.1, 127.0.0.2

enum class client_does { stays, closes, resets, half_closes };

struct arrival {
  int port;
  int take_in;  // connections with the same number are taken in together
  uint32_t ms;
  ULONG address = kHome;
  client_does then = client_does::stays;
};

struct pairing_case {
  const char* what;
  std::vector<arrival> arrivals;
  uint32_t settle_at;
  std::vector<std::pair<int, int>> links;  // indices into arrivals, port 1 then port 2, in the order taken
};

class pairing : public core_net_test {
 protected:
  SOCKET listener = INVALID_SOCKET;
  int port = 0;
  std::vector<SOCKET> clients;

  void SetUp() override {
    core_net_test::SetUp();
    port = free_port_pair();
    listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = host_address("127.0.0.1", port);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 16), 0);
  }
  void TearDown() override {
    for (SOCKET s : clients) closesocket(s);
    closesocket(listener);
    core_net_test::TearDown();
  }
  // The server's end of a fresh loopback connection, once what its client
  // does with it has reached the server.
  SOCKET connection(client_does then = client_does::stays) {
    SOCKET client = raw_connect("127.0.0.1", port);
    sockaddr_in peer{};
    int length = sizeof peer;
    SOCKET s = accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
    switch (then) {
      case client_does::stays:
        clients.push_back(client);
        return s;
      case client_does::resets: {
        const linger reset = {1, 0};
        setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
        closesocket(client);
        break;
      }
      case client_does::closes:
        closesocket(client);
        break;
      case client_does::half_closes:
        shutdown(client, SD_SEND);
        clients.push_back(client);
        break;
    }
    EXPECT_TRUE(net_wait(s, 1000000));
    return s;
  }
  // Adds a case's arrivals, settling between take-ins as polls would, and
  // takes its links; how many connections the pool closed unpaired.
  int run(const pairing_case& c) {
    SCOPED_TRACE(c.what);
    link_pairing pool(kLimits);
    pool.set_table_size(8);
    std::vector<SOCKET> made;
    int take_in = 0;
    for (const arrival& a : c.arrivals) {
      if (a.take_in != take_in) {
        if (take_in) pool.settle(a.ms, true);  // what an earlier poll would have paired
        pool.begin_take_in();
      }
      take_in = a.take_in;
      made.push_back(connection(a.then));
      EXPECT_NE(made.back(), INVALID_SOCKET);
      pool.add(a.port, made.back(), a.address, a.ms);
    }
    pool.settle(c.settle_at, true);
    for (auto [first_index, second_index] : c.links) {
      SOCKET first = INVALID_SOCKET, second = INVALID_SOCKET;
      EXPECT_TRUE(pool.take(first, second));
      EXPECT_EQ(first, made[first_index]);
      EXPECT_EQ(second, made[second_index]);
      closesocket(first);
      closesocket(second);
    }
    EXPECT_FALSE(pool.ready());
    return pool.report().unpaired;
  }
  // Whether the server's end `s` is still open (the pool has not closed it).
  static bool open(SOCKET s) {
    u_long waiting;
    return ioctlsocket(s, FIONREAD, &waiting) == 0;
  }
};

// A player of six joining one after another, 300 ms apart, each with its
// port 2 20 ms after its port 1, after a port 1 left without its port 2;
// each seen in its own take-in.
std::vector<arrival> orphan_then_six_players() {
  std::vector<arrival> a = {{1, 1, 100}};
  for (int k = 0; k < 6; k++) {
    const uint32_t at = 400 + 300 * static_cast<uint32_t>(k);
    a.push_back({1, 2 + 2 * k, at});
    a.push_back({2, 3 + 2 * k, at + 20});
  }
  return a;
}

TEST_F(pairing, APortTwoTakesTheNewestPortOneBeforeIt) {
  const pairing_case cases[] = {
      {"in order", {{1, 1, 100}, {2, 1, 104}}, 105, {{0, 1}}},
      {"two players one after another, seen at once",
       {{1, 1, 100}, {2, 1, 120}, {1, 1, 400}, {2, 1, 420}},
       421,
       {{0, 1}, {2, 3}}},
      {"an orphan before six players", orphan_then_six_players(), 2200,
       {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}}},
      {"a stray 0.2 s before a player", {{1, 1, 100}, {1, 2, 300}, {2, 3, 320}}, 321, {{1, 2}}},
      {"a stray a tick before a player", {{1, 1, 100}, {1, 2, 104}, {2, 3, 108}}, 109, {{1, 2}}},
      {"the same stray before three players 1.5 s apart",
       {{1, 1, 100}, {1, 2, 1600}, {2, 3, 1620}, {1, 4, 3100}, {2, 5, 3120}, {1, 6, 4600}, {2, 7, 4620}},
       4621,
       {{1, 2}, {3, 4}, {5, 6}}},
      {"another address in between shifts nobody",
       {{1, 1, 100}, {1, 1, 150, kOther}, {2, 1, 200}, {2, 1, 250, kOther}},
       300,
       {{0, 2}, {1, 3}}},
      {"a stray port 1 after the player's two", {{1, 1, 100}, {2, 1, 104}, {1, 1, 108}}, 109, {{0, 1}}},
      {"a stray before a player slow to send its port 2", {{1, 1, 100}, {1, 2, 1600}, {2, 3, 3100}}, 3101, {{1, 2}}},
      {"a lone player slow to send its port 2", {{1, 1, 100}, {2, 2, 2600}}, 2601, {{0, 1}}},
      {"a lone port 2 before a player leaves it alone", {{2, 1, 100}, {1, 1, 105}, {2, 1, 108}}, 109, {{1, 2}}},
      // Connections recorded in one tick and taken in together cannot be
      // ordered by time: the first port 1 of the tick is taken...
      {"two players' four in one tick", {{1, 1, 100}, {1, 1, 100}, {2, 1, 100}, {2, 1, 100}}, 101, {{0, 2}, {1, 3}}},
      // ...unless a port 1 came just before the tick: a player whose two
      // connects straddled a tick, the next join's port 1 (or a stray) in
      // the tick of its port 2.
      {"a player's connects straddling a tick, the next join right after",
       {{1, 1, 100}, {2, 2, 104}, {1, 2, 104}, {2, 3, 108}},
       109,
       {{0, 1}, {2, 3}}},
      {"the same with the next join in one tick", {{1, 1, 100}, {2, 2, 104}, {1, 2, 104}, {2, 2, 104}}, 105,
       {{0, 1}, {2, 3}}},
      {"the same with two joins in the tick",
       {{1, 1, 100}, {2, 2, 104}, {1, 2, 104}, {2, 2, 104}, {1, 2, 104}, {2, 3, 108}},
       109,
       {{0, 1}, {2, 3}, {4, 5}}},
      {"a stray port 1 in the tick of a player's port 2", {{1, 1, 100}, {2, 2, 112}, {1, 2, 112}}, 113, {{0, 1}}},
      {"a player slow to send its port 2, the next join in the tick of it",
       {{1, 1, 100}, {2, 2, 400}, {1, 2, 400}, {2, 3, 700}},
       701,
       {{0, 1}, {2, 3}}},
      // A port 1 left waiting before a player whose two connects fell in one
      // tick (a client retrying after its second connect failed): the
      // player's own is taken once it has had time to show a port 2 of its
      // own.
      {"a retry after its own orphan, at first", {{1, 1, 100}, {1, 2, 250}, {2, 2, 250}}, 251, {}},
      {"a retry after its own orphan", {{1, 1, 100}, {1, 2, 250}, {2, 2, 250}}, 250 + kLimits.reorder_ms, {{1, 2}}},
      {"the same, another player right after",
       {{1, 1, 100}, {1, 2, 250}, {2, 2, 250}, {1, 3, 260}, {2, 3, 260}},
       260 + kLimits.reorder_ms,
       {{1, 2}, {3, 4}}},
      // What the protocol cannot tell apart: joins of one address that
      // overlap (a port 1 between a player's two). A1 B1 A2 B2 looks as
      // A1 B1 B2 A2 does, and is paired as that (A crossed with B).
      {"overlapping joins", {{1, 1, 100}, {1, 2, 160}, {2, 3, 220}, {2, 4, 280}}, 300, {{1, 2}, {0, 3}}},
      // A port 2 held up on the way, seen before its port 1.
      {"port 2 first: waits for a port 2 of the port 1's own", {{2, 1, 100}, {1, 2, 150}}, 151, {}},
      {"port 2 first, the wait over", {{2, 1, 100}, {1, 2, 150}}, 150 + kLimits.reorder_ms, {{1, 0}}},
  };
  for (const pairing_case& c : cases) run(c);
}

// A half whose client has gone is never handed out, and it takes its
// partner with it: left waiting, that partner would take a later join's.
// A port 1 is gone only when its client can no longer read (a reset): one
// its client half-closed (it never sends there) is served.
TEST_F(pairing, AHalfWhoseClientHasGoneTakesItsPartnerWithIt) {
  using enum client_does;
  const uint32_t due = 520 + kLimits.reorder_ms;
  const pairing_case cases[] = {
      {"a quick leaver, then a player whose port 2 overtakes its port 1",
       {{1, 1, 100, kHome, closes}, {2, 1, 104, kHome, closes}, {2, 2, 500}, {1, 3, 520}},
       due,
       {{3, 2}}},
      {"a quick leaver resetting, then a player whose port 2 overtakes its port 1",
       {{1, 1, 100, kHome, resets}, {2, 1, 104, kHome, resets}, {2, 2, 500}, {1, 3, 520}},
       due,
       {{3, 2}}},
      {"a port 1 reset before its port 2 came, then a player",
       {{1, 1, 100, kHome, resets}, {2, 2, 104}, {1, 3, 400}, {2, 3, 420}},
       421,
       {{2, 3}}},
      {"a port 1 its client half-closed", {{1, 1, 100, kHome, half_closes}, {2, 2, 120}}, 121, {{0, 1}}},
  };
  for (const pairing_case& c : cases) EXPECT_EQ(run(c), c.links.size() == 1 && c.arrivals.size() == 2 ? 0 : 2) << c.what;
}

// A half link waits as long as its client's second connect may take: the
// layer's limit covers a port-2 connect that ends just before the connect
// limit, after the port-1 connection has been seen.
TEST_F(pairing, AHalfLinkWaitsAsLongAsAConnectMayTake) {
  link_pairing pool(twin_link_server::kLimits);
  SOCKET first = connection(), second = connection();
  const uint32_t late = MOX_WS_CONNECT_LIMIT_MS + 500;
  pool.begin_take_in();
  pool.add(1, first, kHome, 100);
  pool.settle(100 + late - 1, true);
  EXPECT_EQ(pool.waiting(1), 1u);
  pool.begin_take_in();
  pool.add(2, second, kHome, 100 + late);
  pool.settle(100 + late, true);
  SOCKET a, b;
  ASSERT_TRUE(pool.take(a, b));
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
  closesocket(a);
  closesocket(b);
}

// A stray passed over by later joins still waits out the half-link limit
// only, and is then closed.
TEST_F(pairing, APassedOverStrayExpiresAtTheHalfLinkLimit) {
  link_pairing pool(kLimits);
  SOCKET stray = connection(), first = connection(), second = connection();
  pool.begin_take_in();
  pool.add(1, stray, kHome, 100);
  pool.settle(101, true);
  pool.begin_take_in();
  pool.add(1, first, kHome, 1600);
  pool.add(2, second, kHome, 1620);
  pool.settle(1621, true);
  SOCKET a, b;
  ASSERT_TRUE(pool.take(a, b));
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
  pool.settle(100 + kLimits.wait_ms - 1, true);
  EXPECT_TRUE(open(stray));
  pool.settle(100 + kLimits.wait_ms, true);
  EXPECT_FALSE(open(stray));
  EXPECT_EQ(pool.waiting(1), 0u);
  closesocket(a);
  closesocket(b);
}

// A complete link waits for a slot while one may come; once it has waited
// the limit with every slot taken, it is turned away (closed).
TEST_F(pairing, ALinkThatFindsNoSlotInTimeIsTurnedAway) {
  link_pairing pool(kLimits);
  SOCKET first = connection(), second = connection();
  pool.begin_take_in();
  pool.add(1, first, kHome, 100);
  pool.add(2, second, kHome, 110);
  pool.settle(120, false);
  pool.settle(120 + kLimits.wait_ms - 1, false);
  pool.settle(120 + 5 * kLimits.wait_ms, true);  // a slot is open: no hurry
  EXPECT_TRUE(pool.ready());
  EXPECT_EQ(pool.report().turned_away, 0);
  pool.settle(120 + 5 * kLimits.wait_ms, false);
  EXPECT_FALSE(pool.ready());
  EXPECT_EQ(pool.report().turned_away, 1);
  EXPECT_FALSE(open(first));
  EXPECT_FALSE(open(second));
}

// One address keeps as many half links as the table can serve; a full pool
// gives up the oldest half link of the address holding the most, so a
// player's lone port 1 outlasts strays from busier addresses.
TEST_F(pairing, AFullPoolTakesFromTheBusiestAddress) {
  link_pairing pool(kLimits);
  pool.set_descriptor_limit(512);  // half of it for the pool
  ASSERT_EQ(pool.capacity(), 256u);
  pool.set_table_size(8);
  pool.begin_take_in();
  SOCKET player = connection();
  pool.add(1, player, kOther, 1);
  std::vector<SOCKET> lan;
  for (int i = 0; i < 8; i++) {
    lan.push_back(connection());
    pool.add(1, lan.back(), kHome, 2 + i);
  }
  EXPECT_EQ(pool.waiting(1), 9u);  // eight behind one address all kept
  SOCKET ninth = connection();
  pool.add(1, ninth, kHome, 20);
  EXPECT_FALSE(open(lan[0]));  // beyond the table: the address's oldest goes
  EXPECT_EQ(pool.waiting(1), 9u);

  // Strays from sixteen more addresses, far beyond what the pool holds.
  std::vector<SOCKET> strays;
  for (size_t i = 0; i < 2 * pool.capacity(); i++) {
    strays.push_back(connection());
    pool.add(1 + static_cast<int>(i / 16 % 2), strays.back(), htonl(0x7f000010 + static_cast<ULONG>(i % 16)),
             100 + static_cast<uint32_t>(i));
  }
  EXPECT_EQ(pool.waiting(1) + pool.waiting(2), pool.capacity());
  EXPECT_TRUE(open(player));
  EXPECT_TRUE(open(ninth));
  pool.close_all();
}

// The pool holds what the process's descriptors allow it, up to what its
// memory allows; when every address holds one half link, the one that has
// waited longest goes, never a player's that came last.
TEST_F(pairing, ThePoolTakesWhatTheProcessAllows) {
  link_pairing pool(kLimits);
  for (auto [limit, capacity] : {std::pair<size_t, size_t>{0, link_pairing::kMostHalves}, {1024, 512}, {100000, link_pairing::kMostHalves}}) {
    pool.set_descriptor_limit(limit);
    EXPECT_EQ(pool.capacity(), capacity) << limit;
  }
  pool.set_descriptor_limit(64);
  pool.begin_take_in();
  std::vector<SOCKET> strays;
  for (size_t i = 0; i < pool.capacity(); i++) {
    strays.push_back(connection());
    pool.add(1, strays.back(), htonl(0x7f000100 + static_cast<ULONG>(i)), 100 + static_cast<uint32_t>(i));
  }
  SOCKET player = connection(), players_second = connection();
  pool.add(1, player, kOther, 200);
  EXPECT_FALSE(open(strays[0]));
  pool.begin_take_in();
  pool.add(2, players_second, kOther, 204);
  EXPECT_FALSE(open(strays[1]));
  pool.settle(205, true);
  SOCKET a, b;
  ASSERT_TRUE(pool.take(a, b));
  EXPECT_EQ(a, player);
  EXPECT_EQ(b, players_second);
  closesocket(a);
  closesocket(b);
}

}  // namespace
