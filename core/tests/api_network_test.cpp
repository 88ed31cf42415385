// The two-socket server as a client of the core reaches it: through
// getCoreAPI and the procedure table of the shipped library, polling for
// newcomers and accepting only when the poll says so. Orphans from another
// address, far more than a listener's queue holds, do not lock out the
// honest clients that follow, and half a link never holds the caller.
#include "network_proc_table.h"

namespace {

using host_proc = int (*)(int, int, int);
using int_proc = int (*)();
using slot_proc = int (*)(int);
using io_proc = int (*)(int, char*, int);
using send_proc = int (*)(int, const char*, int);
using close_proc = void (*)(int);

TEST_F(net_test, ThroughTheTableAForeignOrphanLocksNobodyOut) {
  const auto host = proc<host_proc>("network2_server_host");
  const auto close = proc<int_proc>("network2_server_close");
  const auto select_conn = proc<int_proc>("network2_server_select_conn");
  const auto accept = proc<int_proc>("network2_server_accept");
  ASSERT_TRUE(host && close && select_conn && accept);
  const std::string own = own_server_name();
  const int port = free_port_pair();
  ASSERT_EQ(host(port, port + 1, 4), 1);

  SOCKET probe = raw_connect(own.c_str(), port, "127.0.0.9");
  if (probe == INVALID_SOCKET) {
    close();
    GTEST_SKIP() << "no other loopback addresses to connect from";
  }
  closesocket(probe);
  // Orphans that would fill a listener's queue many times over, each closed
  // as soon as it is made, while the caller polls for newcomers each frame.
  for (int i = 0; i < 150; i++) {
    SOCKET orphan = connect_nowait(own.c_str(), port, "127.0.0.9");
    step_until([&] { select_conn(); }, [&] { return connected(orphan); });
    closesocket(orphan);
  }
  std::vector<SOCKET> clients;
  int accepted = 0;
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
    clients.push_back(raw_connect(own.c_str(), port, from));
    clients.push_back(raw_connect(own.c_str(), port + 1, from));
    int slot = -1;
    step_until([&] { slot = select_conn() == 1 ? accept() : -1; }, [&] { return slot >= 0; });
    accepted += slot >= 0;
  }
  EXPECT_EQ(accepted, 3);

  // Half a link: the caller gets its answer at once.
  clients.push_back(raw_connect(own.c_str(), port, "127.0.0.5"));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(accept(), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);

  EXPECT_EQ(close(), 1);
  for (SOCKET s : clients) closesocket(s);
}

// Through the table, a caller that closes a slot only when a receive on it
// gives 0: players that leave with a close or with a reset are each reported
// so, and the one slot serves the next player every time.
TEST_F(net_test, ThroughTheTableEveryDepartureIsReportedAndItsSlotReturns) {
  const auto host = proc<host_proc>("network2_server_host");
  const auto close = proc<int_proc>("network2_server_close");
  const auto select_conn = proc<int_proc>("network2_server_select_conn");
  const auto accept = proc<int_proc>("network2_server_accept");
  const auto select_recv = proc<slot_proc>("network2_server_select_recv");
  const auto recv_from = proc<io_proc>("network2_server_recv");
  const auto send_to = proc<send_proc>("network2_server_send");
  const auto close_slot = proc<close_proc>("network2_server_closesocket");
  ASSERT_TRUE(host && close && select_conn && accept && select_recv && recv_from && send_to && close_slot);
  const std::string own = own_server_name();
  const int port = free_port_pair();
  ASSERT_EQ(host(port, port + 1, 1), 1);
  int served = 0, told = 0;
  for (int round = 0; round < 20; round++) {
    SOCKET first = raw_connect(own.c_str(), port), second = raw_connect(own.c_str(), port + 1);
    int slot = -1;
    char got[8];
    // The caller's frames: a newcomer when the poll says so, then its slot.
    step_until(
        [&] {
          if (slot < 0 && select_conn() == 1) slot = accept();
          if (slot < 0 || select_recv(slot) != 1) return;
          const int n = recv_from(slot, got, sizeof got);
          if (n > 0) send_to(slot, got, n);
        },
        [&] { return slot >= 0; });
    ASSERT_EQ(slot, 0) << "round " << round;
    ASSERT_EQ(send(second, "hi", 2, 0), 2);
    std::string echoed;
    step_until(
        [&] {
          if (select_recv(slot) == 1 && recv_from(slot, got, sizeof got) == 2) send_to(slot, got, 2);
          echoed = receive(first, 0);
        },
        [&] { return !echoed.empty(); });
    served += echoed == "hi";
    if (round % 2) {
      const linger reset = {1, 0};
      for (SOCKET s : {first, second})
        setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
    }
    closesocket(first);
    closesocket(second);
    bool ended = false;
    step_until(
        [&] {
          if (select_recv(slot) == 1 && recv_from(slot, got, sizeof got) == 0) {
            close_slot(slot);  // only on 0
            ended = true;
          }
        },
        [&] { return ended; });
    told += ended;
  }
  EXPECT_EQ(served, 20);
  EXPECT_EQ(told, 20);
  EXPECT_EQ(close(), -15);
}

}  // namespace
