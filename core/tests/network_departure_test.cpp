// The two-socket servers under their callers as players leave, are kicked,
// find the table full or stop reading for a while.
#include "network_caller.h"

namespace {

using departures = caller_test;

// Players join and leave 150 times through a table of two, every other one
// leaving with a reset: each departure reaches the caller as a receive of 0
// before its slot is handed out again, and every player is served.
TEST_P(departures, EveryDepartureIsToldBeforeItsSlotIsReused) {
  host(2);
  if (!other_addresses()) GTEST_SKIP() << "no other loopback addresses to connect from";
  const int cycles = 150;
  int served = 0;
  for (int i = 0; i < cycles; i++) {
    // Players from two addresses in turn; two of every four leave with a
    // reset, so that each address sees both kinds.
    add(i % 2 ? "127.0.0.3" : "127.0.0.2", scene_time());
    client& c = clients.back();
    if (!run_until([&] { return c.served(); }, 3s)) {
      ADD_FAILURE() << "player " << i << " not served; heard \"" << c.heard << "\"\n" << recent_lines();
      break;
    }
    served++;
    c.leave(i % 4 < 2 ? leaving::resets : leaving::closes);
    if (clients.size() > 2) clients.erase(clients.begin());
  }
  EXPECT_EQ(served, cycles);
  EXPECT_TRUE(run_until([&] { return departures_told == accepted; }, 3s)) << recent_lines();
  EXPECT_EQ(handed_out_while_held, 0);
  EXPECT_EQ(accepted, cycles);
}

// A leaver's slot goes to the newcomer waiting for it once the caller has
// closed it, however late that close comes, and a closesocket of that slot
// afterwards closes the newcomer: a kick is never lost.
TEST_P(departures, AKickOfANewcomerInALeaversSlotClosesIt) {
  for (bool caller_closes : {true, false}) {
    SCOPED_TRACE(caller_closes ? "the caller closes on 0" : "the caller closes a while later");
    clients.clear();
    closes_on_zero = caller_closes;
    host(1);
    add("127.0.0.1");
    ASSERT_TRUE(run_until([&] { return all_served(); }));
    add("127.0.0.1", scene_time());  // waits for the slot
    run_until([] { return false; }, 100ms);
    EXPECT_FALSE(clients[1].served());
    clients[0].leave(leaving::resets);
    if (!caller_closes) {
      ASSERT_TRUE(run_until([&] { return departures_told == 1; }));
      run_until([] { return false; }, 200ms);
      EXPECT_FALSE(clients[1].served()) << "the slot went to a newcomer before the caller closed it";
      nw.closesocket(0);
    }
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
TEST_P(departures, AClientRefusedForAFullTableIsTold) {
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

// A paused reader loses nothing of a few seconds of a game's stream: every
// send takes its whole piece, and the reader, once back, reads it all.
TEST_P(departures, APausedReaderLosesNothingOfAFewSecondsOfStream) {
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

INSTANTIATE_TEST_SUITE_P(layers, departures, every_caller(), caller_name);

}  // namespace
