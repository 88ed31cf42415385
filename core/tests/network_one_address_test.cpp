// The two-socket servers under their callers, with players behind one
// address (one router, one machine) and strays from many.
#include "network_caller.h"

namespace {

using one_address = caller_test;

// Two players behind one address whose connects interleave, A1 B1 A2 B2,
// each get their own link, whether the server sees the four in one frame or
// over several.
TEST_P(one_address, InterleavedClientsOfOneAddressPairInOrder) {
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
TEST_P(one_address, EightPlayersBehindOneAddressAllGetIn) {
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

INSTANTIATE_TEST_SUITE_P(layers, one_address, every_caller(), caller_name);

}  // namespace
