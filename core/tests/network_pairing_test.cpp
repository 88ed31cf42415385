// The pairing pool on its own, with arrival times chosen by the test: the
// system records arrivals in scheduler ticks, so a client's two connections
// taken in together can read a few milliseconds out of order.
#include "network_test_support.h"

#include "core/core_twin_server.h"

namespace {

constexpr link_pairing::limits kLimits = {10000, 1000};
constexpr ULONG kHome = 0x0100007f, kOther = 0x0200007f;  // 127.0.0.1, 127.0.0.2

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
  // The server's end of a fresh loopback connection (its peer stays open).
  SOCKET connection() {
    clients.push_back(raw_connect("127.0.0.1", port));
    sockaddr_in peer{};
    int length = sizeof peer;
    return accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
  }
  // Whether the server's end `s` is still open (the pool has not closed it).
  static bool open(SOCKET s) {
    u_long waiting;
    return ioctlsocket(s, FIONREAD, &waiting) == 0;
  }
};

struct arrival {
  int port;
  int take_in;  // connections with the same number are taken in together
  uint32_t ms;
  ULONG address = kHome;
};

struct pairing_case {
  const char* what;
  std::vector<arrival> arrivals;
  uint32_t settle_at;
  std::vector<std::pair<int, int>> links;  // indices into arrivals, port 1 then port 2, in the order taken
};

TEST_F(pairing, FirstComeFirstServedWithinAnAddress) {
  const pairing_case cases[] = {
      {"in order", {{1, 1, 100}, {2, 1, 101}}, 102, {{0, 1}}},
      {"two clients interleaved, A1 B1 A2 B2, seen at once",
       {{1, 1, 100}, {1, 1, 160}, {2, 1, 220}, {2, 1, 280}},
       300,
       {{0, 2}, {1, 3}}},
      {"the same seen one by one", {{1, 1, 100}, {1, 2, 160}, {2, 3, 220}, {2, 4, 280}}, 300, {{0, 2}, {1, 3}}},
      {"the same seen two by two", {{1, 1, 100}, {1, 1, 160}, {2, 2, 220}, {2, 2, 280}}, 300, {{0, 2}, {1, 3}}},
      {"another address in between shifts nobody",
       {{1, 1, 100}, {1, 1, 150, kOther}, {2, 1, 200}, {2, 1, 250, kOther}},
       300,
       {{0, 2}, {1, 3}}},
      {"port 2 read a tick early", {{1, 1, 104}, {2, 1, 100}}, 105, {{0, 1}}},
      {"port 2 read early, a stray port 1 after both", {{1, 1, 104}, {2, 1, 100}, {1, 1, 106}}, 107, {{0, 1}}},
      {"a stray port 1 after the client's two", {{1, 1, 100}, {2, 1, 101}, {1, 1, 102}}, 103, {{0, 1}}},
      // A take-in reads port 1's queue before port 2's.
      {"a stray port 1 in the same tick as the client's two", {{1, 1, 100}, {1, 1, 100}, {2, 1, 100}}, 101, {{0, 2}}},
      // What cannot be told apart: a port 1 still waiting when a client
      // comes looks like a client whose port 2 is on its way.
      {"a port 1 waiting when a client comes takes its port 2", {{1, 1, 96}, {1, 1, 100}, {2, 1, 100}}, 101, {{0, 2}}},
      {"port 2 truly first: waits for a port 2 of its own", {{2, 1, 100}, {1, 1, 150}}, 151, {}},
      {"port 2 truly first, the wait over", {{2, 1, 100}, {1, 1, 150}}, 150 + kLimits.reorder_ms, {{1, 0}}},
      {"port 2 seen in an earlier take-in: waits", {{2, 1, 100}, {1, 2, 102}}, 103, {}},
      // A port 1 that waited a second or more before a later one is a stray:
      // a client's own two connects come far closer together.
      {"a stray a second and a half before a join is passed over", {{1, 1, 100}, {1, 2, 1600}, {2, 3, 1620}}, 1621, {{1, 2}}},
      {"the same stray before each of three joins",
       {{1, 1, 100}, {1, 2, 1600}, {2, 3, 1620}, {1, 4, 3100}, {2, 5, 3120}, {1, 6, 4600}, {2, 7, 4620}},
       4621,
       {{1, 2}, {3, 4}, {5, 6}}},
      {"a stray before a join slow to send its port 2", {{1, 1, 100}, {1, 2, 1600}, {2, 3, 3100}}, 3101, {{1, 2}}},
      {"a lone join slow to send its port 2", {{1, 1, 100}, {2, 2, 2600}}, 2601, {{0, 1}}},
      {"slow joins that overlap keep their order",
       {{1, 1, 100}, {1, 1, 400}, {2, 2, 2100}, {2, 2, 2400}},
       2401,
       {{0, 2}, {1, 3}}},
      {"a port 1 waiting under a second cannot be told from a join's own", {{1, 1, 100}, {1, 2, 600}, {2, 3, 620}}, 621, {{0, 2}}},
      {"a lone port 2 before a client leaves it alone",
       {{2, 1, 100}, {1, 1, 105}, {2, 1, 108}},
       109,
       {{1, 2}}},
  };
  for (const pairing_case& c : cases) {
    SCOPED_TRACE(c.what);
    link_pairing pool(kLimits);
    std::vector<SOCKET> made;
    int take_in = 0;
    for (const arrival& a : c.arrivals) {
      if (a.take_in != take_in) {
        if (take_in) pool.settle(a.ms, true);  // what an earlier poll would have paired
        pool.begin_take_in();
      }
      take_in = a.take_in;
      made.push_back(connection());
      ASSERT_NE(made.back(), INVALID_SOCKET);
      pool.add(a.port, made.back(), a.address, a.ms);
    }
    pool.settle(c.settle_at, true);
    for (auto [first_index, second_index] : c.links) {
      SOCKET first = INVALID_SOCKET, second = INVALID_SOCKET;
      ASSERT_TRUE(pool.take(first, second));
      EXPECT_EQ(first, made[first_index]);
      EXPECT_EQ(second, made[second_index]);
      closesocket(first);
      closesocket(second);
    }
    EXPECT_FALSE(pool.ready());
  }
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
  for (size_t i = 0; i < 2 * link_pairing::kTotal; i++) {
    strays.push_back(connection());
    pool.add(1 + static_cast<int>(i / 16 % 2), strays.back(), htonl(0x7f000010 + static_cast<ULONG>(i % 16)),
             100 + static_cast<uint32_t>(i));
  }
  EXPECT_EQ(pool.waiting(1) + pool.waiting(2), link_pairing::kTotal);
  EXPECT_TRUE(open(player));
  EXPECT_TRUE(open(ninth));
  pool.close_all();
}

}  // namespace
