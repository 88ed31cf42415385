/*
 * Tests the Winsock layer against the results and error codes Winsock gives: start-up counting and
 * version checks, socket creation, loopback transfer, select timeouts and sets, handles that are
 * not sockets, bad buffers and lengths, half-close against reset, bind and connect errors,
 * ioctlsocket, socket options, descriptor-set bounds, and host and address functions. Apart from
 * the start-up test, every test runs in the winsock_calls fixture, which starts Winsock before the
 * test and cleans it up after. Most take a connected loopback_pair from loopback.h. Each error
 * code is read with WSAGetLastError straight after the failing call it belongs to.
 */
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "loopback.h"

namespace {

using winsock_calls = winsock_session;

// A plain TEST, because it drives WSAStartup and WSACleanup itself; start-ups are counted, so it
// ends with as many cleanups as successful start-ups.
TEST(WinsockStartup, ChecksVersionAndCountsCalls) {
  WSADATA data;
  // Versions 0.0 and 1.0 are refused while 1.1 and 2.2 are accepted below; a null WSADATA is a
  // fault even for a supported version.
  EXPECT_EQ(WSAStartup(MAKEWORD(0, 0), &data), WSAVERNOTSUPPORTED);
  EXPECT_EQ(WSAStartup(MAKEWORD(1, 0), &data), WSAVERNOTSUPPORTED);
  EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), nullptr), WSAEFAULT);

  // Nothing works before start-up.
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), INVALID_SOCKET);
  // WSAGetLastError itself works without a start-up.
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(gethostbyname("127.0.0.1"), nullptr);

  // 0x0202 is MAKEWORD(2, 2): the low byte is the major version, the high byte the minor.
  ASSERT_EQ(WSAStartup(0x0202, &data), 0);
  EXPECT_EQ(data.wVersion, 0x0202);
  EXPECT_EQ(data.wHighVersion, 0x0202);
  rlimit descriptors;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &descriptors), 0);  // what the process may hold
  if (descriptors.rlim_cur != RLIM_INFINITY) {
    // The field is capped at 0xFFFF, so a limit of 1024 gives 1024 and a limit of 1048576 gives
    // 65535; an unlimited process has no number to compare.
    EXPECT_EQ(data.iMaxSockets, std::min<rlim_t>(descriptors.rlim_cur, 0xFFFF));
  }
  // This second start-up reports the version it asked for and raises the count to two.
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
  EXPECT_EQ(WSACleanup(), 0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);  // one start-up is still open
  EXPECT_NE(s, INVALID_SOCKET);
  closesocket(s);
  // The second cleanup brings the count to zero, so the third has nothing to end.
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST_F(winsock_calls, RefusesWhatItDoesNotSupport) {
  struct {
    int af, type, protocol, error;
  } cases[] = {
      {23, SOCK_STREAM, 0, WSAEAFNOSUPPORT},
      {AF_INET, 2, 0, WSAESOCKTNOSUPPORT},
      {AF_INET, SOCK_STREAM, 17, WSAEPROTONOSUPPORT},
  };
  // Each row gets one argument wrong and leaves the other two valid, so the error must name that
  // argument.
  for (const auto& c : cases) {
    EXPECT_EQ(socket(c.af, c.type, c.protocol), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), c.error);
  }
}

TEST_F(winsock_calls, CarriesDataBothWaysOverLoopback) {
  // Built by hand rather than with loopback_pair, so that each step can be asserted.
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  int port = bind_free_port(listener);
  ASSERT_NE(port, 0);
  ASSERT_EQ(listen(listener, 1), 0);
  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in to = loopback_address(port);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);

  EXPECT_TRUE(readable(listener));  // a waiting connection reads as readable
  sockaddr_in peer = {};
  int peer_len = sizeof peer;
  // accept fills in the peer's address and sets peer_len to the bytes written, the full
  // sockaddr_in.
  SOCKET server = accept(listener, reinterpret_cast<sockaddr*>(&peer), &peer_len);
  ASSERT_NE(server, INVALID_SOCKET);
  EXPECT_EQ(peer.sin_family, AF_INET);
  EXPECT_STREQ(inet_ntoa(peer.sin_addr), "127.0.0.1");
  EXPECT_EQ(peer_len, static_cast<int>(sizeof peer));

  EXPECT_EQ(send(client, "hello", 5, 0), 5);
  ASSERT_TRUE(readable(server));
  // Zeroed, so the five bytes received stay null-terminated for EXPECT_STREQ.
  char buf[16] = {};
  EXPECT_EQ(recv(server, buf, sizeof buf, 0), 5);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(send(server, "ok", 2, 0), 2);
  ASSERT_TRUE(readable(client));
  EXPECT_EQ(recv(client, buf, sizeof buf, 0), 2);

  // A closed peer reads as readable, and recv then gives 0.
  closesocket(client);
  ASSERT_TRUE(readable(server));
  // After an orderly close, recv returns 0 rather than an error.
  EXPECT_EQ(recv(server, buf, sizeof buf, 0), 0);
  closesocket(server);
  closesocket(listener);
}

TEST_F(winsock_calls, SelectWaitsNoLongerThanItsTimeout) {
  loopback_pair p;
  ASSERT_TRUE(p.ok());
  // A timeout cannot end early, whatever the machine's load; the bound above
  // only catches a select that never returns.
  auto start = std::chrono::steady_clock::now();
  // 200000 microseconds is 200 ms, and select must not return before that.
  EXPECT_FALSE(readable(p.server, 200000));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  start = std::chrono::steady_clock::now();
  // readable turns 500 into a timeval of 0 seconds and 500 microseconds.
  EXPECT_FALSE(readable(p.server, 500));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  // Write readiness, and both sets at once.
  fd_set reads, writes;
  FD_ZERO(&reads);
  FD_ZERO(&writes);
  FD_SET(p.server, &reads);
  FD_SET(p.server, &writes);
  timeval wait = {0, 500};
  // select counts set bits over all the sets: the new connection has nothing to read but room to
  // send, so the result is 1 and only the write bit stays set.
  EXPECT_EQ(select(0, &reads, &writes, nullptr, &wait), 1);
  EXPECT_FALSE(FD_ISSET(p.server, &reads));
  EXPECT_TRUE(FD_ISSET(p.server, &writes));

  FD_ZERO(&reads);
  // With every set empty, Winsock reports WSAEINVAL rather than just sleeping out the timeout.
  EXPECT_EQ(select(0, &reads, nullptr, nullptr, &wait), SOCKET_ERROR);  // nothing to wait for
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(winsock_calls, HandlesThatAreNotOurSocketsAreRefused) {
  SOCKET closed = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  closesocket(closed);
  char buf[4] = {};
  u_long arg = 1;
  // The standard stream descriptors, a closed socket, unused and out-of-range values; every call
  // must fail with WSAENOTSOCK and leave the descriptor alone.
  for (SOCKET s : {SOCKET(0), SOCKET(1), SOCKET(2), closed, SOCKET(999999), INVALID_SOCKET, SOCKET(1) << 40}) {
    // Adds s to any failure message so the failing handle can be told apart.
    SCOPED_TRACE(s);
    EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &arg), SOCKET_ERROR);
    EXPECT_EQ(WSAAsyncSelect(s, reinterpret_cast<HWND>(1), WM_USER + 1, FD_READ), SOCKET_ERROR);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait = {0, 0};
    EXPECT_EQ(select(0, &set, nullptr, nullptr, &wait), SOCKET_ERROR);
  }
  // The standard streams were never touched.
  EXPECT_NE(fcntl(0, F_GETFD), -1);
  EXPECT_NE(fcntl(1, F_GETFD), -1);
  EXPECT_NE(fcntl(2, F_GETFD), -1);
}

TEST_F(winsock_calls, SocketsNeverGetDescriptorZero) {
  // Callers take 0 for "no socket": even with standard input closed, a new
  // socket must not land on descriptor 0.
  int saved = dup(0);
  ASSERT_GE(saved, 0);
  // With 0 free, a new descriptor would normally land on it as the lowest free number.
  close(0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Standard input is restored before any expectation runs.
  dup2(saved, 0);
  close(saved);
  EXPECT_NE(s, INVALID_SOCKET);
  // Above 2, so none of the standard stream descriptors.
  EXPECT_GT(s, SOCKET(2));
  closesocket(s);
}

TEST_F(winsock_calls, BadBuffersAndLengthsAreRefused) {
  loopback_pair p;
  ASSERT_TRUE(p.ok());
  char buf[4];
  EXPECT_EQ(send(p.client, nullptr, 4, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  EXPECT_EQ(send(p.client, buf, -1, 0), SOCKET_ERROR);
  EXPECT_EQ(recv(p.client, nullptr, 4, 0), SOCKET_ERROR);
  EXPECT_EQ(recv(p.client, buf, -5, 0), SOCKET_ERROR);
  // This error code belongs to the negative length just before it.
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

  sockaddr_in a = loopback_address(p.port);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // A length of 4 is shorter than the 16-byte sockaddr_in.
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), 4), SOCKET_ERROR);  // too short for an address
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  EXPECT_EQ(connect(s, nullptr, sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  closesocket(s);

  sockaddr_in peer;
  int short_len = 4;
  // A 4-byte length cannot hold the peer's address.
  EXPECT_EQ(accept(p.listener, reinterpret_cast<sockaddr*>(&peer), &short_len), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST_F(winsock_calls, SendToAGonePeerFailsWithoutKillingTheProcess) {
  loopback_pair p;
  ASSERT_TRUE(p.ok());
  closesocket(p.server);
  // Marked invalid so the pair's destructor does not close it a second time.
  p.server = INVALID_SOCKET;
  char block[4096] = {};
  int result = 0;
  // The first sends can succeed because they are buffered; once the peer answers with a reset a
  // later one fails. On POSIX such a send raises SIGPIPE by default, which would end the process.
  for (int i = 0; i < 100 && result != SOCKET_ERROR; i++) result = send(p.client, block, sizeof block, 0);
  EXPECT_EQ(result, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

// A peer that stops sending (shutdown) still reads; one that resets is
// reported as reset on every receive, as Winsock does, even after the
// system's pending error has been read (here by a peek).
TEST_F(winsock_calls, HalfCloseAndResetAreToldApart) {
  loopback_pair p;
  ASSERT_TRUE(p.ok());
  char c;
  ASSERT_EQ(shutdown(p.client, SD_SEND), 0);
  ASSERT_TRUE(readable(p.server));
  // A peek sees the end of stream as 0 and leaves it in place, so the plain recv sees it too.
  EXPECT_EQ(recv(p.server, &c, 1, MSG_PEEK), 0);
  EXPECT_EQ(recv(p.server, &c, 1, 0), 0);
  EXPECT_EQ(send(p.server, "x", 1, 0), 1);
  ASSERT_TRUE(readable(p.client));
  EXPECT_EQ(recv(p.client, &c, 1, 0), 1);
  // The client's own sending side was shut down above.
  EXPECT_EQ(send(p.client, "y", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAESHUTDOWN);
  // 7 is none of SD_RECEIVE, SD_SEND or SD_BOTH.
  EXPECT_EQ(shutdown(p.client, 7), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);

  loopback_pair r;
  ASSERT_TRUE(r.ok());
  // Linger on with no time makes closesocket reset the connection instead of closing it in order.
  const linger reset = {1, 0};
  setsockopt(r.client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
  closesocket(r.client);
  r.client = INVALID_SOCKET;
  ASSERT_TRUE(readable(r.server));
  // Two peeks and then two receives; none of them uses up the reset.
  for (int flags : {MSG_PEEK, MSG_PEEK, 0, 0}) {
    EXPECT_EQ(recv(r.server, &c, 1, flags), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  }
  EXPECT_EQ(recv(r.server, &c, 1, 0x8), SOCKET_ERROR);  // flags other than MSG_PEEK
  EXPECT_EQ(WSAGetLastError(), WSAEOPNOTSUPP);
}

TEST_F(winsock_calls, ConnectAndBindFailuresGiveTheirErrors) {
  SOCKET bound = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  int port = bind_free_port(bound);  // bound but not listening: refuses connections
  ASSERT_NE(port, 0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = loopback_address(port);
  EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
  closesocket(s);

  // Once listening, the port is in use, so a second socket cannot bind it.
  ASSERT_EQ(listen(bound, 1), 0);
  SOCKET other = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_EQ(bind(other, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
  for (const char* address : {"255.255.255.255", "192.0.2.1"}) {
    a.sin_addr.s_addr = inet_addr(address);  // not an address of this machine
    EXPECT_EQ(bind(other, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEADDRNOTAVAIL);
  }
  closesocket(other);
  closesocket(bound);
}

TEST_F(winsock_calls, AServerBindsItsPortAgainAfterItsClientsLeft) {
  int port;
  {
    loopback_pair p;  // the server end closes first and leaves TIME_WAIT behind
    ASSERT_TRUE(p.ok());
    port = p.port;
    // The server closes first, so the TIME_WAIT is on the server's port, and the new bind must
    // succeed anyway. Leaving the block closes the listener and client before that bind.
    closesocket(p.server);
    p.server = INVALID_SOCKET;
  }
  SOCKET again = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = loopback_address(port);
  EXPECT_EQ(bind(again, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  closesocket(again);
}

TEST_F(winsock_calls, NonBlockingModeAndBytesWaiting) {
  loopback_pair p;
  ASSERT_TRUE(p.ok());
  u_long on = 1;
  ASSERT_EQ(ioctlsocket(p.server, FIONBIO, &on), 0);
  char buf[8];
  // A non-blocking socket with nothing waiting fails with WSAEWOULDBLOCK instead of blocking.
  EXPECT_EQ(recv(p.server, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  EXPECT_EQ(send(p.client, "abc", 3, 0), 3);
  // Waits for all three bytes to arrive so that FIONREAD counts them.
  ASSERT_TRUE(readable(p.server));
  u_long waiting = 0;
  ASSERT_EQ(ioctlsocket(p.server, FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 3u);
  EXPECT_EQ(ioctlsocket(p.server, 12345, &waiting), SOCKET_ERROR);
  // FIONBIO needs an argument to read the mode from.
  EXPECT_EQ(ioctlsocket(p.server, FIONBIO, nullptr), SOCKET_ERROR);
}

TEST_F(winsock_calls, SocketOptionsSetBuffersAndResets) {
  loopback_pair p;
  ASSERT_TRUE(p.ok());
  const int wanted = 1 << 20;
  ASSERT_EQ(setsockopt(p.server, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&wanted), sizeof wanted), 0);
  int got = 0, length = sizeof got;
  ASSERT_EQ(getsockopt(p.server, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&got), &length), 0);
  EXPECT_EQ(length, static_cast<int>(sizeof got));
  // The system may grant more than asked, so only a lower bound is checked.
  EXPECT_GE(got, wanted);

  // What Winsock refuses: another level, an unknown option, a short value.
  EXPECT_EQ(setsockopt(p.server, 6, SO_SNDBUF, reinterpret_cast<const char*>(&wanted), sizeof wanted), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  EXPECT_EQ(setsockopt(p.server, SOL_SOCKET, 0x7777, reinterpret_cast<const char*>(&wanted), sizeof wanted),
            SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
  // Two bytes are shorter than the int the option holds.
  EXPECT_EQ(setsockopt(p.server, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&wanted), 2), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  length = 2;
  EXPECT_EQ(getsockopt(p.server, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&got), &length), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

  // Lingering for no time: the close resets the connection.
  const linger reset = {1, 0};
  ASSERT_EQ(setsockopt(p.client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset), 0);
  linger read_back = {};
  length = sizeof read_back;
  ASSERT_EQ(getsockopt(p.client, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&read_back), &length), 0);
  EXPECT_EQ(read_back.l_onoff, 1);
  EXPECT_EQ(read_back.l_linger, 0);
  closesocket(p.client);
  p.client = INVALID_SOCKET;
  ASSERT_TRUE(readable(p.server));
  char c;
  EXPECT_EQ(recv(p.server, &c, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST_F(winsock_calls, DescriptorSetsStayWithinTheirArray) {
  fd_set set;
  FD_ZERO(&set);
  // If FD_SETSIZE is 64, sockets 100 to 163 fit and 164 to 199 are dropped.
  for (SOCKET s = 100; s < 200; s++) FD_SET(s, &set);
  EXPECT_EQ(set.fd_count, static_cast<u_int>(FD_SETSIZE));
  // A socket already in the set does not take a second slot.
  FD_SET(SOCKET(100), &set);
  EXPECT_EQ(set.fd_count, static_cast<u_int>(FD_SETSIZE));
  FD_CLR(SOCKET(100), &set);
  EXPECT_FALSE(FD_ISSET(SOCKET(100), &set));
  EXPECT_TRUE(FD_ISSET(SOCKET(163), &set));

  // A count beyond the array is read as a full array, never further.
  loopback_pair p;
  ASSERT_TRUE(p.ok());
  fd_set junk;
  // Every slot holds the server, and the count claims far more slots than the array has.
  for (auto& s : junk.fd_array) s = p.server;
  junk.fd_count = 100000;
  // Gives the server something to read within the one-second wait.
  EXPECT_EQ(send(p.client, "x", 1, 0), 1);
  timeval wait = {1, 0};
  // At least 1, as the same socket fills every slot.
  EXPECT_GE(select(0, &junk, nullptr, nullptr, &wait), 1);
  EXPECT_TRUE(FD_ISSET(p.server, &junk));
}

TEST_F(winsock_calls, HostNamesAndAddresses) {
  // A dotted address resolves to exactly one address, itself.
  hostent* h = gethostbyname("127.0.0.1");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->h_addrtype, AF_INET);
  EXPECT_EQ(h->h_length, 4);
  ASSERT_NE(h->h_addr_list[0], nullptr);
  EXPECT_EQ(h->h_addr_list[1], nullptr);
  in_addr in;
  std::memcpy(&in, h->h_addr, 4);
  EXPECT_STREQ(inet_ntoa(in), "127.0.0.1");

  // localhost may give several addresses; one of them being loopback is enough.
  h = gethostbyname("localhost");
  ASSERT_NE(h, nullptr);
  bool has_loopback = false;
  for (int i = 0; h->h_addr_list[i]; i++) {
    std::memcpy(&in, h->h_addr_list[i], 4);
    has_loopback |= std::string(inet_ntoa(in)) == "127.0.0.1";
  }
  EXPECT_TRUE(has_loopback);

  // Names under .invalid never resolve.
  EXPECT_EQ(gethostbyname("no.such.host.invalid"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
  EXPECT_EQ(gethostbyname(nullptr), nullptr);

  char name[80] = {};
  EXPECT_EQ(gethostname(name, sizeof name), 0);
  EXPECT_GT(std::strlen(name), 0u);
  // A length of 1 holds only the terminator.
  EXPECT_EQ(gethostname(name, 1), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

  struct {
    const char* text;
    ULONG expected;
  } dotted[] = {{"127.0.0.1", htonl(0x7f000001)}, {"10.1.2.3", htonl(0x0a010203)},
                {"not an address", INADDR_NONE}, {"", INADDR_NONE}};
  for (const auto& d : dotted) EXPECT_EQ(inet_addr(d.text), d.expected) << d.text;
  EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);

  u_short port = htons(0x1234);
  // Network order puts the high byte first in memory.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&port)[0], 0x12);
  EXPECT_EQ(ntohs(port), 0x1234);
  EXPECT_EQ(ntohl(htonl(0x01020304u)), 0x01020304u);
}

}  // namespace
