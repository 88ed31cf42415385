// NW3's sockets post their events to the game's window: WM_USER+1 for the
// port-1 sockets, WM_USER+2 for the port-2 sockets, through the Win32
// layer's message queue (a real window, on a virtual screen).
#include "network_test_support.h"

#include <windows.h>

#include "core/network/core_network.h"

namespace {

struct note {
  UINT msg;
  int event;
};
std::vector<note> notes;

LRESULT CALLBACK record_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_USER + 1 || msg == WM_USER + 2) notes.push_back({msg, WSAGETSELECTEVENT(lparam)});
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

bool seen(UINT msg, int event) {
  return std::any_of(notes.begin(), notes.end(), [&](const note& n) { return n.msg == msg && n.event == event; });
}

// Runs the message loop until the note arrives (or about a second passes).
bool wait_for(UINT msg, int event) {
  for (int i = 0; i < 1000 && !seen(msg, event); i++) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    if (!seen(msg, event)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return seen(msg, event);
}

class nw3_window : public core_net_test {
 protected:
  HWND window = nullptr;

  void SetUp() override {
    core_net_test::SetUp();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = record_proc;
    wc.lpszClassName = "nw3_notes";
    RegisterClassExA(&wc);
    window = CreateWindowExA(0, "nw3_notes", "notes", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(window, nullptr);
    notes.clear();
  }
  void TearDown() override {
    network3_client_disconnect();
    network3_server_close();
    DestroyWindow(window);
    core_net_test::TearDown();
  }
};

TEST_F(nw3_window, SocketEventsReachTheWindowAsTheirPortsMessage) {
  std::string own_name = own_server_name();
  int port = free_port_pair();
  ASSERT_EQ(network3_server_host(&window, port, port + 1, 2), 1);
  ASSERT_EQ(network3_client_connect(&window, own_name.c_str(), port, port + 1), 1);

  // Both listeners announce their waiting connection; the client's sockets
  // have room to send.
  EXPECT_TRUE(wait_for(WM_USER + 1, FD_ACCEPT));
  EXPECT_TRUE(wait_for(WM_USER + 2, FD_ACCEPT));
  EXPECT_TRUE(wait_for(WM_USER + 1, FD_WRITE));
  EXPECT_TRUE(wait_for(WM_USER + 2, FD_WRITE));
  ASSERT_EQ(poll_until(network3_server_accept, 0), 0);

  // Client to server arrives on port 2, server to client on port 1.
  notes.clear();
  ASSERT_EQ(network3_client_send("up", 2), 2);
  EXPECT_TRUE(wait_for(WM_USER + 2, FD_READ));
  EXPECT_FALSE(seen(WM_USER + 1, FD_READ));
  char buf[8];
  EXPECT_EQ(network3_server_recv(0, buf, sizeof buf), 2);

  notes.clear();
  ASSERT_EQ(network3_server_send(0, "down", 4), 4);
  EXPECT_TRUE(wait_for(WM_USER + 1, FD_READ));
  EXPECT_EQ(network3_client_recv(buf, sizeof buf), 4);

  // The server's connections report the client leaving.
  notes.clear();
  ASSERT_EQ(network3_client_disconnect(), 1);
  EXPECT_TRUE(wait_for(WM_USER + 1, FD_CLOSE));
  EXPECT_TRUE(wait_for(WM_USER + 2, FD_CLOSE));
}

size_t count(UINT msg, int event) {
  return static_cast<size_t>(
      std::count_if(notes.begin(), notes.end(), [&](const note& n) { return n.msg == msg && n.event == event; }));
}

void pump_messages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// The server takes connections and data in on its own polls, between the
// game's message pumps: every one of them still reaches the window, once.
TEST_F(nw3_window, EveryEventTheServerTookIsPostedOnce) {
  std::string own_name = own_server_name();
  int port = free_port_pair();
  ASSERT_EQ(network3_server_host(&window, port, port + 1, 4), 1);
  pump_messages();
  notes.clear();
  std::vector<SOCKET> firsts, seconds;
  for (int k = 0; k < 4; k++) {
    firsts.push_back(raw_connect(own_name.c_str(), port));
    seconds.push_back(raw_connect(own_name.c_str(), port + 1));
    ASSERT_EQ(poll_until(network3_server_accept, k), k);
  }
  char buf[8];
  for (int i = 0; i < 12; i++) {
    ASSERT_EQ(send(seconds[0], "m", 1, 0), 1);
    ASSERT_EQ(poll_until([] { return network3_server_select_recv(0); }, 1), 1);
    ASSERT_EQ(network3_server_recv(0, buf, sizeof buf), 1);
  }
  pump_messages();
  pump_messages();
  EXPECT_EQ(count(WM_USER + 1, FD_ACCEPT), 4u);
  EXPECT_EQ(count(WM_USER + 2, FD_ACCEPT), 4u);
  EXPECT_EQ(count(WM_USER + 2, FD_READ), 12u);
  EXPECT_EQ(count(WM_USER + 1, FD_READ), 0u);
  for (SOCKET s : firsts) closesocket(s);
  for (SOCKET s : seconds) closesocket(s);
}

TEST_F(nw3_window, ClosedServerPostsNothingMore) {
  int port = free_port_pair();
  ASSERT_EQ(network3_server_host(&window, port, port + 1, 1), 1);
  EXPECT_EQ(network3_server_close(), -15);
  SOCKET s = raw_connect("127.0.0.1", port + 1);
  EXPECT_EQ(s, INVALID_SOCKET);
  EXPECT_FALSE(wait_for(WM_USER + 2, FD_ACCEPT));
}

}  // namespace
