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

// A listener on a free loopback port whose every event is posted as `msg`;
// its port in `port` (0 when none could be had).
SOCKET watched_listener(UINT msg, int backlog, int* port) {
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  *port = bind_free_port(listener);
  listen(listener, backlog);
  WSAAsyncSelect(listener, window, msg, 0x3FF);
  return listener;
}

// A client connected to a loopback port; INVALID_SOCKET when it could not.
SOCKET connected_client(int port) {
  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = loopback_address(port);
  if (connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return client;
  closesocket(client);
  return INVALID_SOCKET;
}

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
  int port;
  SOCKET listener = watched_listener(WM_USER + 2, 2, &port);
  ASSERT_NE(port, 0);

  // A watched socket never blocks: accepting with nothing waiting says so.
  EXPECT_EQ(accept(listener, nullptr, nullptr), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  EXPECT_TRUE(pump(50).empty());

  SOCKET client = connected_client(port);
  ASSERT_NE(client, INVALID_SOCKET);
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

std::vector<posted> of(const std::vector<posted>& all, SOCKET s, int event) {
  std::vector<posted> some;
  for (const posted& p : all)
    if (p.socket == s && p.event == event) some.push_back(p);
  return some;
}

// Events a caller's own calls take before the pump looks (connections
// accepted, data and a close received) are posted all the same, each once,
// whether or not a pump ran in between.
TEST_F(async_select, EveryEventIsPostedOnceEvenWhenTheCallerTookItFirst) {
  int port;
  SOCKET listener = watched_listener(WM_USER + 2, 8, &port);
  ASSERT_NE(port, 0);
  std::vector<posted> all;
  auto pump_into = [&] {
    mail.clear();
    mox_winsock_pump(record_post);
    all.insert(all.end(), mail.begin(), mail.end());
  };

  std::vector<SOCKET> clients, conns;
  for (int i = 0; i < 4; i++) {
    clients.push_back(connected_client(port));
    ASSERT_NE(clients.back(), INVALID_SOCKET);
    if (i == 2) pump_into();  // one pump sees a connection before the accept
  }
  for (int i = 0; i < 4; i++) {
    ASSERT_TRUE(readable(listener));
    conns.push_back(accept(listener, nullptr, nullptr));
    ASSERT_NE(conns.back(), INVALID_SOCKET);
  }
  pump_into();
  pump_into();
  EXPECT_EQ(of(all, listener, FD_ACCEPT).size(), 4u);

  // Twelve messages, each read by the caller as it comes; before some of
  // the reads a pump has already seen the data.
  all.clear();
  char buf[8];
  for (int i = 0; i < 12; i++) {
    ASSERT_EQ(send(clients[0], "m", 1, 0), 1);
    ASSERT_TRUE(readable(conns[0]));
    if (i % 3 == 0) pump_into();
    ASSERT_EQ(recv(conns[0], buf, sizeof buf, 0), 1);
  }
  pump_into();
  EXPECT_EQ(of(all, conns[0], FD_READ).size(), 12u);

  all.clear();
  closesocket(clients[0]);
  clients[0] = INVALID_SOCKET;
  ASSERT_TRUE(readable(conns[0]));
  EXPECT_EQ(recv(conns[0], buf, sizeof buf, 0), 0);
  pump_into();
  pump_into();
  EXPECT_EQ(of(all, conns[0], FD_CLOSE).size(), 1u);
  EXPECT_EQ(of(all, conns[0], FD_READ).size(), 0u);
  for (SOCKET s : clients)
    if (s != INVALID_SOCKET) closesocket(s);
  for (SOCKET s : conns) closesocket(s);
  closesocket(listener);
}

// A pump looks only at the sockets something happened to: hundreds of idle
// watched connections cost it nothing.
TEST_F(async_select, IdleSocketsCostThePumpNothing) {
  int port;
  SOCKET listener = watched_listener(WM_USER + 1, 64, &port);
  ASSERT_NE(port, 0);
  std::vector<SOCKET> clients, conns;
  for (int i = 0; i < 400; i++) {
    clients.push_back(connected_client(port));
    ASSERT_NE(clients.back(), INVALID_SOCKET);
    conns.push_back(accept(listener, nullptr, nullptr));  // watched as the listener is
    ASSERT_NE(conns.back(), INVALID_SOCKET);
  }
  mail.clear();
  mox_winsock_pump(record_post);  // each connection's arrival and room to send
  EXPECT_EQ(of(mail, listener, FD_ACCEPT).size(), 400u);
  EXPECT_EQ(mail.size(), 800u);
  mail.clear();
  EXPECT_EQ(mox_winsock_pump(record_post), 0);
  EXPECT_TRUE(mail.empty());

  ASSERT_EQ(send(clients[123], "x", 1, 0), 1);
  ASSERT_TRUE(readable(conns[123]));
  EXPECT_EQ(mox_winsock_pump(record_post), 1);
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].socket, conns[123]);
  EXPECT_EQ(mail[0].event, FD_READ);
  for (SOCKET s : clients) closesocket(s);
  for (SOCKET s : conns) closesocket(s);
  closesocket(listener);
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
