// The two-socket servers under their callers: orphans, bursts and clients
// whose two connects come seconds apart.
#include "network_caller.h"

namespace {

using callers = caller_test;

// Orphans that fill a listener's queue many times over, each closed at once
// (or left open), lock nobody out, whatever the caller polls with.
TEST_P(callers, OrphansLockNobodyOut) {
  host(4);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  SOCKET lingering = raw_connect(own, port, "127.0.0.8");
  for (int i = 0; i < 2 * twin_link_server::kBacklog; i++) {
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
TEST_P(callers, ABurstOfClientsIsServedInFull) {
  host(12);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  add_clients(12, 2);
  const auto start = clock_type::now();
  EXPECT_TRUE(run_until([&] { return all_served(); }, 5s));
  const auto took = std::chrono::duration_cast<ms>(clock_type::now() - start);
  EXPECT_LT(longest_call, kHangGuard);
  std::printf("burst served in %lld ms; longest call %lld us\n", static_cast<long long>(took.count()),
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(longest_call).count()));
}

// A client's second connect may come seconds after its first (its packets
// retried under load).
TEST_P(callers, ConnectsSecondsApartStillPair) {
  host(4);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  add_clients(1, 2, 2500ms);
  add_clients(1, 3, 1200ms);
  add_clients(1, 4);
  EXPECT_TRUE(run_until([&] { return all_served(); }));
}

INSTANTIATE_TEST_SUITE_P(layers, callers, every_caller(), caller_name);

}  // namespace
