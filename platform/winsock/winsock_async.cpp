// WSAAsyncSelect: what happens to watched sockets is posted to their window
// each time the Win32 layer's PeekMessageA collects events.
//
// The system tells the layer which watched sockets something happened to
// (an epoll set, each socket reported once per change), so a pump looks
// only at those, and at the sockets a call has re-enabled an event of; an
// idle socket costs it nothing. Events a caller's own call takes before the
// pump sees them (a connection accepted, data or a close read) are noted by
// that call and posted by the next pump, as Winsock would have posted them
// when they happened.
#include <windows.h>
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/win32/win32_layer.h"
#include "platform/winsock/posix_net.h"
#include "platform/winsock/winsock_pump.h"
#include "platform/winsock/winsock_state.h"

namespace {

struct noted_event {
  HWND hwnd;
  UINT msg;
  int fd;
  int event;
  int error;
};

struct pump_state {
  int epoll_fd = -1;
  std::vector<noted_event> noted;  // to post at the next pump, in order
  std::vector<int> recheck;        // sockets a call has re-enabled an event of
};

pump_state& state() {
  static pump_state s;
  return s;
}

void pump_hook(void*) { mox_winsock_pump(PostMessageA); }

void install_pump_hook() {
  static bool installed = false;
  if (installed) return;
  mox_win32_add_pump_hook(pump_hook, nullptr);
  installed = true;
}

// Registers a socket with the system's event set: it is reported each time
// data, a connection, room to send or a close arrives (edge-triggered), and
// once at once if any of them already waits.
void register_socket(int fd) {
  pump_state& s = state();
  if (s.epoll_fd < 0) s.epoll_fd = epoll_create1(EPOLL_CLOEXEC);
  if (s.epoll_fd < 0) return;
  epoll_event e = {};
  e.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
  e.data.fd = fd;
  if (epoll_ctl(s.epoll_fd, EPOLL_CTL_ADD, fd, &e) != 0 && errno == EEXIST)
    epoll_ctl(s.epoll_fd, EPOLL_CTL_MOD, fd, &e);
}

void unregister_socket(int fd) {
  if (state().epoll_fd >= 0) epoll_ctl(state().epoll_fd, EPOLL_CTL_DEL, fd, nullptr);
}

void queue_recheck(int fd, ws_watch& w) {
  if (w.recheck_due) return;
  w.recheck_due = true;
  state().recheck.push_back(fd);
}

// A thread's message queue holds this many messages on Windows; beyond it
// a post fails. Noted events wait for a pump no longer than that.
constexpr size_t kMostNoted = 10000;

void note(int fd, const ws_watch& w, int event, int error) {
  if ((w.events & event) && state().noted.size() < kMostNoted) state().noted.push_back({w.hwnd, w.msg, fd, event, error});
}

void post_event(mox_winsock_post_proc post, int fd, const ws_watch& w, int event, int error) {
  if (w.events & event) post(w.hwnd, w.msg, static_cast<WPARAM>(fd), WSAMAKESELECTREPLY(event, error));
}

// Looks at one watched socket and posts its new events.
void poll_one(mox_winsock_post_proc post, int fd, ws_socket& sock) {
  ws_watch& w = sock.watch;
  if (!sock.listening && !sock.connected) return;  // nothing can happen to it yet
  pollfd p = {fd, static_cast<short>(POLLIN | (w.write_armed ? POLLOUT : 0)), 0};
  if (poll(&p, 1, 0) <= 0) return;

  if (sock.listening) {
    if ((p.revents & POLLIN) && w.accept_armed) {
      w.accept_armed = false;
      post_event(post, fd, w, FD_ACCEPT, 0);
    }
    return;
  }
  if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && !w.close_sent) {
    char byte;
    int error = 0;
    const long n = ws_receive(fd, sock, &byte, 1, true, &error);
    if (n > 0) {
      if (w.read_armed) {
        w.read_armed = false;
        post_event(post, fd, w, FD_READ, 0);
      }
    } else if (n == 0 || error != WSAEWOULDBLOCK) {
      // The peer is gone once its data has been read (or at once on a reset).
      w.close_sent = true;
      post_event(post, fd, w, FD_CLOSE, n == 0 ? 0 : error);
    }
  }
  if ((p.revents & POLLOUT) && w.write_armed && !w.close_sent) {
    w.write_armed = false;
    post_event(post, fd, w, FD_WRITE, 0);
  }
}

// The sockets the system reports a change on since the last look.
void collect_reported(std::vector<int>& fds) {
  const int epoll_fd = state().epoll_fd;
  if (epoll_fd < 0) return;
  epoll_event events[64];
  int n;
  do {
    n = epoll_wait(epoll_fd, events, 64, 0);
    for (int i = 0; i < n; i++) fds.push_back(events[i].data.fd);
  } while (n == 64);
}

}  // namespace

void ws_watch_socket(int fd, ws_socket& sock, HWND hwnd, UINT msg, long events) {
  if (events == 0) {
    if (sock.watched) unregister_socket(fd);
    sock.watched = false;  // the socket stays non-blocking, as in Winsock
    return;
  }
  px_set_nonblocking(fd, true);
  sock.watched = true;
  sock.watch = ws_watch{};
  sock.watch.hwnd = hwnd;
  sock.watch.msg = msg;
  sock.watch.events = events;
  register_socket(fd);
  queue_recheck(fd, sock.watch);
  install_pump_hook();
}

void ws_forget_watched(int fd) { unregister_socket(fd); }

void ws_note_accept(int fd, ws_socket& listener, bool took) {
  if (!listener.watched) return;
  ws_watch& w = listener.watch;
  if (took && w.accept_armed) note(fd, w, FD_ACCEPT, 0);  // the pump had not told of it yet
  w.accept_armed = true;
  queue_recheck(fd, w);  // more may wait
}

void ws_note_receive(int fd, ws_socket& sock, long result, int error, size_t size) {
  if (!sock.watched) return;
  ws_watch& w = sock.watch;
  if (result > 0 && w.read_armed) note(fd, w, FD_READ, 0);
  const bool failed = error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAENETRESET || error == WSAETIMEDOUT;
  const bool ended = (result == 0 && size > 0) || (result < 0 && failed);
  if (ended && !w.close_sent) {
    w.close_sent = true;
    note(fd, w, FD_CLOSE, result == 0 ? 0 : error);
  }
  w.read_armed = true;
  queue_recheck(fd, w);  // data may still wait
}

void ws_note_send_blocked(int fd, ws_socket& sock) {
  if (!sock.watched) return;
  sock.watch.write_armed = true;
  queue_recheck(fd, sock.watch);
}

int WINAPI WSAAsyncSelect(SOCKET s, HWND hwnd, u_int msg, long events) {
  ws_socket* sock = ws_find(s);
  if (!sock) return SOCKET_ERROR;
  if (events != 0 && !hwnd) return ws_fail(WSAEINVAL);
  ws_watch_socket(ws_fd(s), *sock, hwnd, msg, events);
  return 0;
}

int mox_winsock_pump(mox_winsock_post_proc post) {
  if (!post) return 0;
  pump_state& s = state();
  std::vector<noted_event> noted;
  noted.swap(s.noted);
  for (const noted_event& e : noted)
    post(e.hwnd, e.msg, static_cast<WPARAM>(e.fd), WSAMAKESELECTREPLY(e.event, e.error));

  std::vector<int> looked_at;
  looked_at.swap(s.recheck);
  collect_reported(looked_at);
  std::sort(looked_at.begin(), looked_at.end());
  looked_at.erase(std::unique(looked_at.begin(), looked_at.end()), looked_at.end());
  // A poster may close sockets, so each one is looked up again.
  for (int fd : looked_at) {
    auto it = ws_sockets().find(fd);
    if (it == ws_sockets().end() || !it->second.watched) continue;
    it->second.watch.recheck_due = false;
    poll_one(post, fd, it->second);
  }
  return static_cast<int>(looked_at.size());
}
