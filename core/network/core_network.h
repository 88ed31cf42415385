#pragma once
// The core's three TCP layers, reached by clients through the procedure
// table. None of them frames or buffers data: sends and receives hand the
// caller's bytes to the socket as they are, and callers poll first.
//
// Result codes: 1 success; -11 host look-up failed; -12 socket creation
// failed; -13 connect failed; -14 already connected; -15 nothing (or not all)
// to close; -17 host set-up failed; -18 Winsock start-up failed. Sends and
// receives return what the socket call returns. A slot is the handle of one
// connected client on a server; slots outside the table are refused.
//
// Servers never wait on a peer: a listener or a client with nothing to give
// answers at once (WSAEWOULDBLOCK). A server's send takes what fits into the
// connection's send buffer, which holds some seconds of a game's stream
// (NET_SEND_BUFFER), and returns that count; with the buffer full it returns
// SOCKET_ERROR (WSAEWOULDBLOCK) and the caller may send the rest later.
//
// Every client that leaves a server, with a close or a reset, is reported
// to the caller as a receive of 0 on its slot (a poll of the slot answers 1
// first), and the slot stays its client's until the caller has closed it:
// a slot number means one client from its accept to that close, which a
// caller may make at the end of its frame, after the frame's accept (see
// link_slot). NW2 and NW3 close a slot with their closesocket. NW has no
// procedure to close a slot: the caller's receive of 0 stands for it, and
// the slot goes to a newcomer from the caller's next frame on (an accept
// that finds every slot taken frees it for the accepts after it). So a NW
// caller that only sends to a slot and never receives on it keeps a client
// that left in that slot: once a send has found the client gone, its sends
// fail (SOCKET_ERROR) and its poll answers 1, and the slot is freed only
// after the caller's receive on it has given 0. A client's connect gives up
// after about 21 s.
#include <windef.h>

// NW: one socket per link; server slots are numbered from 0.
int network_connect(const char* host, int port);
int network_close();
int network_cleanup();
int network_host(const char* address, int port, int maxclients);
int network_unhost();
int network_getnextid();
int network_select_server();
int network_select_serverclient(int slot);
int network_select_client();
int network_accept();
int network_send_server(int slot, const char* data, int length);
int network_send_client(const char* data, int length);
int network_recv_server(int slot, char* buffer, int size);
int network_recv_client(char* buffer, int size);

// NW2: two connections per link, the first (port 1) carrying data from the
// server to the client, the second (port 2) from the client to the server.
int network2_cleanup();
int network2_client_connect(const char* host, int port1, int port2);
int network2_client_disconnect();
int network2_client_select();
int network2_client_send(const char* data, int length);
int network2_client_recv(char* buffer, int size);
int network2_server_host(int port1, int port2, int maxclients);
int network2_server_close();
int network2_server_getnextid();
int network2_server_select_conn();
int network2_server_select_recv(int slot);
int network2_server_accept();
int network2_server_send(int slot, const char* data, int length);
int network2_server_recv(int slot, char* buffer, int size);
void network2_server_closesocket(int slot);

// NW3: NW2 whose sockets also post their events to a window, WM_USER+1 for
// port-1 sockets and WM_USER+2 for port-2 sockets. The window handle is read
// through the pointer when the sockets are registered.
int network3_cleanup();
int network3_client_connect(HWND* window, const char* host, int port1, int port2);
int network3_client_disconnect();
int network3_client_select();
int network3_client_send(const char* data, int length);
int network3_client_recv(char* buffer, int size);
int network3_server_host(HWND* window, int port1, int port2, int maxclients);
int network3_server_close();
int network3_server_getnextid();
int network3_server_select_conn();
int network3_server_select_recv(int slot);
int network3_server_accept();
int network3_server_send(int slot, const char* data, int length);
int network3_server_recv(int slot, char* buffer, int size);
void network3_server_closesocket(int slot);
