// NW, the one-socket layer, over loopback.
#include "network_test_support.h"

#include "core/network/core_network.h"

namespace {

class nw : public core_net_test {
 protected:
  void TearDown() override {
    network_close();
    network_unhost();
    core_net_test::TearDown();
  }
  // Hosts on 127.0.0.1 at a free port; the port.
  int host(int maxclients) {
    int port = free_port_pair();
    EXPECT_EQ(network_host("127.0.0.1", port, maxclients), 1);
    EXPECT_TRUE(printed("Socket is listening."));
    return port;
  }
};

TEST_F(nw, ClientConnectsOnceAndClosesOnce) {
  int port = host(2);
  EXPECT_EQ(network_connect("127.0.0.1", port), 1);
  EXPECT_TRUE(printed("Connecting to 127.0.0.1 on port " + std::to_string(port)));
  EXPECT_TRUE(printed("^4NW: Connection establised..."));
  EXPECT_EQ(network_connect("127.0.0.1", port), -14);
  EXPECT_TRUE(printed("^1ERROR^4 NW: Already connected!"));

  EXPECT_EQ(network_close(), 1);
  EXPECT_TRUE(printed("^4NW: Disconnected."));
  EXPECT_EQ(network_close(), -15);
  EXPECT_TRUE(printed("^3WARNING^4 NW: No active connection..."));
}

TEST_F(nw, FailedLookupAndRefusedConnect) {
  int port = free_port_pair();  // nobody listens there
  EXPECT_EQ(network_connect("no.such.host.invalid", port), -11);
  EXPECT_TRUE(printed("^1ERROR^4 NW: Failed gethostbyname()"));
  EXPECT_EQ(network_close(), -15);  // nothing was kept

  EXPECT_EQ(network_connect("127.0.0.1", port), -13);
  EXPECT_TRUE(printed("^1ERROR^4 NW: Failed to connect."));
  EXPECT_EQ(network_connect("127.0.0.1", port), -14);  // the socket stays until closed
  EXPECT_EQ(network_close(), 1);
}

TEST_F(nw, ServerFillsItsSlotsInOrderAndCarriesData) {
  int port = host(2);
  EXPECT_EQ(network_getnextid(), 1);
  EXPECT_EQ(network_getnextid(), 2);
  EXPECT_EQ(network_select_server(), 0);

  SOCKET a = raw_connect("127.0.0.1", port);
  ASSERT_NE(a, INVALID_SOCKET);
  EXPECT_EQ(poll_until(network_select_server, 1), 1);
  EXPECT_EQ(network_accept(), 0);
  EXPECT_TRUE(printed("Client Connected on Socket #0."));
  ASSERT_EQ(network_connect("127.0.0.1", port), 1);  // the layer's own client takes slot 1
  EXPECT_EQ(poll_until(network_select_server, 1), 1);
  EXPECT_EQ(network_accept(), 1);
  EXPECT_EQ(network_accept(), -1);  // the table is full: no wait

  EXPECT_EQ(network_send_server(0, "to a", 4), 4);
  char buf[16] = {};
  ASSERT_EQ(recv(a, buf, sizeof buf, 0), 4);
  EXPECT_STREQ(buf, "to a");

  EXPECT_EQ(network_select_client(), 0);
  EXPECT_EQ(network_send_server(1, "hi", 2), 2);
  EXPECT_EQ(poll_until(network_select_client, 1), 1);
  EXPECT_EQ(network_recv_client(buf, sizeof buf), 2);

  EXPECT_EQ(network_send_client("up", 2), 2);
  EXPECT_EQ(poll_until([] { return network_select_serverclient(1); }, 1), 1);
  EXPECT_EQ(network_recv_server(1, buf, sizeof buf), 2);
  closesocket(a);
}

// A caller that only sends keeps a client that left in its slot: its sends
// fail once one has found the client gone, a newcomer waits, and the slot
// is the newcomer's only after the caller's receive on it has given 0.
TEST_F(nw, ASendOnlyCallerKeepsALeaverInItsSlotUntilItReceives) {
  int port = host(1);
  SOCKET leaver = raw_connect("127.0.0.1", port);
  ASSERT_EQ(poll_until(network_accept, 0), 0);
  closesocket(leaver);
  SOCKET newcomer = raw_connect("127.0.0.1", port);
  int sent = 0;
  for (int i = 0; i < 1000 && sent != SOCKET_ERROR; i++) {
    sent = network_send_server(0, "tick", 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(sent, SOCKET_ERROR);
  EXPECT_TRUE(printed("^3WARNING^4 NW: Client on Socket #0 left."));
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(network_accept(), -1);  // the leaver still holds the slot
    EXPECT_EQ(network_send_server(0, "tick", 4), SOCKET_ERROR);
    EXPECT_EQ(network_select_serverclient(0), 1);
  }
  char buf[8];
  EXPECT_EQ(network_recv_server(0, buf, sizeof buf), 0);
  EXPECT_EQ(network_accept(), -1);  // the table was full: this frees the slot for the next accept
  ASSERT_EQ(poll_until(network_accept, 0), 0);
  EXPECT_EQ(network_send_server(0, "hi", 2), 2);
  EXPECT_EQ(receive(newcomer), "hi");
  closesocket(newcomer);
}

TEST_F(nw, IdleClientPollReturnsAtOnce) {
  int port = host(1);
  ASSERT_EQ(network_connect("127.0.0.1", port), 1);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; i++) EXPECT_EQ(network_select_client(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);
}

TEST_F(nw, SlotsOutsideTheTableOrFreeAreRefused) {
  int port = host(2);
  SOCKET a = raw_connect("127.0.0.1", port);
  ASSERT_EQ(poll_until(network_select_server, 1), 1);
  ASSERT_EQ(network_accept(), 0);
  char buf[4];
  for (int slot : {-1, 1, 2, 1000, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(network_select_serverclient(slot), 0);
    EXPECT_EQ(network_send_server(slot, "x", 1), SOCKET_ERROR);
    EXPECT_EQ(network_recv_server(slot, buf, sizeof buf), SOCKET_ERROR);
  }
  closesocket(a);
}

TEST_F(nw, UnhostClosesTheListenerAndEveryClient) {
  int port = host(2);
  SOCKET a = raw_connect("127.0.0.1", port);
  ASSERT_EQ(poll_until(network_select_server, 1), 1);
  ASSERT_EQ(network_accept(), 0);

  EXPECT_EQ(network_unhost(), 0);
  EXPECT_TRUE(peer_closed(a));
  closesocket(a);
  EXPECT_EQ(raw_connect("127.0.0.1", port), INVALID_SOCKET);  // nobody listens any more
  EXPECT_EQ(network_accept(), -1);

  // The port is free for the next server.
  EXPECT_EQ(network_host("127.0.0.1", port, 1), 1);
}

TEST_F(nw, HostingFailuresGiveMinus17) {
  int port = host(1);
  // A second server on the same port replaces the first one.
  EXPECT_EQ(network_host("127.0.0.1", port, 1), 1);
  for (const char* address : {"not an address", "192.0.2.1"}) {
    net_lines.clear();
    EXPECT_EQ(network_host(address, port, 1), -17);
    EXPECT_TRUE(printed("^1ERROR^4 NW: bind() failed."));
    EXPECT_EQ(network_accept(), -1);
  }
}

}  // namespace
