// NW3: the two-socket TCP layer whose sockets post their events to a window
// (WM_USER+1 for port-1 sockets, WM_USER+2 for port-2 sockets).
#include "core/network/core_network.h"
#include "core/network/core_twin_client.h"
#include "core/network/core_twin_server.h"

namespace {
// This layer's own client link and server, separate from NW2's, so a slot number here never names
// an NW2 client.
twin_link_client client("NW3", true);
twin_link_server server("NW3", "^1ERROR^4 NW3: Error listening.", true);
}  // namespace

// Hands out the same server object the network3_server_ procedures below work on.
twin_link_server& network3_server() { return server; }

// Returns WSACleanup's result (0 on success), not a layer code; the client and server objects are
// left untouched.
int network3_cleanup() { return WSACleanup(); }
int network3_client_connect(HWND* window, const char* host, int port1, int port2) {
  // The pointer itself is passed on, not the handle it holds: the handle is read through it when
  // the sockets are registered, so the pointed-to HWND must be set by then.
  return client.client_connect(window, host, port1, port2);
}
int network3_client_disconnect() { return client.client_disconnect(); }
int network3_client_select() { return client.client_select(); }
int network3_client_send(const char* data, int length) { return client.client_send(data, length); }
int network3_client_recv(char* buffer, int size) { return client.client_recv(buffer, size); }
int network3_server_host(HWND* window, int port1, int port2, int maxclients) {
  return server.server_host(window, port1, port2, maxclients);
}
int network3_server_close() { return server.server_close(); }
int network3_server_getnextid() { return server.server_getnextid(); }
int network3_server_select_conn() { return server.server_select_conn(); }
int network3_server_select_recv(int slot) { return server.server_select_recv(slot); }
int network3_server_accept() { return server.server_accept(); }
int network3_server_send(int slot, const char* data, int length) { return server.server_send(slot, data, length); }
int network3_server_recv(int slot, char* buffer, int size) { return server.server_recv(slot, buffer, size); }
void network3_server_closesocket(int slot) { server.server_closesocket(slot); }
