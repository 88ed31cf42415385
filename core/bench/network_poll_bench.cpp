// What the two-socket server's poll procedures cost a caller's frame while
// half links wait (port-1 connections whose port 2 never comes, from sixteen
// loopback addresses): 0, 12 and 64 of them. One client holds slot 0, so
// that the slot poll reads a real connection (a byte waits there, so that the
// poll answers at once instead of waiting its half millisecond); accepting
// finds no link.
//
// The waiting connections are checked for a peer that left only now and
// then, all in one readiness check; net_clients_gone is that check on its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/bench/bench_setup.h"
#include "core/network/core_network.h"
#include "core/network/core_network_common.h"
#include "platform/winsock/winsock_pump.h"

namespace {

SOCKET connect_from(const std::string& from, int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in local = net_address(inet_addr(from.c_str()), 0);
  sockaddr_in server = net_address(inet_addr("127.0.0.1"), port);
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(s, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

// Winsock started for a scene, and the peers it connected, closed with it
// after its server.
class scene_peers {
 public:
  scene_peers() {
    WSADATA data;
    WSAStartup(NET_WINSOCK_VERSION, &data);
  }
  ~scene_peers() {
    for (SOCKET s : peers_) closesocket(s);
    WSACleanup();
  }
  bool ok() const {
    for (SOCKET s : peers_)
      if (s == INVALID_SOCKET) return false;
    return true;
  }

 protected:
  int port_ = 0;
  std::vector<SOCKET> peers_;
};

// A server hosting on a free pair of ports with one client in slot 0 and
// `waiting` half links.
class server_scene : public scene_peers {
 public:
  explicit server_scene(int waiting) {
    for (port_ = 30000 + static_cast<int>(getpid() % 1000) * 2; port_ < 60000; port_ += 2)
      if (network2_server_host(port_, port_ + 1, 8) == 1) break;
    peers_.push_back(connect_from("127.0.0.1", port_));
    peers_.push_back(connect_from("127.0.0.1", port_ + 1));
    while (network2_server_accept() != 0) usleep(100);
    send(peers_[1], "x", 1, 0);  // never read: the slot's poll answers at once
    for (int i = 0; i < waiting; i++) peers_.push_back(connect_from("127.0.0." + std::to_string(10 + i % 16), port_));
    network2_server_select_conn();  // takes them in
  }
  ~server_scene() { network2_server_close(); }
};

template <typename Poll>
void bench_poll(benchmark::State& state, Poll poll) {
  server_scene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) {
    state.SkipWithError("no loopback addresses to connect from");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(poll());
}

void BM_select_conn(benchmark::State& state) { bench_poll(state, network2_server_select_conn); }
void BM_select_recv(benchmark::State& state) {
  bench_poll(state, [] { return network2_server_select_recv(0); });
}
void BM_accept(benchmark::State& state) { bench_poll(state, network2_server_accept); }

// The readiness check over every waiting connection, made now and then.
void BM_peers_gone(benchmark::State& state) {
  WSADATA data;
  WSAStartup(NET_WINSOCK_VERSION, &data);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  int port = 40000 + static_cast<int>(getpid() % 1000) * 2;
  for (sockaddr_in local = net_address(inet_addr("127.0.0.1"), port);
       bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0;
       local = net_address(inet_addr("127.0.0.1"), ++port)) {
  }
  listen(listener, 64);
  std::vector<SOCKET> peers, ends;
  for (int i = 0; i < state.range(0); i++) {
    peers.push_back(connect_from("127.0.0.1", port));
    ends.push_back(accept(listener, nullptr, nullptr));
  }
  const std::vector<bool> server_reads(ends.size(), true);
  for (auto _ : state) benchmark::DoNotOptimize(net_clients_gone(ends, server_reads));
  for (SOCKET s : peers) closesocket(s);
  for (SOCKET s : ends) closesocket(s);
  closesocket(listener);
  WSACleanup();
}

// NW3's server with `waiting` idle half links (port-1 connections from as
// many addresses, their port 2 never coming), all taken in and watched.
class watched_scene : public scene_peers {
 public:
  explicit watched_scene(int waiting) {
    for (port_ = 32000 + static_cast<int>(getpid() % 1000) * 2; port_ < 60000; port_ += 2)
      if (network3_server_host(&window_, port_, port_ + 1, 8) == 1) break;
    while (static_cast<int>(peers_.size()) < waiting) {
      const int i = static_cast<int>(peers_.size());
      peers_.push_back(connect_from("127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250), port_));
      if (peers_.size() % 32 == 0) network3_server_select_conn();  // takes them in, a queue's worth at a time
    }
    for (int i = 0; i < 100; i++) {
      network3_server_select_conn();
      usleep(100);
    }
    mox_winsock_pump(ignore);  // what their arrival posted
  }
  ~watched_scene() { network3_server_close(); }
  static BOOL WINAPI ignore(HWND, UINT, WPARAM, LPARAM) { return TRUE; }

 private:
  HWND window_ = reinterpret_cast<HWND>(0x1);
};

// One pass of the message pump's socket events, as the game's frame makes
// it, with 0 and 1 000 idle half links watched: it costs what happens, not
// what is watched.
void BM_pump(benchmark::State& state) {
  rlimit descriptors;  // two sockets a half link in this one process
  if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur < descriptors.rlim_max) {
    descriptors.rlim_cur = descriptors.rlim_max;
    setrlimit(RLIMIT_NOFILE, &descriptors);
  }
  watched_scene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) {
    state.SkipWithError("no loopback addresses (or descriptors) to connect from");
    return;
  }
  int64_t looked_at = 0;
  for (auto _ : state) looked_at += mox_winsock_pump(watched_scene::ignore);
  state.counters["sockets_looked_at"] = benchmark::Counter(static_cast<double>(looked_at), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_select_conn)->Arg(0)->Arg(12)->Arg(64);
BENCHMARK(BM_select_recv)->Arg(0)->Arg(12)->Arg(64);
BENCHMARK(BM_accept)->Arg(0)->Arg(12)->Arg(64);
BENCHMARK(BM_peers_gone)->Arg(12)->Arg(64);
BENCHMARK(BM_pump)->Arg(0)->Arg(1000);

}  // namespace

MOX_BENCHMARK_MAIN()
