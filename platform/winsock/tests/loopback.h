#pragma once
// Loopback helpers for the Winsock tests.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <string>

// Winsock started for the length of a test.
class winsock_session : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  void TearDown() override { WSACleanup(); }
};

inline sockaddr_in loopback_address(int port) {
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  return a;
}

// Binds a socket to 127.0.0.1 on a port nobody uses; the port, or 0.
inline int bind_free_port(SOCKET s) {
  static int next = 20000 + static_cast<int>(getpid() % 20000);
  for (int tries = 0; tries < 500; tries++) {
    int port = next++;
    if (next >= 60000) next = 20000;
    sockaddr_in a = loopback_address(port);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return port;
  }
  return 0;
}

// A listener on loopback, a client connected to it and the accepted end.
struct loopback_pair {
  SOCKET listener = INVALID_SOCKET;
  SOCKET client = INVALID_SOCKET;
  SOCKET server = INVALID_SOCKET;
  int port = 0;

  loopback_pair() {
    listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    port = bind_free_port(listener);
    listen(listener, 4);
    client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = loopback_address(port);
    connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a);
    server = accept(listener, nullptr, nullptr);
  }
  ~loopback_pair() {
    for (SOCKET s : {listener, client, server})
      if (s != INVALID_SOCKET) closesocket(s);
  }
  bool ok() const { return port != 0 && client != INVALID_SOCKET && server != INVALID_SOCKET; }
};

// Whether a socket has something to read within a second.
inline bool readable(SOCKET s, long usec = 1000000) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval wait = {usec / 1000000, usec % 1000000};
  return select(0, &set, nullptr, nullptr, &wait) == 1 && FD_ISSET(s, &set);
}
