// NW2: the two-socket TCP layer, polled only.
#include "core/network/core_network.h"
#include "core/network/core_twin_client.h"
#include "core/network/core_twin_server.h"

namespace {
// This layer's single client link and single server, private to the file; NW3 keeps its own pair,
// so the two layers never share connections or slots.
twin_link_client client("NW2", false);
twin_link_server server("NW2", "^1ERROR^4 NW: Error listening.", false);
}  // namespace

// Hands out the very server object the network2_server_ procedures below work on, so its slots are
// the ones those procedures see.
twin_link_server& network2_server() { return server; }

// Returns WSACleanup's own result, 0 on success, not one of the layer's codes, and leaves both
// objects as they are.
int network2_cleanup() { return WSACleanup(); }
int network2_client_connect(const char* host, int port1, int port2) {
  // nullptr where NW3 passes its window pointer.
  return client.client_connect(nullptr, host, port1, port2);
}
int network2_client_disconnect() { return client.client_disconnect(); }
int network2_client_select() { return client.client_select(); }
int network2_client_send(const char* data, int length) { return client.client_send(data, length); }
int network2_client_recv(char* buffer, int size) { return client.client_recv(buffer, size); }
int network2_server_host(int port1, int port2, int maxclients) {
  return server.server_host(nullptr, port1, port2, maxclients);
}
int network2_server_close() { return server.server_close(); }
int network2_server_getnextid() { return server.server_getnextid(); }
int network2_server_select_conn() { return server.server_select_conn(); }
int network2_server_select_recv(int slot) { return server.server_select_recv(slot); }
int network2_server_accept() { return server.server_accept(); }
int network2_server_send(int slot, const char* data, int length) { return server.server_send(slot, data, length); }
int network2_server_recv(int slot, char* buffer, int size) { return server.server_recv(slot, buffer, size); }
void network2_server_closesocket(int slot) { server.server_closesocket(slot); }
