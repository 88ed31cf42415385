// Players of one address who join one after another, under the two-socket
// servers and their callers: port-1 connections left without their port 2
// before them (an orphan whose second connect failed, a stray), and players
// who come and go all the time, some leaving the moment they have
// connected. Nobody hears another player's data.
#include "network_caller.h"

namespace {

using sequence = caller_test;
using orphans = caller_test;

// Whether a client has heard nothing but (a beginning of) what it said.
bool heard_only_itself(const client& c) { return c.name.compare(0, c.heard.size(), c.heard) == 0; }

// A client whose second connect failed keeps its port 1 open for 3 s; six
// players of its address then join one after another (port 2 20 ms after
// port 1, never overlapping), 0.3 s or 0.9 s apart. Each hears only itself
// and the orphan hears nothing.
TEST_P(orphans, AnOrphanNeverCrossesThePlayersAfterIt) {
  for (ms apart : {300ms, 900ms}) {
    SCOPED_TRACE(std::to_string(apart.count()) + " ms apart");
    clients.clear();
    host(8);
    SOCKET orphan = raw_connect(own, port);
    ASSERT_NE(orphan, INVALID_SOCKET);
    bool orphan_heard = false;
    for (int k = 0; k < 6; k++) {
      client& c = add("127.0.0.1", 100ms + apart * k, 20ms);
      c.after = k - 1;
    }
    const bool all = run_until(
        [&] {
          if (orphan != INVALID_SOCKET && scene_time() >= 3s) {
            orphan_heard = net_wait(orphan, 0) == 1;
            closesocket(orphan);
            orphan = INVALID_SOCKET;
          }
          return all_served() && orphan == INVALID_SOCKET;
        },
        30s);
    EXPECT_TRUE(all) << recent_lines();
    for (const client& c : clients) EXPECT_EQ(c.heard, c.name);
    EXPECT_FALSE(orphan_heard);
    if (orphan != INVALID_SOCKET) closesocket(orphan);
    for (client& c : clients) c.leave(leaving::closes);
    nw.close();
  }
}

// A stray port 1 (left open) 0.2 s before a player of its address captures
// nothing: the player is served at once, and the stray hears nothing.
TEST_P(sequence, AStrayJustBeforeAPlayerCapturesNothing) {
  host(4);
  SOCKET stray = raw_connect(own, port);
  ASSERT_NE(stray, INVALID_SOCKET);
  add("127.0.0.1", scene_time() + 200ms, 20ms);
  EXPECT_TRUE(run_until([&] { return all_served(); })) << recent_lines();
  EXPECT_EQ(clients[0].heard, clients[0].name);
  EXPECT_FALSE(net_wait(stray, 0));
  closesocket(stray);
}

// Players come and go through a full table, `per_address` of them behind
// each address, their joins of one address one after another: each leaves
// with a close or a reset once it has heard itself, or (one in five) the
// moment both its connects are made. The caller reads its slots, then takes
// a newcomer, then closes the slots that read 0 at the end of its frame.
// Nobody hears another; every link the caller took is reported gone; and a
// last round of as many players as the table holds all get in.
TEST_P(sequence, ChurnNeverCrossesPlayersOrLosesASlot) {
  host(1);
  const bool many = other_addresses();
  nw.close();
  const std::vector<std::string> addresses =
      many ? std::vector<std::string>{"127.0.0.2", "127.0.0.3"} : std::vector<std::string>{"127.0.0.1"};
  for (int per_address : {3, 8, 16}) {
    SCOPED_TRACE(std::to_string(per_address) + " players per address");
    clients.clear();
    accepted = departures_told = handed_out_while_held = 0;
    closes_at_end = true;
    host(per_address * static_cast<int>(addresses.size()));
    const int table = per_address * static_cast<int>(addresses.size());
    std::mt19937 draw(static_cast<unsigned>(per_address));
    int joins = 0, quick = 0;
    std::vector<std::string> crossed, cut;
    const auto joining = [&](const std::string& from) {
      return std::any_of(clients.begin(), clients.end(),
                         [&](const client& c) { return c.from == from && !c.joined() && !c.ended; });
    };
    const auto present = [&](const std::string& from) {
      return std::count_if(clients.begin(), clients.end(), [&](const client& c) { return c.from == from; });
    };
    const int cycles = 10 * table;
    const bool churned = run_until(
        [&] {
          for (auto it = clients.begin(); it != clients.end();) {
            client& c = *it;
            if (!heard_only_itself(c)) crossed.push_back(c.name + " heard " + c.heard);
            const bool quick_one = c.name.back() == 'q';
            bool gone = false;
            if (quick_one && c.joined()) {
              c.leave(draw() % 2 ? leaving::closes : leaving::resets);
              gone = true;
            } else if (!quick_one && c.ended && !c.served()) {
              cut.push_back(c.name);
              gone = true;
            } else if (!quick_one && c.served() && draw() % 8 == 0) {
              c.leave(draw() % 2 ? leaving::closes : leaving::resets);
              gone = true;
            }
            it = gone ? clients.erase(it) : it + 1;
          }
          for (const std::string& from : addresses) {
            if (joins >= cycles || joining(from) || present(from) >= per_address) continue;
            client& c = add(from, scene_time(), ms(draw() % 3));
            c.name = from + "#" + std::to_string(joins++);
            if (draw() % 5 == 0) {
              c.name += "q";  // leaves the moment it has connected
              quick++;
            }
          }
          return joins >= cycles && clients.empty();
        },
        60s);
    EXPECT_TRUE(churned) << joins << " joins\n" << recent_lines();
    EXPECT_TRUE(crossed.empty()) << crossed.size() << " crossed, the first: " << crossed.front();
    EXPECT_TRUE(cut.empty()) << cut.size() << " links cut before they were served, the first " << cut.front();
    EXPECT_EQ(handed_out_while_held, 0);
    // Every link the caller took is reported gone: no slot is lost...
    EXPECT_TRUE(run_until([&] { return departures_told == accepted; })) << departures_told << " of " << accepted;
    // ...and a full round gets in.
    for (const std::string& from : addresses) {
      for (int k = 0; k < per_address; k++) {
        client& c = add(from, scene_time(), 2ms);
        c.name = from + "#last" + std::to_string(k);
        c.after = k == 0 ? -1 : static_cast<int>(clients.size()) - 2;
      }
    }
    EXPECT_TRUE(run_until([&] { return all_served(); }, 20s)) << recent_lines();
    for (const client& c : clients) EXPECT_EQ(c.heard, c.name);
    EXPECT_EQ(std::count(held.begin(), held.end(), true), table);
    std::printf("%s, %d per address: %d joins, %d quick leavers, %d links taken\n", nw.name, per_address, joins,
                quick, accepted);
    for (client& c : clients) c.leave(leaving::closes);
    nw.close();
  }
}

INSTANTIATE_TEST_SUITE_P(layers, sequence, every_caller(), caller_name);
// Seconds of scene each: each layer under one of the callers.
INSTANTIATE_TEST_SUITE_P(layers, orphans,
                         ::testing::Values(setup{nw2_procs, caller::polls_then_accepts},
                                           setup{nw3_procs, caller::accepts_every_frame}),
                         caller_name);

}  // namespace
