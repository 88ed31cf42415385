// NW2 and NW3, the two-socket layers, over loopback: the same cases run
// through both. Peers that break the protocol have their own tests.
#include "network_twin_layers.h"

namespace {

// `host(1)` has a single slot, so each round must free slot 0 again; otherwise the next round's
// join finds the table full.
TEST_P(twin, ConnectsDisconnectsAndConnectsAgain) {
  host(1);
  char machine[80] = {};
  gethostname(machine, sizeof machine);
  EXPECT_TRUE(printed(line("^4NWx: host address is: ") + machine));
  EXPECT_EQ(nw.getnextid(), 1);
  for (int round = 0; round < 3; round++) {
    SCOPED_TRACE(round);
    // Cleared each round, so every message checked comes from that round.
    net_lines.clear();
    EXPECT_EQ(join(), 0);
    EXPECT_TRUE(printed(std::string("Host address: ") + own_name));
    EXPECT_TRUE(std::any_of(net_lines.begin(), net_lines.end(), [](auto& l) { return l.starts_with("Found address #0: "); }));
    EXPECT_TRUE(printed(line("^4NWx: Connection establised...")));
    EXPECT_TRUE(printed("Client Connected on Socket #0."));

    EXPECT_EQ(nw.disconnect(), 1);
    EXPECT_TRUE(printed(line("^4NWx: Disconnected.")));
    // The server sees the client go, then frees its slot.
    EXPECT_EQ(poll_until([this] { return nw.select_recv(0); }, 1), 1);
    char c;
    EXPECT_EQ(nw.recv(0, &c, 1), 0);
    nw.closesocket(0);
    EXPECT_TRUE(printed(line("^4NWx: Socket #0 closed.")));
  }
  // After the last round the client is already disconnected, so another disconnect gives -15 with
  // a warning.
  EXPECT_EQ(nw.disconnect(), -15);
  EXPECT_TRUE(printed(line("^3WARNING^4 NWx: One or both connection are disconnected already...")));
}

TEST_P(twin, CarriesDataEachWayOnItsOwnConnection) {
  host(2);
  ASSERT_EQ(join(), 0);
  EXPECT_EQ(nw.client_select(), 0);
  // -2 means a connected slot with nothing to read; -1 means a free slot or one outside the table.
  EXPECT_EQ(nw.select_recv(0), -2);  // connected but idle

  EXPECT_EQ(nw.client_send("up", 2), 2);
  EXPECT_EQ(poll_until([this] { return nw.select_recv(0); }, 1), 1);
  char buf[8] = {};
  EXPECT_EQ(nw.recv(0, buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "up");

  EXPECT_EQ(nw.send(0, "down", 4), 4);
  // Data from the server comes back on the other connection, so the client polls its own select.
  EXPECT_EQ(poll_until(nw.client_select, 1), 1);
  EXPECT_EQ(nw.client_recv(buf, sizeof buf), 4);
  EXPECT_EQ(std::string(buf, 4), "down");
}

TEST_P(twin, FullTableRefusesAtOnceUntilASlotIsClosed) {
  host(1);
  SOCKET a1, a2;
  ASSERT_EQ(join_raw(a1, a2), 0);
  auto start = std::chrono::steady_clock::now();
  // With the table full, `accept` refuses at once instead of waiting for room.
  EXPECT_EQ(nw.accept(), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);

  nw.closesocket(0);
  // Closing the slot closes both of the client's connections at the server's end.
  EXPECT_TRUE(peer_closed(a1));
  EXPECT_TRUE(peer_closed(a2));
  EXPECT_EQ(nw.select_recv(0), -1);  // the slot is free again
  SOCKET b1, b2;
  EXPECT_EQ(join_raw(b1, b2), 0);
  for (SOCKET s : {a1, a2, b1, b2}) closesocket(s);
}

// The new sockets may be given the handle values the slot's sockets had. If the server still held
// those values, closing it would close `x` or `y`, and the `ioctlsocket` calls below would fail.
// `close` gives -15 because no client is connected.
TEST_P(twin, AClosedSlotIsNeverClosedAgain) {
  host(2);
  SOCKET a1, a2;
  ASSERT_EQ(join_raw(a1, a2), 0);
  nw.closesocket(0);
  // New sockets take the descriptors the slot's connections had; closing
  // the server must leave them alone.
  SOCKET x = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  SOCKET y = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_EQ(nw.close(), -15);
  u_long on = 1;
  EXPECT_EQ(ioctlsocket(x, FIONBIO, &on), 0);
  EXPECT_EQ(ioctlsocket(y, FIONBIO, &on), 0);
  for (SOCKET s : {a1, a2, x, y}) closesocket(s);
}

TEST_P(twin, SlotsOutsideTheTableOrEmptyAreRefused) {
  host(2);
  ASSERT_EQ(join(), 0);
  net_lines.clear();
  char buf[4];
  // Slot 1 is inside the table but empty; the rest lie outside it.
  for (int slot : {-1, 1, 2, 99, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(nw.select_recv(slot), -1);
    EXPECT_EQ(nw.send(slot, "x", 1), -1);
    EXPECT_EQ(nw.recv(slot, buf, sizeof buf), -1);
    nw.closesocket(slot);
  }
  for (int slot : {-1, 1, 2, 99, INT32_MIN, INT32_MAX})  // said in any case
    EXPECT_TRUE(printed(line("^4NWx: Socket #") + std::to_string(slot) + " closed.")) << slot;
  EXPECT_EQ(nw.send(0, "ok", 2), 2);  // slot 0 untouched
}

// With a server listening on this machine, an unresolvable host must fail with -13 and not reach
// it. The -15 from `disconnect` shows that no socket was left open.
TEST_P(twin, UnknownHostEndsTheConnectWithoutConnecting) {
  host(1);  // a server on this machine must not be reached instead
  EXPECT_EQ(nw.connect("no.such.host.invalid", port, port + 1), -13);
  EXPECT_TRUE(printed(line("^1ERROR^4 NWx: Bad host address: no.such.host.invalid")));
  EXPECT_TRUE(printed(line("^1ERROR^4 NWx: Failed to connect.")));
  EXPECT_EQ(nw.select_conn(), 0);
  EXPECT_EQ(nw.disconnect(), -15);  // nothing was left open
}

// No server listens on these ports, so the first connect is refused with -13. Its sockets are kept
// anyway, so a second connect reports -14 until `disconnect`, which then returns 1.
TEST_P(twin, RefusedConnectKeepsItsSocketsUntilDisconnect) {
  int free = free_port_pair();
  EXPECT_EQ(nw.connect("127.0.0.1", free, free + 1), -13);
  EXPECT_EQ(nw.connect("127.0.0.1", free, free + 1), -14);
  EXPECT_TRUE(printed(line("^1ERROR^4 NWx: Already connected or network error.")));
  EXPECT_EQ(nw.disconnect(), 1);
}

// `close` returns 1 when it had a client, which then reads end of stream. A second close gives
// -15, and the ports can be hosted again at once.
TEST_P(twin, ClosingTheServerClosesItsClientsAndFreesItsPorts) {
  host(2);
  ASSERT_EQ(join(), 0);
  EXPECT_EQ(nw.close(), 1);
  EXPECT_TRUE(printed(line("^4NWx: Disconnected.")));
  EXPECT_EQ(poll_until(nw.client_select, 1), 1);
  char c;
  EXPECT_EQ(nw.client_recv(&c, 1), 0);
  EXPECT_EQ(nw.close(), -15);
  EXPECT_TRUE(printed(line("^3WARNING^4 NWx: One or more connection are disconnected already...")));
  EXPECT_EQ(nw.select_recv(0), -1);

  // The same ports again; a server without clients closes with the warning.
  EXPECT_EQ(nw.host(port, port + 1, 1), 1);
  EXPECT_EQ(nw.close(), -15);
}

TEST_P(twin, HostingAgainReplacesTheOldServer) {
  host(2);
  SOCKET a1, a2;
  ASSERT_EQ(join_raw(a1, a2), 0);
  // Hosting again also closes the old clients and restarts `getnextid` at 1.
  EXPECT_EQ(nw.host(port, port + 1, 2), 1);  // old listeners gone, or the ports would be taken
  EXPECT_TRUE(peer_closed(a1));
  EXPECT_TRUE(peer_closed(a2));
  EXPECT_EQ(nw.getnextid(), 1);
  closesocket(a1);
  closesocket(a2);
}

TEST_P(twin, PairsOnlyConnectionsFromOneAddress) {
  host(2);
  SOCKET first = raw_connect(own_name, port, "127.0.0.2");
  if (first == INVALID_SOCKET) GTEST_SKIP() << "no second loopback address to connect from";
  SOCKET second = raw_connect(own_name, port + 1, "127.0.0.1");
  ASSERT_NE(second, INVALID_SOCKET);
  ASSERT_EQ(poll_until(nw.select_conn, 1), 1);
  EXPECT_EQ(nw.accept(), -1);
  // Neither stray half is taken for a link afterwards, and `select_conn` no longer reports either
  // one.
  EXPECT_EQ(join(), 0);  // the slot was not used up, and the halves stay apart
  EXPECT_EQ(nw.accept(), -1);
  EXPECT_EQ(nw.select_conn(), 0);
  closesocket(first);
  closesocket(second);
}

// A port-2 half alone makes `accept` return -1 at once. A port-1 half that arrives after it is not
// paired with it, and 20 more accepts stay quick and refused.
TEST_P(twin, HalfALinkNeverHoldsTheCaller) {
  host(2);
  SOCKET only2 = raw_connect(own_name, port + 1);
  ASSERT_EQ(poll_until(nw.select_conn, 1), 1);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(nw.accept(), -1);
  SOCKET only1 = raw_connect(own_name, port);  // after its "partner": no link
  for (int i = 0; i < 20; i++) EXPECT_EQ(nw.accept(), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);
  EXPECT_EQ(join(), 0);
  closesocket(only1);
  closesocket(only2);
}

// A null window handle is accepted by NW3 on both ends, and the first link still gets slot 0.
TEST_F(core_net_test, Nw3WithoutAWindowStillConnects) {
  std::string own_name = own_server_name();
  int port = free_port_pair();
  ASSERT_EQ(network3_server_host(nullptr, port, port + 1, 1), 1);
  EXPECT_EQ(network3_client_connect(nullptr, own_name.c_str(), port, port + 1), 1);
  int slot = -1;
  step_until([&] { slot = network3_server_select_conn() ? network3_server_accept() : -1; }, [&] { return slot >= 0; });
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(network3_client_disconnect(), 1);
  EXPECT_EQ(network3_server_close(), 1);
}

// Each case is named after the layer it runs through, NW2 or NW3.
INSTANTIATE_TEST_SUITE_P(layers, twin, ::testing::Values(nw2_procs, nw3_procs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
