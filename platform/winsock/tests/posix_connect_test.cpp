// A connect on a blocking socket ends within its limit whatever the peer
// does: at once when the peer answers or refuses, at the limit when it never
// answers, and the socket is left blocking as it was.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/winsock/posix_net.h"

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

// A socket bound to a free loopback port, listening with `backlog` unless
// it is negative; its port in network order.
int bound_socket(int backlog, uint16_t* port) {
  int fd = px_socket_tcp();
  sockaddr_in a = {};
  socklen_t len = sizeof a;
  if (px_bind(fd, kLoopback, 0) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return -1;
  if (backlog >= 0 && px_listen(fd, backlog) != 0) return -1;
  *port = a.sin_port;
  return fd;
}

struct outcome {
  int rc;
  int error;
  clock_type::duration took;
};

outcome blocking_connect(uint16_t port, int limit_ms) {
  int fd = px_socket_tcp();
  const auto start = clock_type::now();
  int rc = px_connect(fd, kLoopback, port, limit_ms);
  outcome o{rc, rc == 0 ? 0 : errno, clock_type::now() - start};
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // still blocking
  px_close(fd);
  return o;
}

TEST(BlockingConnect, EndsAtOnceWhenThePeerAnswersOrRefuses) {
  uint16_t listening, refusing;
  int server = bound_socket(4, &listening);
  int closed = bound_socket(-1, &refusing);  // bound, not listening
  ASSERT_GE(server, 0);
  ASSERT_GE(closed, 0);
  const struct {
    uint16_t port;
    int rc, error;
  } cases[] = {{listening, 0, 0}, {refusing, -1, ECONNREFUSED}};
  for (const auto& c : cases) {
    outcome o = blocking_connect(c.port, 60000);
    EXPECT_EQ(o.rc, c.rc);
    EXPECT_EQ(o.error, c.error);
    EXPECT_LT(o.took, 10s);  // answered, not given up on (a guard only: it takes a millisecond)
  }
  px_close(server);
  px_close(closed);
}

TEST(BlockingConnect, GivesUpOnAPeerThatNeverAnswers) {
  // A listener whose queue is full and never emptied drops what comes next.
  uint16_t port;
  int deaf = bound_socket(0, &port);
  ASSERT_GE(deaf, 0);
  std::vector<int> fillers;
  for (int i = 0; i < 4; i++) {
    fillers.push_back(px_socket_tcp());
    px_set_nonblocking(fillers.back(), true);
    px_connect(fillers.back(), kLoopback, port, 0);
  }
  std::this_thread::sleep_for(100ms);
  for (int limit_ms : {200, 600}) {
    outcome o = blocking_connect(port, limit_ms);
    EXPECT_EQ(o.rc, -1);
    EXPECT_EQ(o.error, ETIMEDOUT);
    EXPECT_GE(o.took, std::chrono::milliseconds(limit_ms));
    EXPECT_LT(o.took, std::chrono::milliseconds(limit_ms) * 10);  // a guard only: without a limit, minutes
  }
  for (int fd : fillers) px_close(fd);
  px_close(deaf);
}

}  // namespace
