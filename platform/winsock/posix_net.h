#pragma once
// The POSIX socket calls the Winsock layer is built on, with plain types so
// that this header and <winsock.h> never meet in one file. Addresses and
// ports are in network byte order. Failures return -1 and leave errno set.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// A TCP/IPv4 socket whose descriptor is never 0, 1 or 2 (0 means "none" to
// Winsock callers), closed on exec.
int px_socket_tcp();
int px_close(int fd);

int px_bind(int fd, uint32_t addr, uint16_t port);
int px_listen(int fd, int backlog);
// The new connection's descriptor (also never below 3); its peer in addr/port.
int px_accept(int fd, uint32_t* addr, uint16_t* port);
// A socket that blocks gives up after limit_ms (errno ETIMEDOUT), and its
// attempt is abandoned; a non-blocking one starts connecting as usual.
int px_connect(int fd, uint32_t addr, uint16_t port, int limit_ms);
int px_peer(int fd, uint32_t* addr, uint16_t* port);

// how: 0 ends receiving, 1 sending, 2 both (as SHUT_RD, SHUT_WR, SHUT_RDWR).
int px_shutdown(int fd, int how);

// Never raises SIGPIPE: a send to a closed peer fails with EPIPE.
long px_send(int fd, const void* data, size_t length);
long px_recv(int fd, void* buffer, size_t size, bool peek);

int px_set_nonblocking(int fd, bool on);
// The socket's send or receive buffer in bytes, as the system keeps it (Linux
// keeps twice what is asked, for its own bookkeeping).
enum class px_buffer { sending, receiving };
int px_set_buffer(int fd, px_buffer which, int bytes);
int px_get_buffer(int fd, px_buffer which, int* bytes);
// Whether and how long a close waits for unsent data; with on and 0 seconds
// a close resets the connection.
int px_set_linger(int fd, bool on, int seconds);
int px_get_linger(int fd, bool* on, int* seconds);
int px_bytes_waiting(int fd, int* count);
bool px_is_listening(int fd);
// The pending error of the socket (SO_ERROR), 0 for none.
int px_pending_error(int fd);
// Whether the connection has been reset or aborted (the system has closed
// it without a close of ours): true long after the pending error that said
// so has been read.
bool px_connection_aborted(int fd);
// How many descriptors the process may hold open at once; 0 when unknown.
long px_descriptor_limit();
// Milliseconds since the connection last sent data, or since it was
// established when it has sent none yet; -1 when the system cannot tell.
long px_ms_since_sent(int fd);

// IPv4 addresses of a host name or dotted text, in the resolver's order,
// without repeats. False when the name cannot be resolved.
bool px_lookup(const char* name, std::vector<uint32_t>& addresses);
int px_hostname(char* name, size_t size);
// Dotted text (a.b.c.d and its shorter forms) to an address.
bool px_parse_dotted(const char* text, uint32_t* addr);
std::string px_dotted(uint32_t addr);
