// select over poll: Winsock's counted descriptor sets hold any descriptor,
// with no FD_SETSIZE limit on its value.
#include <poll.h>

#include <cerrno>
#include <vector>

#include "platform/winsock/winsock_state.h"

namespace {

// The sockets of a set, at most FD_SETSIZE of them whatever its count says.
u_int set_size(const fd_set* set) { return set ? (set->fd_count < FD_SETSIZE ? set->fd_count : FD_SETSIZE) : 0; }

// Adds what a set asks for to the poll list; false for a handle that is not
// one of our sockets.
bool gather(const fd_set* set, short events, std::vector<pollfd>& polls) {
  for (u_int i = 0; i < set_size(set); i++) {
    if (!ws_find(set->fd_array[i])) return false;
    int fd = ws_fd(set->fd_array[i]);
    bool found = false;
    for (auto& p : polls) {
      if (p.fd != fd) continue;
      p.events |= events;
      found = true;
    }
    if (!found) polls.push_back({fd, events, 0});
  }
  return true;
}

// Keeps in a set only the sockets whose poll result shows any of `ready`.
int keep_ready(fd_set* set, short ready, const std::vector<pollfd>& polls) {
  if (!set) return 0;
  fd_set kept;
  kept.fd_count = 0;
  for (u_int i = 0; i < set_size(set); i++) {
    for (const auto& p : polls) {
      if (p.fd == ws_fd(set->fd_array[i]) && (p.revents & ready)) kept.fd_array[kept.fd_count++] = set->fd_array[i];
    }
  }
  *set = kept;
  return static_cast<int>(kept.fd_count);
}

}  // namespace

int WINAPI mox_ws_select(int, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const struct timeval* timeout) {
  if (set_size(readfds) + set_size(writefds) + set_size(exceptfds) == 0) return ws_fail(WSAEINVAL);
  if (timeout && (timeout->tv_sec < 0 || timeout->tv_usec < 0)) return ws_fail(WSAEINVAL);
  std::vector<pollfd> polls;
  if (!gather(readfds, POLLIN, polls) || !gather(writefds, POLLOUT, polls) || !gather(exceptfds, POLLPRI, polls))
    return SOCKET_ERROR;

  timespec wait{};
  if (timeout) {
    // Microseconds beyond a second carry over, as Winsock reads them.
    long long us = static_cast<long long>(timeout->tv_sec) * 1000000 + timeout->tv_usec;
    wait.tv_sec = static_cast<time_t>(us / 1000000);
    wait.tv_nsec = static_cast<long>(us % 1000000) * 1000;
  }
  if (ppoll(polls.data(), polls.size(), timeout ? &wait : nullptr, nullptr) < 0) return ws_fail_errno();

  // A closed or failed connection reads as readable: recv then says what happened.
  int count = keep_ready(readfds, POLLIN | POLLHUP | POLLERR, polls);
  count += keep_ready(writefds, POLLOUT, polls);
  count += keep_ready(exceptfds, POLLPRI, polls);
  return count;
}
