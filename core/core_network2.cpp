// NW2: the two-socket TCP layer, polled only.
#include "core/core_network.h"
#include "core/core_twin_link.h"

namespace {
// The one NW2 layer that every wrapper below forwards to, so a connection made through one wrapper
// is seen by the others; it is built with false where NW3 passes true.
twin_link_layer nw2("NW2", "^1ERROR^4 NW: Error listening.", false);
}  // namespace

// Reaches that same object, not a copy, so callers share its state with the wrappers.
twin_link_layer& network2_layer() { return nw2; }

int network2_cleanup() { return nw2.cleanup(); }
int network2_client_connect(const char* host, int port1, int port2) {
  // NW2 has no window, so nullptr goes where NW3 passes the caller's window.
  return nw2.client_connect(nullptr, host, port1, port2);
}
int network2_client_disconnect() { return nw2.client_disconnect(); }
int network2_client_select() { return nw2.client_select(); }
int network2_client_send(const char* data, int length) { return nw2.client_send(data, length); }
int network2_client_recv(char* buffer, int size) { return nw2.client_recv(buffer, size); }
int network2_server_host(int port1, int port2, int maxclients) {
  // As with connect, hosting passes nullptr for the window.
  return nw2.server_host(nullptr, port1, port2, maxclients);
}
int network2_server_close() { return nw2.server_close(); }
int network2_server_getnextid() { return nw2.server_getnextid(); }
int network2_server_select_conn() { return nw2.server_select_conn(); }
int network2_server_select_recv(int slot) { return nw2.server_select_recv(slot); }
int network2_server_accept() { return nw2.server_accept(); }
int network2_server_send(int slot, const char* data, int length) { return nw2.server_send(slot, data, length); }
int network2_server_recv(int slot, char* buffer, int size) { return nw2.server_recv(slot, buffer, size); }
void network2_server_closesocket(int slot) { nw2.server_closesocket(slot); }
