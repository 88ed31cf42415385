#pragma once
// The two-socket layers, NW2 and NW3, as one table of procedures so that the
// same tests run through both, and the test client and server helpers they
// share. NW3's sockets are registered with a window handle that no message
// pump serves here (its notifications have their own test).
#include "network_test_support.h"

#include "core/network/core_network.h"
#include "core/network/core_twin_server.h"

namespace {

HWND unserved_window = reinterpret_cast<HWND>(0x1);

struct layer {
  const char* name;
  int (*connect)(const char* host, int port1, int port2);
  int (*disconnect)();
  int (*client_select)();
  int (*client_send)(const char* data, int length);
  int (*client_recv)(char* buffer, int size);
  int (*host)(int port1, int port2, int maxclients);
  int (*close)();
  int (*getnextid)();
  int (*select_conn)();
  int (*select_recv)(int slot);
  int (*accept)();
  int (*send)(int slot, const char* data, int length);
  int (*recv)(int slot, char* buffer, int size);
  void (*closesocket)(int slot);
};

[[maybe_unused]] void PrintTo(const layer& l, std::ostream* out) { *out << l.name; }

const layer nw2_procs = {"NW2",
                   network2_client_connect,
                   network2_client_disconnect,
                   network2_client_select,
                   network2_client_send,
                   network2_client_recv,
                   network2_server_host,
                   network2_server_close,
                   network2_server_getnextid,
                   network2_server_select_conn,
                   network2_server_select_recv,
                   network2_server_accept,
                   network2_server_send,
                   network2_server_recv,
                   network2_server_closesocket};

const layer nw3_procs = {
    "NW3",
    [](const char* host, int port1, int port2) { return network3_client_connect(&unserved_window, host, port1, port2); },
    network3_client_disconnect,
    network3_client_select,
    network3_client_send,
    network3_client_recv,
    [](int port1, int port2, int maxclients) { return network3_server_host(&unserved_window, port1, port2, maxclients); },
    network3_server_close,
    network3_server_getnextid,
    network3_server_select_conn,
    network3_server_select_recv,
    network3_server_accept,
    network3_server_send,
    network3_server_recv,
    network3_server_closesocket};

class twin : public core_net_test, public ::testing::WithParamInterface<layer> {
 protected:
  const layer& nw = GetParam();
  std::string server_name;
  const char* own_name = nullptr;
  int port = 0;

  void SetUp() override {
    core_net_test::SetUp();
    server_name = own_server_name();
    own_name = server_name.c_str();
  }
  void TearDown() override {
    nw.disconnect();
    nw.close();
    core_net_test::TearDown();
  }
  std::string line(const std::string& text) const {  // the text with the layer's name
    std::string out = text;
    out.replace(out.find("NWx"), 3, nw.name);
    return out;
  }
  void host(int maxclients) {
    port = free_port_pair();
    ASSERT_EQ(nw.host(port, port + 1, maxclients), 1);
    ASSERT_TRUE(printed("Socket is listening."));
  }
  // Takes in the next link as a caller does, polling each frame; its slot,
  // or -1 when none comes within seconds. (On a loaded machine the server
  // may see a client's port-2 connection before its port-1 one, and then
  // pairs them only after a while.)
  int accept_link() {
    int slot = -1;
    step_until([&] { slot = nw.select_conn() == 1 ? nw.accept() : -1; }, [&] { return slot >= 0; });
    return slot;
  }
  // Connects the layer's own client and takes it in; its slot.
  int join() {
    EXPECT_EQ(nw.connect(own_name, port, port + 1), 1);
    return accept_link();
  }
  // A client made of two raw sockets, port 1 first.
  int join_raw(SOCKET& first, SOCKET& second) {
    first = raw_connect(own_name, port);
    second = raw_connect(own_name, port + 1);
    return accept_link();
  }
};

}  // namespace
