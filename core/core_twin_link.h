#pragma once
// The two-socket TCP layer behind NW2 and NW3. A link is two connections
// between the same client and server: the first (to port 1) carries data
// from the server to the client, the second (to port 2) from the client to
// the server. NW3 also registers its sockets with a window.
//
// The server never waits on a peer. Every poll and every accept takes in
// whatever connections wait on either listener, so that no peer can fill a
// listener's queue, keeps each until its partner from the same address
// arrives (see link_pairing) and hands out a slot for each complete link.
//
// A slot whose client has left is kept for the caller's closesocket once the
// caller has been told (by a receive or send that met the end). One whose
// client left unnoticed goes to a newcomer when no other slot is free; the
// caller's next closesocket of that slot is then taken as the one it owed
// the old client, and closes nothing of the newcomer's.
#include <cstdint>
#include <vector>

#include "core/core_network_common.h"
#include "core/core_network_pairing.h"

class twin_link_layer {
 public:
  // How long half a link waits for its other half, counted from its
  // arrival: long enough for a client's second connect to need two retries
  // of its first packet (3 + 6 s on Windows, 1 + 2 s on Linux).
  static constexpr uint32_t kPairingLimitMs = 10000;
  // How long a port-1 connection that arrived after a lone port-2 connection
  // of its address waits for a port-2 connection of its own before the two
  // are taken as one client whose port-1 connection was held up.
  static constexpr uint32_t kReorderMs = 1000;
  // Connections each listener's queue holds until the server takes them in;
  // a burst of clients beyond it has its connects retried only after seconds.
  static constexpr int kBacklog = 64;

  // name: "NW2" or "NW3" in messages; listen_failed: the layer's text for a
  // failed listen; notifies: whether sockets post their events to a window;
  // pairing_limit_ms: how long half a link may wait for its other half.
  twin_link_layer(const char* name, const char* listen_failed, bool notifies,
                  uint32_t pairing_limit_ms = kPairingLimitMs);

  int cleanup();

  int client_connect(HWND* window, const char* host, int port1, int port2);
  int client_disconnect();
  int client_select();
  int client_send(const char* data, int length);
  int client_recv(char* buffer, int size);

  int server_host(HWND* window, int port1, int port2, int maxclients);
  int server_close();
  int server_getnextid();
  int server_select_conn();
  int server_select_recv(int slot);
  int server_accept();
  int server_send(int slot, const char* data, int length);
  int server_recv(int slot, char* buffer, int size);
  void server_closesocket(int slot);

 private:
  bool valid_slot(int slot) const;
  void watch(SOCKET s, HWND* window, UINT msg);
  void unwatch(SOCKET s);
  // A slot for a new link: a free one, else one whose client has left.
  int claim_slot();
  void close_slot(int slot);
  // A client that has left: its connections are closed; told: whether the
  // caller learns it from the call that found it.
  void end_link(int slot, bool told);
  void close_listeners();
  // Takes in what waits on both listeners, pairs it and drops what has left
  // or waited too long.
  void serve_listeners();
  // How many it took in.
  int take_waiting(SOCKET listener, int port, uint32_t now_ms);

  const char* name_;
  const char* listen_failed_;
  bool notifies_;

  // Client link. 0 = no socket.
  WSADATA client_wsa_{};
  SOCKET client_recv_ = 0;  // to port 1
  SOCKET client_send_ = 0;  // to port 2
  sockaddr_in server_addr1_{};
  sockaddr_in server_addr2_{};
  int client_port1_ = 0;
  int client_port2_ = 0;
  char host_[255] = {};
  HWND* client_window_ = nullptr;

  // Server. 0 = no socket, in the listeners and in the slot tables.
  WSADATA server_wsa_{};
  SOCKET listener1_ = 0;
  SOCKET listener2_ = 0;
  std::vector<SOCKET> slots1_;  // each client's port-1 connection
  std::vector<SOCKET> slots2_;  // each client's port-2 connection
  // What became of each slot's client.
  enum class slot_state : uint8_t { free, in_use, left_told, left_unnoticed };
  std::vector<slot_state> state_;
  // The caller still owes the closesocket of a client that left unnoticed
  // before a newcomer took its slot.
  std::vector<uint8_t> owed_close_;
  bool tables_made_ = false;
  link_pairing pending_;
  bool port2_arrived_ = false;  // since select_conn last answered
  int next_id_ = 0;
  int server_port1_ = 0;
  int server_port2_ = 0;
  HWND* server_window_ = nullptr;
};
