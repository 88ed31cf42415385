#pragma once
// What the network layer tests share: the core's messages caught in a list,
// free loopback ports and raw Winsock peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/tests/kept_lines.h"
#include "core/core_globals.h"

#include <winsock2.h>

inline std::vector<std::string> net_lines;

// A guard against a hang only: a call that does not wait on a peer takes a
// millisecond or so, thousands of times less than this however busy the
// machine; one that waits on a peer waits until the peer acts, which in
// these tests is never. Verdicts come from what the calls return.
constexpr auto kHangGuard = std::chrono::seconds(5);

inline constexpr auto& net_record = keep_line<net_lines>;

inline bool printed(const std::string& line) {
  return std::find(net_lines.begin(), net_lines.end(), line) != net_lines.end();
}

// Two free TCP ports next to each other, found by binding and letting go;
// below the range the system hands out to connecting sockets, which could
// take them between the finding and the using. Each is drawn at random, so
// that test programs running side by side seldom try the same port: one that
// another program's server has just let go of may still get that program's
// late connections.
inline int free_port_pair() {
  static std::mt19937 draw(std::random_device{}());
  for (int tries = 0; tries < 500; tries++) {
    const int port = 10000 + static_cast<int>(draw() % 11000) * 2;
    bool free = true;
    for (int p : {port, port + 1}) {
      SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
      sockaddr_in a = {};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<u_short>(p));
      free = free && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      closesocket(s);
    }
    if (free) return port;
  }
  return 0;
}

// The last `count` messages of the core, one a line: what a failure shows.
inline std::string recent_lines(size_t count = 20) {
  std::string out;
  for (size_t i = net_lines.size() > count ? net_lines.size() - count : 0; i < net_lines.size(); i++)
    out += net_lines[i] + "\n";
  return out;
}

// The address of host:port.
inline sockaddr_in host_address(const char* host, int port) {
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  if (hostent* h = gethostbyname(host)) memcpy(&a.sin_addr.s_addr, h->h_addr_list[0], 4);
  return a;
}

// A client socket bound to `from` (any address when null); INVALID_SOCKET
// when the address cannot be had.
inline SOCKET socket_from(const char* from) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (!from) return s;
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = inet_addr(from);
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) return s;
  closesocket(s);
  return INVALID_SOCKET;
}

// A raw client socket connected to host:port (from `from` when given).
inline SOCKET raw_connect(const char* host, int port, const char* from = nullptr) {
  SOCKET s = socket_from(from);
  if (s == INVALID_SOCKET) return s;
  sockaddr_in a = host_address(host, port);
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

// A connection begun without waiting for it to complete, as a flood or a
// client that does other work meanwhile makes them.
inline SOCKET connect_nowait(const char* host, int port, const char* from = nullptr) {
  SOCKET s = socket_from(from);
  if (s == INVALID_SOCKET) return s;
  u_long on = 1;
  ioctlsocket(s, FIONBIO, &on);
  sockaddr_in a = host_address(host, port);
  connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return s;
}

// Whether a connection begun without waiting has been made.
inline bool connected(SOCKET s) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval none = {0, 0};
  return select(0, nullptr, &set, nullptr, &none) == 1;
}

// Up to 64 bytes that arrive on s within `wait_ms`; "" when none do.
inline std::string receive(SOCKET s, long wait_ms = 1000) {
  std::string got(64, '\0');
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval wait = {wait_ms / 1000, wait_ms % 1000 * 1000};
  if (select(0, &set, nullptr, nullptr, &wait) != 1) return "";
  int n = recv(s, got.data(), static_cast<int>(got.size()), 0);
  return got.substr(0, n > 0 ? n : 0);
}

// The name a client uses to reach a two-socket server on this machine: the
// machine's own name, which the server looks up to bind to, or loopback when
// that name does not resolve (the server then listens on every address).
inline std::string own_server_name() {
  char name[80] = {};
  gethostname(name, sizeof name);
  return gethostbyname(name) ? name : "127.0.0.1";
}

// Whether the peer of a socket has closed it (within a second).
inline bool peer_closed(SOCKET s) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval wait = {1, 0};
  char c;
  return select(0, &set, nullptr, nullptr, &wait) == 1 && recv(s, &c, 1, 0) <= 0;
}

// Calls poll until it gives `want` (or about a second has passed).
template <typename Poll>
int poll_until(Poll poll, int want) {
  int got = poll();
  for (int i = 0; i < 1000 && got != want; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    got = poll();
  }
  return got;
}

// Calls `step` until `done` holds or five seconds have passed; whether it
// held. (A connection the listener's backlog had no room for is tried again
// by the peer's system after a second.)
template <typename Step, typename Done>
bool step_until(Step step, Done done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Winsock started for the test's own raw sockets, and a clean message list.
class net_test : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0202, &data), 0);
    net_lines.clear();
  }
  void TearDown() override { WSACleanup(); }
};

// The same for a test built with the core's objects, whose messages it
// catches in net_lines. (A test of the shipped library hands net_record to
// the core's setOutput instead.)
class core_net_test : public net_test {
 protected:
  void SetUp() override {
    core_output = net_record;
    net_test::SetUp();
  }
};
