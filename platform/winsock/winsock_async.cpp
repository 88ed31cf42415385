// WSAAsyncSelect: watched sockets are polled each time the Win32 layer's
// PeekMessageA collects events, and what happened to them is posted to their
// window.
#include <windows.h>
#include <poll.h>

#include <cerrno>
#include <vector>

#include "platform/win32/win32_layer.h"
#include "platform/winsock/posix_net.h"
#include "platform/winsock/winsock_pump.h"
#include "platform/winsock/winsock_state.h"

namespace {

void pump_hook(void*) { mox_winsock_pump(PostMessageA); }

void install_pump_hook() {
  static bool installed = false;
  if (installed) return;
  mox_win32_add_pump_hook(pump_hook, nullptr);
  installed = true;
}

void post_event(mox_winsock_post_proc post, int fd, const ws_watch& w, int event, int error) {
  post(w.hwnd, w.msg, static_cast<WPARAM>(fd), WSAMAKESELECTREPLY(event, error));
}

// Looks at one watched socket and posts its new events.
void poll_one(mox_winsock_post_proc post, int fd, ws_socket& sock) {
  ws_watch& w = sock.watch;
  if (!sock.listening && !sock.connected) return;  // nothing can happen to it yet
  pollfd p = {fd, static_cast<short>(POLLIN | (w.write_armed ? POLLOUT : 0)), 0};
  if (poll(&p, 1, 0) <= 0) return;

  if (sock.listening) {
    if ((p.revents & POLLIN) && w.accept_armed && (w.events & FD_ACCEPT)) {
      w.accept_armed = false;
      post_event(post, fd, w, FD_ACCEPT, 0);
    }
    return;
  }
  if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && !w.close_sent) {
    char byte;
    long n = px_recv(fd, &byte, 1, true);
    if (n > 0) {
      if (w.read_armed && (w.events & FD_READ)) {
        w.read_armed = false;
        post_event(post, fd, w, FD_READ, 0);
      }
    } else if (n == 0 || errno != EAGAIN) {
      // The peer is gone once its data has been read (or at once on a reset).
      w.close_sent = true;
      if (w.events & FD_CLOSE) post_event(post, fd, w, FD_CLOSE, n == 0 ? 0 : ws_error_from_errno(errno));
    }
  }
  if ((p.revents & POLLOUT) && w.write_armed && !w.close_sent) {
    w.write_armed = false;
    if (w.events & FD_WRITE) post_event(post, fd, w, FD_WRITE, 0);
  }
}

}  // namespace

void ws_watch_socket(int fd, ws_socket& sock, HWND hwnd, UINT msg, long events) {
  if (events == 0) {
    sock.watched = false;  // the socket stays non-blocking, as in Winsock
    return;
  }
  px_set_nonblocking(fd, true);
  sock.watched = true;
  sock.watch = ws_watch{};
  sock.watch.hwnd = hwnd;
  sock.watch.msg = msg;
  sock.watch.events = events;
  install_pump_hook();
}

int WINAPI WSAAsyncSelect(SOCKET s, HWND hwnd, u_int msg, long events) {
  ws_socket* sock = ws_find(s);
  if (!sock) return SOCKET_ERROR;
  if (events != 0 && !hwnd) return ws_fail(WSAEINVAL);
  ws_watch_socket(ws_fd(s), *sock, hwnd, msg, events);
  return 0;
}

void mox_winsock_pump(mox_winsock_post_proc post) {
  if (!post) return;
  // A poster may close sockets, so each one is looked up again.
  std::vector<int> watched;
  for (auto& [fd, sock] : ws_sockets())
    if (sock.watched) watched.push_back(fd);
  for (int fd : watched) {
    auto it = ws_sockets().find(fd);
    if (it != ws_sockets().end() && it->second.watched) poll_one(post, fd, it->second);
  }
}
