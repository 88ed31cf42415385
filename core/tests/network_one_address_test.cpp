// The two-socket servers under their callers, with players behind one
// address (one router, one machine) and strays from many.
#include "network_caller.h"

namespace {

using one_address = caller_test;

// Two players behind one address whose joins overlap. One that joins
// inside another's (A1 B1 B2 A2) gets its own link and leaves the other its
// own, whether the server sees the four in one frame or over several. Two
// whose joins interleave (A1 B1 A2 B2) look alike to the server, which
// cannot tell them apart without a client id the wire does not carry: each
// gets a link, and hears one of the two.
TEST_P(one_address, JoinsInsideOneAnotherPairRight) {
  const ms later = std::chrono::hours(1);  // until the scene says
  for (bool nested : {true, false}) {
    for (ms frame : {2ms, 16ms, 100ms}) {
      SCOPED_TRACE(std::string(nested ? "nested" : "interleaved") + ", " + std::to_string(frame.count()) +
                   " ms frames");
      clients.clear();
      frame_length = frame;
      host(4);
      add("127.0.0.1", 0ms, later);
      add("127.0.0.1", later, later);
      client& a = clients[0];
      client& b = clients[1];
      const auto port1_made = [](const client& c) { return c.first != INVALID_SOCKET && connected(c.first); };
      ASSERT_TRUE(run_until([&] { return port1_made(a); }));
      b.first_at = scene_time();
      ASSERT_TRUE(run_until([&] { return port1_made(b); }));
      client& second_done = nested ? b : a;
      second_done.second_at = scene_time();
      ASSERT_TRUE(run_until([&] { return second_done.joined(); }));
      (nested ? a : b).second_at = scene_time();
      EXPECT_TRUE(run_until([&] {
        return std::all_of(clients.begin(), clients.end(), [&](const client& c) { return c.heard.size() >= a.name.size(); });
      }));
      for (const client& c : clients) {
        if (nested) EXPECT_EQ(c.heard, c.name);
        else EXPECT_TRUE(c.heard == clients[0].name || c.heard == clients[1].name) << c.heard;
      }
      for (client& c : clients) c.leave(leaving::closes);
      nw.close();
    }
  }
}

// A LAN of as many players as the table holds, behind one address, all get
// in: one after another, each with its own link; all starting together, with
// 100 to 300 ms between each one's two connects, each with a link (which two
// connections make a player's link cannot then be told).
TEST_P(one_address, EightPlayersBehindOneAddressAllGetIn) {
  host(8);
  for (int i = 0; i < 8; i++) add("127.0.0.1", ms(150 * i), 100ms).after = i - 1;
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

// Strays from sixteen addresses, eighty a second, do not push out a player
// whose second connect comes a second after its first.
TEST_P(one_address, StraysFromManyAddressesLeaveAPlayerWaiting) {
  host(4);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  client& player = add("127.0.0.2", scene_time(), 1000ms);
  std::vector<SOCKET> strays;
  size_t before_the_second = 0;
  EXPECT_TRUE(run_until([&] {
    const auto stray_due = scene_time() * 80 / 1s;
    while (static_cast<long>(strays.size()) < stray_due)
      strays.push_back(connect_nowait(own, port, ("127.0.0." + std::to_string(10 + strays.size() % 16)).c_str()));
    if (player.second == INVALID_SOCKET) before_the_second = strays.size();
    return all_served();
  }));
  EXPECT_GE(before_the_second, 75u);
  for (SOCKET s : strays) closesocket(s);
}

// Half links from three hundred addresses, one each, that came between six
// players' port 1 and port 2 (from six other addresses): the pool keeps
// them all, and the players, whose halves wait only for their own port 2,
// are served.
TEST_P(one_address, HalvesFromThreeHundredAddressesPushNoPlayerOut) {
  WSADATA limits;
  WSAStartup(0x0202, &limits);
  WSACleanup();
  if (limits.iMaxSockets != 0 && limits.iMaxSockets < 1024) GTEST_SKIP() << "the process may not hold 700 sockets";
  host(8);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  const ms later = std::chrono::hours(1);
  for (int k = 0; k < 6; k++) add("127.0.3." + std::to_string(1 + k), 0ms, later);
  ASSERT_TRUE(run_until([&] {
    return std::all_of(clients.begin(), clients.end(), [](const client& c) { return c.first != INVALID_SOCKET && connected(c.first); });
  }));
  // In batches the listener's queue has room for, each taken in before the
  // next comes.
  std::vector<SOCKET> halves;
  while (halves.size() < 300) {
    const size_t from = halves.size();
    for (size_t i = from; i < from + 30; i++)
      halves.push_back(
          connect_nowait(own, port, ("127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250)).c_str()));
    ASSERT_TRUE(run_until([&] { return std::all_of(halves.begin() + from, halves.end(), connected); }));
    run_until([] { return false; }, 20ms);
  }
  for (client& c : clients) c.second_at = scene_time();
  EXPECT_TRUE(run_until([&] { return all_served(); })) << recent_lines();
  for (SOCKET s : halves) closesocket(s);
}

INSTANTIATE_TEST_SUITE_P(layers, one_address, every_caller(), caller_name);

}  // namespace
