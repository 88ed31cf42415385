// The server slots of the three layers as a game's caller meets them,
// reaching the core only through getCoreAPI and the procedure table: it
// polls for a newcomer and accepts only when the poll says so, reads every
// slot it holds, echoes what a slot says, and closes a slot when a receive
// on it gives 0 or when it kicks its player. Players leave, are kicked and
// join in every order the caller may meet them, and each must hear only what
// it said itself.
#include "network_proc_table.h"

#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

HWND no_window = nullptr;

// One layer's server procedures, bound by name as a caller binds them.
struct server_procs {
  std::string name;  // "NW", "NW2" or "NW3"
  std::function<int(int port, int maxclients)> host;
  std::function<int()> close;
  int (*select_conn)();
  int (*accept)();
  int (*select_recv)(int slot);
  int (*recv)(int slot, char* buffer, int size);
  int (*send)(int slot, const char* data, int length);
  void (*closesocket)(int slot);  // NW has none
  bool two_sockets() const { return name != "NW"; }
};

server_procs bind_layer(const std::string& name) {
  server_procs p;
  p.name = name;
  if (name == "NW") {
    const auto host = proc<int (*)(const char*, int, int)>("network_host");
    p.host = [host](int port, int maxclients) { return host("127.0.0.1", port, maxclients); };
    p.close = proc<int (*)()>("network_unhost");
    p.select_conn = proc<int (*)()>("network_select_server");
    p.accept = proc<int (*)()>("network_accept");
    p.select_recv = proc<int (*)(int)>("network_select_serverclient");
    p.recv = proc<int (*)(int, char*, int)>("network_recv_server");
    p.send = proc<int (*)(int, const char*, int)>("network_send_server");
    p.closesocket = nullptr;
    return p;
  }
  const std::string prefix = name == "NW2" ? "network2_server_" : "network3_server_";
  const auto named = [&](const char* what) { return (prefix + what); };
  if (name == "NW2") {
    const auto host = proc<int (*)(int, int, int)>(named("host").c_str());
    p.host = [host](int port, int maxclients) { return host(port, port + 1, maxclients); };
  } else {
    const auto host = proc<int (*)(HWND*, int, int, int)>(named("host").c_str());
    p.host = [host](int port, int maxclients) { return host(&no_window, port, port + 1, maxclients); };
  }
  p.close = proc<int (*)()>(named("close").c_str());
  p.select_conn = proc<int (*)()>(named("select_conn").c_str());
  p.accept = proc<int (*)()>(named("accept").c_str());
  p.select_recv = proc<int (*)(int)>(named("select_recv").c_str());
  p.recv = proc<int (*)(int, char*, int)>(named("recv").c_str());
  p.send = proc<int (*)(int, const char*, int)>(named("send").c_str());
  p.closesocket = proc<void (*)(int)>(named("closesocket").c_str());
  return p;
}

bool readable(SOCKET s) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval none = {0, 0};
  return select(0, &set, nullptr, nullptr, &none) == 1;
}

// A player: NW's link is one connection; a two-socket link connects port 1
// (what it hears) and then port 2 (what it says).
struct player {
  explicit player(std::string n) : name(std::move(n)) {}
  player(const player&) = delete;
  player& operator=(const player&) = delete;

  std::string name;
  SOCKET in = INVALID_SOCKET, out = INVALID_SOCKET;
  std::string said, heard;
  bool ended = false;  // the server ended its link

  void join(const server_procs& nw, const std::string& host, int port, std::chrono::milliseconds gap = 5ms,
            const char* from = nullptr) {
    in = raw_connect(host.c_str(), port, from);
    if (!nw.two_sockets()) {
      out = in;
      return;
    }
    std::this_thread::sleep_for(gap);
    out = raw_connect(host.c_str(), port + 1, from);
  }
  void say(const std::string& text) {
    if (send(out, text.data(), static_cast<int>(text.size()), 0) == static_cast<int>(text.size())) said += text;
  }
  void listen() {
    char got[256];
    while (!ended && in != INVALID_SOCKET && readable(in)) {
      const int n = recv(in, got, sizeof got, 0);
      if (n <= 0) ended = true;
      else heard.append(got, static_cast<size_t>(n));
    }
  }
  bool served() const { return !said.empty() && heard == said; }
  void leave(bool reset) {
    std::vector<SOCKET> mine = {in};
    if (out != in) mine.push_back(out);
    for (SOCKET s : mine) {
      if (s == INVALID_SOCKET) continue;
      if (reset) {
        const linger now = {1, 0};
        setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&now), sizeof now);
      }
      closesocket(s);
    }
    in = out = INVALID_SOCKET;
  }
  ~player() {
    if (in != INVALID_SOCKET) leave(false);
  }
};

enum class order { accept_first, receive_first, closes_at_end };

const char* order_name(order o) {
  switch (o) {
    case order::accept_first:
      return "accepts first";
    case order::receive_first:
      return "receives first";
    case order::closes_at_end:
      return "receives, accepts, closes at the end of its frame";
  }
  return "";
}

// The caller: what it believes each slot holds is the name of the player
// it accepted there, in the order the players join.
struct caller {
  const server_procs& nw;
  order how;
  std::vector<std::string> owner;  // "" = none
  std::vector<std::string> joining;  // names, in the order they join
  size_t accepted = 0;
  std::vector<std::string> departed;  // owners of slots that read 0
  std::vector<std::string> faults;  // what the caller met that a slot's owner cannot explain
  std::vector<int> kicks, owed;

  caller(const server_procs& layer, order o, int slots) : nw(layer), how(o), owner(slots) {}

  int slot_of(const std::string& name) const {
    for (size_t k = 0; k < owner.size(); k++)
      if (owner[k] == name) return static_cast<int>(k);
    return -1;
  }
  void frame() {
    if (how == order::accept_first) newcomer();
    read_slots();
    if (how != order::accept_first) newcomer();
    if (how == order::closes_at_end) {
      for (int slot : owed) close(slot);
      owed.clear();
    }
  }
  void newcomer() {
    if (nw.select_conn() != 1) return;
    const int slot = nw.accept();
    if (slot < 0) return;
    if (slot >= static_cast<int>(owner.size()) || accepted >= joining.size()) {
      faults.push_back("accept gave " + std::to_string(slot) + " with nobody to join");
      return;
    }
    if (!owner[slot].empty()) faults.push_back("slot " + std::to_string(slot) + " handed out while " + owner[slot] + " held it");
    owner[slot] = joining[accepted++];
  }
  void read_slots() {
    for (size_t k = 0; k < owner.size(); k++) {
      const int slot = static_cast<int>(k);
      if (owner[k].empty()) continue;
      if (std::find(kicks.begin(), kicks.end(), slot) != kicks.end()) {
        kicks.erase(std::find(kicks.begin(), kicks.end(), slot));
        close_or_owe(slot);
        continue;
      }
      if (std::find(owed.begin(), owed.end(), slot) != owed.end() || nw.select_recv(slot) != 1) continue;
      char said[256];
      const int n = nw.recv(slot, said, sizeof said);
      if (n > 0) {
        const std::string text(said, static_cast<size_t>(n));
        if (text.rfind(owner[k], 0) != 0) faults.push_back(owner[k] + "'s slot said \"" + text + "\"");
        nw.send(slot, said, n);
      } else if (n == 0) {
        departed.push_back(owner[k]);
        close_or_owe(slot);
      }
    }
  }
  void close_or_owe(int slot) {
    if (how == order::closes_at_end) owed.push_back(slot);
    else close(slot);
  }
  void close(int slot) {
    if (nw.closesocket) nw.closesocket(slot);
    owner[slot].clear();
  }
};

enum class table { free_slot, full, departure_pending };
enum class departure { close, reset, kick };

const char* table_name(table t) {
  return t == table::free_slot ? "a free slot" : t == table::full ? "full" : "full with a departure pending";
}
const char* departure_name(departure d) {
  return d == departure::close ? "close" : d == departure::reset ? "reset" : "kick";
}

class slot_life : public net_test, public ::testing::WithParamInterface<const char*> {
 protected:
  server_procs nw = bind_layer(GetParam());
  std::string server_host;
  int port = 0;

  void SetUp() override {
    net_test::SetUp();
    ASSERT_TRUE(nw.host && nw.close && nw.select_conn && nw.accept && nw.select_recv && nw.recv && nw.send);
    ASSERT_TRUE(nw.closesocket || !nw.two_sockets());
    server_host = nw.two_sockets() ? own_server_name() : "127.0.0.1";
  }
  void host(int slots) {
    port = free_port_pair();
    ASSERT_EQ(nw.host(port, slots), 1);
  }
  // Runs the caller's frames (each a millisecond apart) and lets the players
  // hear what they are sent, until `done` or `limit`; whether done.
  template <typename Done>
  bool run(caller& c, std::vector<player*> players, Done done, clock_type::duration limit = 2s) {
    const auto deadline = clock_type::now() + limit;
    for (;;) {
      for (player* p : players) p->listen();
      if (done()) return true;
      if (clock_type::now() > deadline) return false;
      c.frame();
      std::this_thread::sleep_for(1ms);
    }
  }
  // A player joins, says its name and is served.
  void join_and_play(caller& c, player& p, std::vector<player*> all) {
    c.joining.push_back(p.name);
    p.join(nw, server_host, port);
    ASSERT_TRUE(run(c, all, [&] { return c.slot_of(p.name) >= 0; })) << p.name << " not accepted\n" << recent_lines();
    p.say(p.name);
    ASSERT_TRUE(run(c, all, [&] { return p.served(); })) << p.name << " not served\n" << recent_lines();
  }
};

// A leaves (closing, resetting or kicked) as C joins: with a slot free, with
// the table full (C waiting first), and with the table full and A gone just
// before C comes. Every caller order gives C a slot of its own, reports A's
// leaving once, to A's slot, and leaves B undisturbed.
TEST_P(slot_life, ANewcomerNeverTakesASlotBeforeItsCloseAndHearsOnlyItself) {
  for (order how : {order::accept_first, order::receive_first, order::closes_at_end}) {
    for (table state : {table::free_slot, table::full, table::departure_pending}) {
      for (departure gone : {departure::close, departure::reset, departure::kick}) {
        if (gone == departure::kick && !nw.closesocket) continue;  // NW has no way to kick
        SCOPED_TRACE(std::string(order_name(how)) + ", " + table_name(state) + ", A leaves by " +
                     departure_name(gone));
        net_lines.clear();
        host(2);
        caller c(nw, how, 2);
        player a{"A"}, b{"B"}, newcomer{"C"};
        std::vector<player*> all = {&a, &b, &newcomer};
        join_and_play(c, a, all);
        if (state != table::free_slot) join_and_play(c, b, all);
        const int a_slot = c.slot_of("A");
        auto depart = [&] {
          if (gone == departure::kick) c.kicks.push_back(a_slot);
          else a.leave(gone == departure::reset);
        };
        c.joining.push_back("C");
        if (state == table::full) {
          newcomer.join(nw, server_host, port);
          run(c, all, [] { return false; }, 50ms);
          EXPECT_EQ(c.slot_of("C"), -1) << "a full table took a newcomer";
          depart();
        } else {
          depart();
          newcomer.join(nw, server_host, port);
          std::this_thread::sleep_for(20ms);  // the next frame meets both
        }
        EXPECT_TRUE(run(c, all, [&] { return c.slot_of("C") >= 0; })) << recent_lines();
        newcomer.say("C");
        EXPECT_TRUE(run(c, all, [&] { return newcomer.served(); })) << "C heard \"" << newcomer.heard << "\"\n"
                                                                     << recent_lines();
        // Everybody still there speaks again and hears only itself.
        for (player* p : {&b, &newcomer})
          if (p->in != INVALID_SOCKET) p->say(p->name + "+");
        EXPECT_TRUE(run(c, all, [&] { return newcomer.served() && (state == table::free_slot || b.served()); }));
        EXPECT_EQ(newcomer.heard, newcomer.said);
        EXPECT_FALSE(newcomer.ended) << "the newcomer's link was closed";
        if (state != table::free_slot) {
          EXPECT_EQ(b.heard, b.said);
          EXPECT_EQ(c.slot_of("B"), 1);
        }
        EXPECT_EQ(a.heard, "A");
        if (gone == departure::kick) {
          EXPECT_TRUE(c.departed.empty());
          EXPECT_TRUE(peer_closed(a.in)) << "the kicked player's link stays";
        } else {
          EXPECT_EQ(c.departed, std::vector<std::string>{"A"});
        }
        EXPECT_TRUE(c.faults.empty()) << c.faults.front();
        nw.close();
      }
    }
  }
}

// Five players from five addresses join a table of three again and again,
// leave with a close or a reset, and are kicked at random by a caller that
// makes its closes at the end of its frame: every link is served, none is
// closed before its player has heard itself, and nobody hears another.
TEST_P(slot_life, ChurnWithKicksClosedAtTheEndOfTheFrame) {
  host(3);
  SOCKET probe = socket_from("127.0.0.2");
  if (probe == INVALID_SOCKET) GTEST_SKIP() << "no other loopback addresses to connect from";
  closesocket(probe);
  caller c(nw, order::closes_at_end, 3);
  std::mt19937 draw(7);
  std::unique_ptr<player> seats[5];
  const auto present = [&] { return std::count_if(std::begin(seats), std::end(seats), [](auto& p) { return p != nullptr; }); };
  // One player at most waits for a slot: NW's listener queue holds no more
  // before the system retries a connect a second later, and the caller's
  // frames stand still while a player connects.
  const auto waiting = [&] {
    return std::count_if(std::begin(seats), std::end(seats), [&](auto& p) { return p && c.slot_of(p->name) < 0; });
  };
  std::vector<std::string> kicks;
  int links = 0, served = 0;
  std::vector<std::string> cut;  // links ended before their player heard itself
  const auto deadline = clock_type::now() + 30s;  // a guard only: it takes 2 to 3 s
  while ((links < 60 || present() > 0) && clock_type::now() < deadline) {
    for (size_t i = 0; i < 5; i++) {
      std::unique_ptr<player>& p = seats[i];
      if (!p) {
        if (links >= 60 || waiting() > 0 || draw() % 20) continue;
        p = std::make_unique<player>("S" + std::to_string(i) + "." + std::to_string(links++));
        c.joining.push_back(p->name);
        const std::string from = "127.0.0." + std::to_string(2 + i);
        p->join(nw, server_host, port, 2ms, from.c_str());
        p->say(p->name);
        continue;
      }
      p->listen();
      if (p->heard != p->said.substr(0, p->heard.size())) c.faults.push_back(p->name + " heard " + p->heard);
      if (p->ended) {
        if (!p->served() && std::find(kicks.begin(), kicks.end(), p->name) == kicks.end()) cut.push_back(p->name);
        p.reset();
      } else if (p->served() && draw() % 40 == 0 && std::find(kicks.begin(), kicks.end(), p->name) == kicks.end()) {
        served++;
        p->leave(draw() % 2);
        p.reset();
      }
    }
    // Now and then the caller kicks a player it has heard from.
    if (nw.closesocket && draw() % 30 == 0) {
      for (size_t k = 0; k < c.owner.size(); k++) {
        if (c.owner[k].empty()) continue;
        const auto seat = std::find_if(std::begin(seats), std::end(seats), [&](auto& p) { return p && p->name == c.owner[k]; });
        if (seat == std::end(seats) || !(*seat)->served() ||
            std::find(kicks.begin(), kicks.end(), c.owner[k]) != kicks.end())
          continue;
        c.kicks.push_back(static_cast<int>(k));
        kicks.push_back(c.owner[k]);
        served++;
        break;
      }
    }
    c.frame();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(links, 60);
  EXPECT_EQ(served, 60) << recent_lines();
  EXPECT_TRUE(cut.empty()) << cut.size() << " links closed before they were served, the first " << cut.front();
  EXPECT_TRUE(c.faults.empty()) << c.faults.front();
  std::printf("%s: %d links, %zu kicked\n", nw.name.c_str(), links, kicks.size());
}

using two_socket = slot_life;

// A port-1 connection that never sends its port 2 (what a client whose
// second connect failed leaves behind), then three players of the same
// address a second and a half apart, each with 20 ms between its two
// connects: each is paired with its own port 2 and hears only itself, the
// stray hears nothing and is neither served nor dropped before its time,
// and a player that comes back after leaving is served again.
TEST_P(two_socket, AStrayNeverCapturesALaterJoin) {
  host(4);
  caller c(nw, order::closes_at_end, 4);
  SOCKET stray = raw_connect(server_host.c_str(), port);
  ASSERT_NE(stray, INVALID_SOCKET);
  player p0{"P0"}, p1{"P1"}, p2{"P2"}, again{"P0 again"};
  std::vector<player*> all = {&p0, &p1, &p2, &again};
  for (player* p : {&p0, &p1, &p2}) {
    run(c, all, [] { return false; }, 1500ms);
    c.joining.push_back(p->name);
    p->join(nw, server_host, port, 20ms);
    p->say(p->name);
    EXPECT_TRUE(run(c, all, [&] { return p->served(); })) << p->name << " heard \"" << p->heard << "\"\n"
                                                          << recent_lines();
  }
  for (player* p : {&p0, &p1, &p2}) EXPECT_EQ(p->heard, p->name);
  EXPECT_FALSE(readable(stray)) << "the stray heard something, or was closed before its time";

  p0.leave(false);
  ASSERT_TRUE(run(c, all, [&] { return c.slot_of("P0") < 0; })) << recent_lines();
  c.joining.push_back(again.name);
  again.join(nw, server_host, port, 20ms);
  again.say(again.name);
  EXPECT_TRUE(run(c, all, [&] { return again.served(); })) << recent_lines();
  EXPECT_EQ(again.heard, again.name);
  EXPECT_EQ(c.departed, std::vector<std::string>{"P0"});
  EXPECT_TRUE(c.faults.empty()) << c.faults.front();
  EXPECT_FALSE(readable(stray));
  closesocket(stray);
  nw.close();
}

// Closing a server whose players have all left, the caller told but not
// yet closed, closes their slots and says so; closing a slot of any number
// says so too, and touches nothing outside the table.
TEST_P(two_socket, ClosingSaysWhatItClosed) {
  host(2);
  caller c(nw, order::receive_first, 2);
  player a{"A"}, b{"B"};
  std::vector<player*> all = {&a, &b};
  join_and_play(c, a, all);
  join_and_play(c, b, all);
  a.leave(false);
  b.leave(true);
  for (int slot : {0, 1}) {
    char got[8];
    EXPECT_TRUE(step_until([] {}, [&] { return nw.select_recv(slot) == 1 && nw.recv(slot, got, sizeof got) == 0; }));
  }
  net_lines.clear();
  for (int slot : {-1, 2, 1000, INT32_MIN}) {
    nw.closesocket(slot);
    EXPECT_TRUE(printed("^4" + nw.name + ": Socket #" + std::to_string(slot) + " closed.")) << slot;
  }
  EXPECT_EQ(nw.close(), 1);
  EXPECT_TRUE(printed("^4" + nw.name + ": Disconnected.")) << recent_lines();
  EXPECT_EQ(nw.close(), -15);
  EXPECT_TRUE(printed("^3WARNING^4 " + nw.name + ": One or more connection are disconnected already..."));
}

INSTANTIATE_TEST_SUITE_P(layers, two_socket, ::testing::Values("NW2", "NW3"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(layers, slot_life, ::testing::Values("NW", "NW2", "NW3"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
