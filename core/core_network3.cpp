// NW3: the two-socket TCP layer whose sockets post their events to a window
// (WM_USER+1 for port-1 sockets, WM_USER+2 for port-2 sockets).
#include "core/core_network.h"
#include "core/core_twin_link.h"

namespace {
// The one NW3 layer behind every wrapper below; it is built with true where NW2 passes false, and
// has its own name and listen-error line.
twin_link_layer nw3("NW3", "^1ERROR^4 NW3: Error listening.", true);
}  // namespace

// Returns that same object, so any state set through it is what the wrappers use.
twin_link_layer& network3_layer() { return nw3; }

int network3_cleanup() { return nw3.cleanup(); }
int network3_client_connect(HWND* window, const char* host, int port1, int port2) {
  // The caller's window pointer goes through unchanged; among the client calls, only connect hands
  // the layer a window.
  return nw3.client_connect(window, host, port1, port2);
}
int network3_client_disconnect() { return nw3.client_disconnect(); }
int network3_client_select() { return nw3.client_select(); }
int network3_client_send(const char* data, int length) { return nw3.client_send(data, length); }
int network3_client_recv(char* buffer, int size) { return nw3.client_recv(buffer, size); }
int network3_server_host(HWND* window, int port1, int port2, int maxclients) {
  // Hosting takes the window the same way; the other server calls take none, and each returns the
  // layer's result as it is.
  return nw3.server_host(window, port1, port2, maxclients);
}
int network3_server_close() { return nw3.server_close(); }
int network3_server_getnextid() { return nw3.server_getnextid(); }
int network3_server_select_conn() { return nw3.server_select_conn(); }
int network3_server_select_recv(int slot) { return nw3.server_select_recv(slot); }
int network3_server_accept() { return nw3.server_accept(); }
int network3_server_send(int slot, const char* data, int length) { return nw3.server_send(slot, data, length); }
int network3_server_recv(int slot, char* buffer, int size) { return nw3.server_recv(slot, buffer, size); }
void network3_server_closesocket(int slot) { nw3.server_closesocket(slot); }
