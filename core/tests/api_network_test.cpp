// The two-socket server as a client of the core reaches it: through
// getCoreAPI and the procedure table of the shipped library. An orphan from
// another address does not lock out the honest clients that follow, and half
// a link never holds the caller.
#include "network_test_support.h"

#include "core/core_mox2.h"

namespace {

using host_proc = int (*)(int, int, int);
using int_proc = int (*)();

template <typename T>
T proc(const char* name) {
  static core_mox2* core = [] {
    core_mox2* c = getCoreAPI();
    c->setOutput(net_record);
    return c;
  }();
  return reinterpret_cast<T>(core->getProcAddress(name));
}

TEST_F(net_test, ThroughTheTableAForeignOrphanLocksNobodyOut) {
  const auto host = proc<host_proc>("network2_server_host");
  const auto close = proc<int_proc>("network2_server_close");
  const auto select_conn = proc<int_proc>("network2_server_select_conn");
  const auto accept = proc<int_proc>("network2_server_accept");
  ASSERT_TRUE(host && close && select_conn && accept);
  const std::string own = own_server_name();
  const int port = free_port_pair();
  ASSERT_EQ(host(port, port + 1, 4), 1);

  SOCKET orphan = raw_connect(own.c_str(), port, "127.0.0.9");
  if (orphan == INVALID_SOCKET) {
    close();
    GTEST_SKIP() << "no other loopback addresses to connect from";
  }
  closesocket(orphan);
  std::vector<SOCKET> clients;
  int accepted = 0;
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
    clients.push_back(raw_connect(own.c_str(), port, from));
    clients.push_back(raw_connect(own.c_str(), port + 1, from));
    ASSERT_EQ(poll_until(select_conn, 1), 1);
    accepted += accept() >= 0;
  }
  EXPECT_EQ(accepted, 3);

  // Half a link: the caller gets its answer at once.
  clients.push_back(raw_connect(own.c_str(), port, "127.0.0.5"));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(accept(), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kNoWait);

  EXPECT_EQ(close(), 1);
  for (SOCKET s : clients) closesocket(s);
}

}  // namespace
