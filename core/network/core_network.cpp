// NW: the one-socket TCP layer. A client link and a server with a table of
// client slots, each kept in this file's globals.
#include "core/core_globals.h"
#include "core/network/core_network.h"
#include "core/network/core_link_slot.h"
#include "core/network/core_network_common.h"

#include <cstring>
#include <vector>

namespace {

WSADATA nw_wsa;
SOCKET nw_client = 0;
SOCKET nw_listener = 0;
std::vector<link_slot> nw_slots;
int nw_next_id = 0;

// The slot of a number; null for a number outside the table.
link_slot* slot_at(int slot) {
  return slot >= 0 && slot < static_cast<int>(nw_slots.size()) ? &nw_slots[slot] : nullptr;
}

int first_free_slot() {
  for (size_t i = 0; i < nw_slots.size(); i++)
    if (nw_slots[i].open()) return static_cast<int>(i);
  return -1;
}

void say_left(int slot) { core_output("^3WARNING^4 NW: Client on Socket #%i left.", slot); }

// NW has no procedure for a caller to close a slot: an accept that finds
// every slot taken closes, for the caller, those whose leaving it has been
// told of. They go to the accepts after it, never to one in the frame the
// caller read the 0 in, which may still be finishing with the client then.
void close_told_slots() {
  for (link_slot& s : nw_slots)
    if (s.now() == link_slot::state::told) s.close();
}

// Closes the listener and every client, so that no handle is kept after
// its socket is gone.
void close_server_sockets() {
  for (link_slot& s : nw_slots) s.close();
  net_close(nw_listener);
}

}  // namespace

int network_connect(const char* host, int port) {
  const char* name = host ? host : "";
  core_output("Connecting to %s on port %i", name, port);
  if (nw_client) {
    core_output("^1ERROR^4 NW: Already connected!");
    return -14;
  }
  WSAStartup(NET_WINSOCK_VERSION, &nw_wsa);
  hostent* entry = gethostbyname(name);
  if (!entry || entry->h_length != 4 || !entry->h_addr_list || !entry->h_addr_list[0]) {
    core_output("^1ERROR^4 NW: Failed gethostbyname()");
    return -11;
  }
  ULONG addr;
  std::memcpy(&addr, entry->h_addr_list[0], 4);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    core_output("^1ERROR^4 NW: Failed socket()");
    return -12;
  }
  nw_client = s;
  sockaddr_in server = net_address(addr, port);
  if (connect(s, reinterpret_cast<sockaddr*>(&server), sizeof server) == SOCKET_ERROR) {
    core_output("^1ERROR^4 NW: Failed to connect.");
    return -13;  // the socket stays until network_close
  }
  core_output("^4NW: Connection establised...");
  return 1;
}

int network_close() {
  if (!nw_client) {
    core_output("^3WARNING^4 NW: No active connection...");
    return -15;
  }
  closesocket(nw_client);
  nw_client = 0;
  core_output("^4NW: Disconnected.");
  return 1;
}

int network_cleanup() { return WSACleanup(); }

int network_host(const char* address, int port, int maxclients) {
  // Hosting again replaces the old server, whose sockets would otherwise
  // stay open (and keep the port taken).
  close_server_sockets();
  nw_slots.assign(maxclients > 0 ? static_cast<size_t>(maxclients) : 0, link_slot{});
  if (WSAStartup(NET_WINSOCK_VERSION, &nw_wsa) != 0) core_output("^1ERROR^4 NW: Error at WSAStartup()\n");

  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) {
    core_output("^1ERROR^4 NW: Error at socket(): %ld", static_cast<long>(WSAGetLastError()));
    WSACleanup();
    return -17;
  }
  sockaddr_in local = net_address(inet_addr(address ? address : ""), port);
  if (bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) == SOCKET_ERROR) {
    core_output("^1ERROR^4 NW: bind() failed.");
    closesocket(listener);
    return -17;
  }
  if (listen(listener, 1) == SOCKET_ERROR) {
    core_output("^1ERROR^4 NW: Error listening.");
    closesocket(listener);
    return -17;
  }
  net_nonblocking(listener);
  nw_listener = listener;
  core_output("Socket is listening.");
  nw_next_id = 1;
  return 1;
}

int network_unhost() {
  close_server_sockets();
  nw_slots.clear();
  return WSACleanup();
}

int network_getnextid() { return nw_next_id++; }

int network_select_server() { return net_poll(nw_listener); }

int network_select_serverclient(int slot) {
  const link_slot* s = slot_at(slot);
  if (!s) return 0;
  switch (s->now()) {
    case link_slot::state::free:
      return 0;
    case link_slot::state::serving:
      return net_poll(s->incoming());
    case link_slot::state::left:
    case link_slot::state::told:
      return 1;  // the end waits to be read
  }
  return 0;
}

int network_select_client() { return net_poll(nw_client); }

int network_accept() {
  if (!nw_listener) return -1;
  const int slot = first_free_slot();
  if (slot < 0) {
    close_told_slots();
    return -1;
  }
  SOCKET s = accept(nw_listener, nullptr, nullptr);
  if (s == INVALID_SOCKET) return -1;  // nobody waits: the caller is not kept
  net_nonblocking(s);
  net_send_buffer(s);
  nw_slots[slot].hand_out(s);
  core_output("Client Connected on Socket #%i.", slot);
  return slot;
}

int network_send_server(int slot, const char* data, int length) {
  link_slot* s = slot_at(slot);
  if (!s) return SOCKET_ERROR;
  bool found_end;
  const int sent = s->transmit(data, length, found_end);
  if (found_end) say_left(slot);
  return sent;
}

int network_send_client(const char* data, int length) {
  return nw_client ? send(nw_client, data, length, 0) : SOCKET_ERROR;
}

int network_recv_server(int slot, char* buffer, int size) {
  link_slot* s = slot_at(slot);
  if (!s) return SOCKET_ERROR;
  bool found_end;
  const int got = s->receive(buffer, size, found_end);
  if (found_end) say_left(slot);
  return got;
}

int network_recv_client(char* buffer, int size) { return nw_client ? recv(nw_client, buffer, size, 0) : SOCKET_ERROR; }
