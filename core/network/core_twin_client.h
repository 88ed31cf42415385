#pragma once
// The client end of a two-socket link (NW2, NW3): its first connection, to
// port 1, receives what the server sends; its second, to port 2, carries
// what the client sends. They connect in that order, which is all the server
// has to pair them by. NW3's client also registers both with a window.
// Connects wait (each up to MOX_WS_CONNECT_LIMIT_MS); sends and receives are
// the socket calls themselves.
#include "core/network/core_network_common.h"

class twin_link_client {
 public:
  // name: "NW2" or "NW3" in messages; notifies: whether the sockets post
  // their events to a window.
  twin_link_client(const char* name, bool notifies) : name_(name), notifies_(notifies) {}
  twin_link_client(const twin_link_client&) = delete;
  twin_link_client& operator=(const twin_link_client&) = delete;

  int client_connect(HWND* window, const char* host, int port1, int port2);
  int client_disconnect();
  int client_select();
  int client_send(const char* data, int length);
  int client_recv(char* buffer, int size);

 private:
  const char* name_;
  bool notifies_;

  // 0 = no socket.
  WSADATA wsa_{};
  SOCKET first_ = 0;   // to port 1: receives
  SOCKET second_ = 0;  // to port 2: sends
  sockaddr_in server_addr1_{};
  sockaddr_in server_addr2_{};
  int port1_ = 0;
  int port2_ = 0;
  char host_[255] = {};
  HWND* window_ = nullptr;
};
