#include <vector>

#include "loopback.h"
#include "platform/winsock/winsock_pump.h"

namespace {

struct posted {
  HWND hwnd;
  UINT msg;
  SOCKET socket;
  int event;
  int error;
};

std::vector<posted> mail;

BOOL WINAPI record_post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  mail.push_back({hwnd, msg, static_cast<SOCKET>(wparam), WSAGETSELECTEVENT(lparam), WSAGETSELECTERROR(lparam)});
  return TRUE;
}

// Pumps until something arrives (at most wait_ms), then once more to show
// nothing is posted twice; gives everything posted.
std::vector<posted> pump(int wait_ms = 1000) {
  mail.clear();
  for (int i = 0; i < wait_ms && mail.empty(); i++) {
    mox_winsock_pump(record_post);
    if (mail.empty()) usleep(1000);
  }
  mox_winsock_pump(record_post);
  return mail;
}

const HWND window = reinterpret_cast<HWND>(0x1234);

class async_select : public winsock_session {};

TEST_F(async_select, ConnectedSocketPostsWriteReadAndCloseOnce) {
  loopback_pair p;
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(WSAAsyncSelect(p.client, window, WM_USER + 1, 0x3FF), 0);

  auto got = pump();  // room to send, once
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, window);
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(got[0].socket, p.client);
  EXPECT_EQ(got[0].event, FD_WRITE);

  send(p.server, "ab", 2, 0);
  got = pump();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].event, FD_READ);

  // recv re-enables FD_READ: data still waiting is announced again.
  char c;
  EXPECT_EQ(recv(p.client, &c, 1, 0), 1);
  got = pump();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].event, FD_READ);

  // The close comes after the last byte has been read, and only once.
  closesocket(p.server);
  p.server = INVALID_SOCKET;
  EXPECT_EQ(recv(p.client, &c, 1, 0), 1);
  got = pump();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].event, FD_CLOSE);
  EXPECT_EQ(got[0].error, 0);
  EXPECT_TRUE(pump(50).empty());
}

TEST_F(async_select, ListenerPostsAcceptAndConnectionsInheritTheWatch) {
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  int port = bind_free_port(listener);
  ASSERT_NE(port, 0);
  listen(listener, 2);
  ASSERT_EQ(WSAAsyncSelect(listener, window, WM_USER + 2, 0x3FF), 0);

  // A watched socket never blocks: accepting with nothing waiting says so.
  EXPECT_EQ(accept(listener, nullptr, nullptr), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  EXPECT_TRUE(pump(50).empty());

  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = loopback_address(port);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  auto got = pump();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].event, FD_ACCEPT);
  EXPECT_EQ(got[0].socket, listener);

  SOCKET conn = accept(listener, nullptr, nullptr);
  ASSERT_NE(conn, INVALID_SOCKET);
  got = pump();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].socket, conn);
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_USER + 2));
  EXPECT_EQ(got[0].event, FD_WRITE);
  char c;
  EXPECT_EQ(recv(conn, &c, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

  for (SOCKET s : {conn, client, listener}) closesocket(s);
  EXPECT_TRUE(pump(50).empty());
}

TEST_F(async_select, CancelledWatchPostsNothingAndStaysNonBlocking) {
  loopback_pair p;
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(WSAAsyncSelect(p.client, window, WM_USER + 1, FD_READ), 0);
  u_long blocking = 0;
  EXPECT_EQ(ioctlsocket(p.client, FIONBIO, &blocking), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);

  ASSERT_EQ(WSAAsyncSelect(p.client, nullptr, 0, 0), 0);
  send(p.server, "x", 1, 0);
  ASSERT_TRUE(readable(p.client));
  EXPECT_TRUE(pump(50).empty());
  char c[2];
  EXPECT_EQ(recv(p.client, c, 2, 0), 1);
  EXPECT_EQ(recv(p.client, c, 2, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

  EXPECT_EQ(WSAAsyncSelect(p.client, nullptr, WM_USER + 1, FD_READ), SOCKET_ERROR);  // events need a window
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

}  // namespace
