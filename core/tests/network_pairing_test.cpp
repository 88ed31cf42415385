// The pairing pool on its own, with arrival times chosen by the test: the
// system records arrivals in scheduler ticks, so a client's two connections
// taken in together can read a few milliseconds out of order.
#include "network_test_support.h"

#include "core/core_network_common.cpp"
#include "core/core_network_pairing.cpp"

mox_output_proc core_output = net_record;

namespace {

constexpr uint32_t kLimit = 10000, kReorder = 1000;

class pairing : public net_test {
 protected:
  SOCKET listener = INVALID_SOCKET;
  int port = 0;
  std::vector<SOCKET> clients;

  void SetUp() override {
    net_test::SetUp();
    port = free_port_pair();
    listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = host_address("127.0.0.1", port);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 16), 0);
  }
  void TearDown() override {
    for (SOCKET s : clients) closesocket(s);
    closesocket(listener);
    net_test::TearDown();
  }
  // The server's end of a fresh loopback connection (its peer stays open).
  SOCKET connection() {
    clients.push_back(raw_connect("127.0.0.1", port));
    sockaddr_in peer{};
    int length = sizeof peer;
    return accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
  }
};

struct arrival {
  int port;
  int take_in;  // connections with the same number are taken in together
  uint32_t ms;
};

struct pairing_case {
  const char* what;
  std::vector<arrival> arrivals;
  uint32_t settle_at;
  int paired_first;  // index into arrivals of the port-1 connection paired, -1 for none
  int paired_second;
};

TEST_F(pairing, ArrivalsReadByTheTick) {
  const pairing_case cases[] = {
      {"in order", {{1, 1, 100}, {2, 1, 101}}, 102, 0, 1},
      {"port 2 read a tick early", {{1, 1, 104}, {2, 1, 100}}, 105, 0, 1},
      {"port 2 read early, a stray port 1 after both", {{1, 1, 104}, {2, 1, 100}, {1, 1, 106}}, 107, 0, 1},
      {"a stray port 1 after the client's two", {{1, 1, 100}, {2, 1, 101}, {1, 1, 102}}, 103, 0, 1},
      // A take-in reads port 1's queue before port 2's.
      {"a stray port 1 in the same tick as the client's two", {{1, 1, 100}, {1, 1, 100}, {2, 1, 100}}, 101, 0, 2},
      {"a stray port 1 a tick before the client's two", {{1, 1, 96}, {1, 1, 100}, {2, 1, 100}}, 101, 1, 2},
      {"an old stray port 1, then the client's two", {{1, 1, 100}, {1, 2, 3000}, {2, 2, 3001}}, 3002, 1, 2},
      {"port 2 truly first: waits for a port 2 of its own", {{2, 1, 100}, {1, 1, 150}}, 151, -1, -1},
      {"port 2 truly first, the wait over", {{2, 1, 100}, {1, 1, 150}}, 150 + kReorder, 1, 0},
      {"port 2 seen in an earlier take-in: waits", {{2, 1, 100}, {1, 2, 102}}, 103, -1, -1},
  };
  for (const pairing_case& c : cases) {
    SCOPED_TRACE(c.what);
    link_pairing pool(kLimit, kReorder);
    std::vector<SOCKET> made;
    int take_in = 0;
    for (const arrival& a : c.arrivals) {
      if (a.take_in != take_in) pool.begin_take_in();
      take_in = a.take_in;
      made.push_back(connection());
      ASSERT_NE(made.back(), INVALID_SOCKET);
      pool.add(a.port, made.back(), htonl(INADDR_LOOPBACK), a.ms);
    }
    pool.settle(c.settle_at);
    SOCKET first = INVALID_SOCKET, second = INVALID_SOCKET;
    if (c.paired_first < 0) {
      EXPECT_FALSE(pool.ready());
      continue;
    }
    ASSERT_TRUE(pool.take(first, second));
    EXPECT_EQ(first, made[c.paired_first]);
    EXPECT_EQ(second, made[c.paired_second]);
    closesocket(first);
    closesocket(second);
  }
}

}  // namespace
