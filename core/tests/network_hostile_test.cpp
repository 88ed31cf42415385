// Peers that break the protocol, against the three layers' servers over
// loopback: half links, orphans from this or another address, peers that
// leave, send nothing, send a megabyte at once, close in mid-message or
// connect again and again. The server never waits on them, never crashes and
// keeps serving its honest clients.
#include "network_twin_layers.h"


namespace {

// A client of a two-socket server made of raw sockets, port 1 first.
struct raw_link {
  SOCKET first = INVALID_SOCKET, second = INVALID_SOCKET;
  void close() {
    for (SOCKET* s : {&first, &second})
      if (*s != INVALID_SOCKET) closesocket(*s);
    first = second = INVALID_SOCKET;
  }
};

class hostile : public twin {
 protected:
  // A link from `from`, its second connect a moment after the first, as a
  // round trip parts them on a real network (with none, a loaded machine
  // may hand the server the second one first).
  raw_link link_from(const char* from = nullptr) {
    raw_link l;
    l.first = raw_connect(own_name, port, from);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    l.second = raw_connect(own_name, port + 1, from);
    return l;
  }
  // A link begun without waiting, for when the listeners' backlogs may be
  // full of a flood's connections.
  raw_link link_nowait() {
    raw_link l;
    l.first = connect_nowait(own_name, port);
    l.second = connect_nowait(own_name, port + 1);
    return l;
  }
  // Data goes both ways between the slot and the raw client.
  void expect_served(int slot, raw_link& l) {
    const std::string down = "down" + std::to_string(slot);
    EXPECT_EQ(nw.send(slot, down.data(), static_cast<int>(down.size())), static_cast<int>(down.size()));
    EXPECT_EQ(receive(l.first), down);
    ASSERT_EQ(send(l.second, "up", 2, 0), 2);
    char buf[8] = {};
    ASSERT_TRUE(step_until([] {}, [&] { return nw.select_recv(slot) == 1; }));
    EXPECT_EQ(nw.recv(slot, buf, sizeof buf), 2);
    EXPECT_EQ(std::string(buf, 2), "up");
  }
};

TEST_P(hostile, AForeignOrphanShiftsNobody) {
  host(4);
  SOCKET orphan = raw_connect(own_name, port, "127.0.0.9");
  if (orphan == INVALID_SOCKET) GTEST_SKIP() << "no other loopback addresses to connect from";
  closesocket(orphan);
  raw_link clients[3];
  const char* from[3] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
  for (int k = 0; k < 3; k++) {
    clients[k] = link_from(from[k]);
    EXPECT_EQ(accept_link(), k);
  }
  for (int k = 0; k < 3; k++) expect_served(k, clients[k]);
  for (raw_link& l : clients) l.close();
}

// Orphans of the client's own address that the server can tell from it: one
// that came before the client and has left, and one that came after it.
TEST_P(hostile, AnOrphanOfTheSameAddressGetsNoData) {
  host(2);
  SOCKET left_before = raw_connect(own_name, port);  // port 1 only, then gone
  closesocket(left_before);
  raw_link honest = link_from();
  SOCKET orphan = raw_connect(own_name, port);  // port 1 only, left open
  ASSERT_EQ(accept_link(), 0);
  expect_served(0, honest);
  EXPECT_FALSE(net_wait(orphan, 0));  // what slot 0 was sent reached the honest client only
  closesocket(orphan);
  honest.close();
}

// Connections from the honest client's own address that are no part of its
// link, in the orders the server can tell apart (a port-1 stray still
// waiting when the client comes cannot be: see link_pairing); the client
// gets its own data, and the stray connection none. The server tells which came first even when it
// first sees them all at once (they come well apart here, so that a loaded
// machine cannot turn their order round on the way).
TEST_P(hostile, StrayConnectionsOfTheClientsAddressGetNoData) {
  struct connect_step {
    bool stray;
    int port;  // 1 or 2
    bool stray_leaves = false;  // a stray that is gone before the next step
  };
  struct order_case {
    const char* what;
    std::vector<connect_step> steps;
  };
  const order_case cases[] = {
      {"a port-1 stray after the client's two connections", {{false, 1}, {false, 2}, {true, 1}}},
      {"a port-1 stray before the client that has left", {{true, 1, true}, {false, 1}, {false, 2}}},
      {"a port-2 stray before the client", {{true, 2}, {false, 1}, {false, 2}}},
      {"a port-2 stray between a held-up client's two", {{false, 2}, {true, 2}, {false, 1}}},
      {"the client's port-2 connection before its port-1 one", {{false, 2}, {false, 1}}},
  };
  for (const order_case& c : cases) {
    SCOPED_TRACE(c.what);
    host(2);
    raw_link honest;
    SOCKET stray = INVALID_SOCKET;
    for (const connect_step& step : c.steps) {
      SOCKET s = raw_connect(own_name, step.port == 1 ? port : port + 1);
      (step.stray ? stray : step.port == 1 ? honest.first : honest.second) = s;
      if (step.stray_leaves) {
        closesocket(stray);
        stray = INVALID_SOCKET;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(accept_link(), 0);  // no server call has seen any of them before
    expect_served(0, honest);
    if (stray != INVALID_SOCKET) {
      EXPECT_FALSE(net_wait(stray, 0));
      closesocket(stray);
    }
    honest.close();
    nw.close();
  }
}

// A client may half-close the port it only receives on (it never sends
// there): before its port 2 comes, while the server checks its waiting
// connections, and once it holds a slot. It is still there, and served.
TEST_P(hostile, AClientThatHalfClosesItsPortOneIsServed) {
  host(2);
  raw_link before = {raw_connect(own_name, port), INVALID_SOCKET};
  ASSERT_EQ(shutdown(before.first, SD_SEND), 0);
  for (int i = 0; i < 200; i++) {  // polls that look at it, now and then all waiting ones
    nw.select_conn();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  before.second = raw_connect(own_name, port + 1);
  ASSERT_EQ(accept_link(), 0);
  expect_served(0, before);

  raw_link after = link_from();
  ASSERT_EQ(accept_link(), 1);
  ASSERT_EQ(shutdown(after.first, SD_SEND), 0);
  for (int i = 0; i < 200; i++) {
    EXPECT_EQ(nw.select_recv(1), -2);  // nothing to read, and not gone
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  expect_served(1, after);
  before.close();
  after.close();
}

// A slot comes back once the caller has closed it, after being told its
// client left (a poll of 1, then a receive of 0); until that close the end
// stays to be read.
TEST_P(hostile, SlotsOfClientsThatLeftComeBack) {
  host(2);
  char c;
  for (int round = 0; round < 5; round++) {
    SCOPED_TRACE(round);
    raw_link l = link_from();
    const int slot = accept_link();
    ASSERT_GE(slot, 0);
    l.close();
    ASSERT_TRUE(step_until([] {}, [&] { return nw.select_recv(slot) == 1; }));
    EXPECT_EQ(nw.recv(slot, &c, 1), 0);
    nw.closesocket(slot);
  }
  raw_link leaving = link_from();
  int slot = accept_link();
  ASSERT_GE(slot, 0);
  leaving.close();
  ASSERT_TRUE(step_until([] {}, [&] { return nw.select_recv(slot) == 1; }));
  EXPECT_EQ(nw.recv(slot, &c, 1), 0);
  EXPECT_TRUE(printed(line("^3WARNING^4 NWx: Client on Socket #") + std::to_string(slot) + " left."));
  EXPECT_EQ(nw.select_recv(slot), 1);
  EXPECT_EQ(nw.recv(slot, &c, 1), 0);
  EXPECT_EQ(nw.send(slot, "x", 1), -1);
  nw.closesocket(slot);
  EXPECT_EQ(nw.select_recv(slot), -1);
  EXPECT_EQ(nw.recv(slot, &c, 1), -1);

  raw_link honest = link_from();
  int honest_slot = accept_link();
  ASSERT_GE(honest_slot, 0);
  expect_served(honest_slot, honest);
  honest.close();
}

TEST_P(hostile, RudePeersDoNotStopTheServer) {
  host(4);
  raw_link honest = link_from();
  const int h = accept_link();
  ASSERT_EQ(h, 0);

  raw_link silent = link_from();  // sends nothing at all
  const int s = accept_link();
  ASSERT_GE(s, 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(nw.select_recv(s), -2);
  char buf[4096];
  EXPECT_EQ(nw.recv(s, buf, sizeof buf), SOCKET_ERROR);  // no data: no wait either
  EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);

  raw_link mid = link_from();  // closes in mid-message
  const int m = accept_link();
  ASSERT_GE(m, 0);
  ASSERT_EQ(send(mid.second, "HALF", 4, 0), 4);
  mid.close();
  int got = 0, last = 1;
  ASSERT_TRUE(step_until(
      [&] {
        if (nw.select_recv(m) == 1 && (last = nw.recv(m, buf, sizeof buf)) > 0) got += last;
      },
      [&] { return last == 0; }));
  EXPECT_EQ(got, 4);

  raw_link big = link_from();  // a megabyte at once
  const int b = accept_link();
  ASSERT_GE(b, 0);
  u_long on = 1;
  ioctlsocket(big.second, FIONBIO, &on);
  const std::string megabyte(1 << 20, 'm');
  size_t sent = 0, received = 0;
  ASSERT_TRUE(step_until(
      [&] {
        int n = send(big.second, megabyte.data() + sent, static_cast<int>(megabyte.size() - sent), 0);
        if (n > 0) sent += n;
        while (nw.select_recv(b) == 1 && (n = nw.recv(b, buf, sizeof buf)) > 0) received += n;
      },
      [&] { return received == megabyte.size(); }));

  // The server sends far more than a client that never reads takes in: its
  // sends take what fits and return.
  start = std::chrono::steady_clock::now();
  int accepted = 0;
  for (int i = 0; i < 64; i++) accepted += std::max(0, nw.send(s, megabyte.data(), static_cast<int>(megabyte.size())));
  EXPECT_LT(accepted, 64 << 20);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);

  expect_served(h, honest);
  for (raw_link* l : {&honest, &silent, &big}) l->close();
}

TEST_P(hostile, AFloodFillsTheTableAndLeavesWithoutTakingIt) {
  const int maxclients = 3;
  host(maxclients);
  raw_link honest = link_from();
  ASSERT_EQ(accept_link(), 0);
  std::vector<SOCKET> flood;
  for (int i = 0; i < maxclients + 10; i++) {
    flood.push_back(connect_nowait(own_name, port));
    flood.push_back(connect_nowait(own_name, port + 1));
  }
  // The table fills; once it is full, accepting answers at once.
  step_until([&] { nw.accept(); }, [&] {
    return std::count_if(net_lines.begin(), net_lines.end(),
                         [](auto& l) { return l.starts_with("Client Connected"); }) == maxclients;
  });
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; i++) EXPECT_EQ(nw.accept(), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);
  expect_served(0, honest);

  // The flood leaves; the caller reads what it left, as a game reads every
  // slot, and the next client gets a slot.
  for (SOCKET s : flood) closesocket(s);
  raw_link late = link_nowait();
  int slot = -1;
  char buf[64];
  step_until(
      [&] {
        for (int k = 1; k < maxclients; k++)
          if (nw.select_recv(k) == 1 && nw.recv(k, buf, sizeof buf) == 0) nw.closesocket(k);
        slot = nw.select_conn() == 1 ? nw.accept() : -1;
      },
      [&] { return slot >= 0; });
  ASSERT_GT(slot, 0);
  expect_served(slot, late);
  expect_served(0, honest);
  honest.close();
  late.close();
}

INSTANTIATE_TEST_SUITE_P(layers, hostile, ::testing::Values(nw2_procs, nw3_procs),
                         [](const auto& info) { return std::string(info.param.name); });

// Half links wait for their other half for a limited time only.
TEST_F(core_net_test, UnpairedConnectionsAreDroppedAfterTheTimeLimit) {
  twin_link_server server("NWt", "", false, {50, twin_link_server::kReorderMs});
  const std::string own = own_server_name();
  int port = free_port_pair();
  ASSERT_EQ(server.server_host(nullptr, port, port + 1, 2), 1);
  // A port-2 connection, then a port-1 connection: a client connects port 1
  // first, so these two are no link.
  SOCKET second = raw_connect(own.c_str(), port + 1);
  ASSERT_EQ(poll_until([&] { return server.server_select_conn(); }, 1), 1);
  EXPECT_EQ(server.server_accept(), -1);
  SOCKET first = raw_connect(own.c_str(), port);
  EXPECT_TRUE(step_until([&] { server.server_accept(); }, [&] { return net_wait(first, 0) == 1; }));
  EXPECT_TRUE(step_until([&] { server.server_select_conn(); }, [&] { return net_wait(second, 0) == 1; }));
  // Both were closed once the limit had passed.
  EXPECT_TRUE(peer_closed(first));
  EXPECT_TRUE(peer_closed(second));
  EXPECT_TRUE(std::any_of(net_lines.begin(), net_lines.end(),
                          [](auto& l) { return l.find("unpaired connection(s) dropped.") != l.npos; }));
  EXPECT_FALSE(printed("Client Connected on Socket #0."));
  EXPECT_EQ(server.server_close(), -15);
  closesocket(first);
  closesocket(second);
}

// A caller that stops polling for a while (loading, say) finds the links
// that completed meanwhile served, however late it looks; half a link is
// timed from its arrival, not from when the server first saw it.
TEST_F(core_net_test, ALinkCompleteWhenTheServerLooksIsNeverDropped) {
  twin_link_server server("NWt", "", false, {1500, twin_link_server::kReorderMs});
  const std::string own = own_server_name();
  int port = free_port_pair();
  ASSERT_EQ(server.server_host(nullptr, port, port + 1, 4), 1);
  SOCKET lone = raw_connect(own.c_str(), port, "127.0.0.3");
  if (lone == INVALID_SOCKET) GTEST_SKIP() << "no other loopback addresses to connect from";
  // One client whose port-1 connection the server saw before the pause.
  SOCKET seen1 = raw_connect(own.c_str(), port, "127.0.0.4");
  EXPECT_EQ(server.server_select_conn(), 0);
  EXPECT_EQ(server.server_accept(), -1);
  SOCKET seen2 = raw_connect(own.c_str(), port + 1, "127.0.0.4");
  // One the server never saw before the pause.
  SOCKET unseen1 = raw_connect(own.c_str(), port, "127.0.0.2");
  SOCKET unseen2 = raw_connect(own.c_str(), port + 1, "127.0.0.2");
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));

  EXPECT_EQ(server.server_select_conn(), 1);
  EXPECT_TRUE(peer_closed(lone));  // past its time at the first look
  int a = server.server_accept(), b = server.server_accept();
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  for (int slot : {a, b}) EXPECT_EQ(server.server_send(slot, "x", 1), 1);
  EXPECT_EQ(receive(seen1), "x");
  EXPECT_EQ(receive(unseen1), "x");
  EXPECT_EQ(server.server_close(), 1);
  for (SOCKET s : {lone, seen1, seen2, unseen1, unseen2}) closesocket(s);
}

// NW, the one-socket layer, with the same kinds of peer.
class nw_hostile : public core_net_test {
 protected:
  int port = 0;
  void SetUp() override {
    core_net_test::SetUp();
    port = free_port_pair();
    ASSERT_EQ(network_host("127.0.0.1", port, 2), 1);
  }
  void TearDown() override {
    network_unhost();
    core_net_test::TearDown();
  }
  int accept_next() {
    int slot = -1;
    step_until([&] { slot = network_select_server() ? network_accept() : -1; }, [&] { return slot >= 0; });
    return slot;
  }
};

TEST_F(nw_hostile, AcceptingWithNobodyWaitingAnswersAtOnce) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; i++) EXPECT_EQ(network_accept(), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);
}

// A slot comes back once the caller has read its client's leaving, after
// the frame it read it in; until then it reads as the end.
TEST_F(nw_hostile, SlotsOfClientsThatLeftComeBack) {
  char buf[8];
  for (int round = 0; round < 5; round++) {  // each leaving read by the caller
    SCOPED_TRACE(round);
    SOCKET s = raw_connect("127.0.0.1", port);
    const int slot = accept_next();
    ASSERT_GE(slot, 0);
    closesocket(s);
    ASSERT_TRUE(step_until([] {}, [&] { return network_select_serverclient(slot) == 1; }));
    EXPECT_EQ(network_recv_server(slot, buf, sizeof buf), 0);
  }
  SOCKET leaving = raw_connect("127.0.0.1", port);
  int slot = accept_next();
  ASSERT_GE(slot, 0);
  ASSERT_EQ(send(leaving, "HALF", 4, 0), 4);  // then gone in mid-message
  closesocket(leaving);
  int got = 0, last = 1;
  ASSERT_TRUE(step_until(
      [&] {
        if (network_select_serverclient(slot) && (last = network_recv_server(slot, buf, sizeof buf)) > 0) got += last;
      },
      [&] { return last == 0; }));
  EXPECT_EQ(got, 4);
  EXPECT_TRUE(printed("^3WARNING^4 NW: Client on Socket #" + std::to_string(slot) + " left."));
  EXPECT_EQ(network_select_serverclient(slot), 1);  // the end stays to be read
  EXPECT_EQ(network_recv_server(slot, buf, sizeof buf), 0);
  EXPECT_EQ(network_send_server(slot, "x", 1), SOCKET_ERROR);

  SOCKET honest = raw_connect("127.0.0.1", port);
  int h = accept_next();
  ASSERT_GE(h, 0);
  EXPECT_EQ(network_send_server(h, "hi", 2), 2);
  EXPECT_EQ(receive(honest), "hi");
  closesocket(honest);
}

TEST_F(nw_hostile, AFloodAndABigSenderLeaveTheHonestClientServed) {
  SOCKET honest = raw_connect("127.0.0.1", port);
  ASSERT_EQ(accept_next(), 0);
  std::vector<SOCKET> flood;
  for (int i = 0; i < 12; i++) flood.push_back(connect_nowait("127.0.0.1", port));
  const int taken = accept_next();
  ASSERT_EQ(taken, 1);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; i++) EXPECT_EQ(network_accept(), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);

  // Whichever flood connection got the slot sends a megabyte; the server
  // reads it in pieces as it comes.
  const std::string megabyte(1 << 20, 'm');
  size_t received = 0;
  char buf[4096];
  std::vector<size_t> sent(flood.size());
  ASSERT_TRUE(step_until(
      [&] {
        for (size_t i = 0; i < flood.size(); i++) {
          int n = send(flood[i], megabyte.data() + sent[i], static_cast<int>(megabyte.size() - sent[i]), 0);
          if (n > 0) sent[i] += n;
        }
        int n;
        while (network_select_serverclient(taken) && (n = network_recv_server(taken, buf, sizeof buf)) > 0)
          received += n;
      },
      [&] { return received == megabyte.size(); }));
  EXPECT_EQ(network_send_server(0, "still", 5), 5);
  EXPECT_EQ(receive(honest), "still");

  // The flood leaves; the caller reads what it left (as a game reads every
  // slot) and its slot goes to the next client.
  for (SOCKET s : flood) closesocket(s);
  SOCKET late = connect_nowait("127.0.0.1", port);
  EXPECT_TRUE(step_until([&] { while (network_select_serverclient(1) && network_recv_server(1, buf, sizeof buf) > 0) {} },
                         [&] {
                           int slot = network_select_server() ? network_accept() : -1;
                           // a flood leftover may get the slot first: it takes the data
                           return slot == 1 && network_send_server(1, "late", 4) == 4 &&
                                  receive(late, 100) == "late";
                         }));
  closesocket(late);
  closesocket(honest);
}

}  // namespace
