#include "common/helper_process.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern char** environ;

bool helper_send(int fd, const void* data, size_t size) {
  // A write to a pipe whose reader has ended raises SIGPIPE, which would end
  // the program: it is held back for this thread while writing, and one the
  // write raised is taken back before it is let through again.
  sigset_t pipe_signal, before, pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigpending(&pending);
  const bool raised_before = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  const auto* p = static_cast<const unsigned char*>(data);
  bool sent = true;
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0 && errno == EPIPE && !raised_before) {
        const timespec at_once{};
        while (sigtimedwait(&pipe_signal, nullptr, &at_once) < 0 && errno == EINTR) {
        }
      }
      sent = false;
      break;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return sent;
}

bool helper_receive(int fd, void* data, size_t size) {
  auto* p = static_cast<unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string helper_folder_of(const void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_fname) return {};
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool helper_process::start() {
  int requests[2], replies[2];
  if (::pipe2(requests, O_CLOEXEC) != 0) return false;
  if (::pipe2(replies, O_CLOEXEC) != 0) {
    ::close(requests[0]);
    ::close(requests[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, requests[0], 0);
  posix_spawn_file_actions_adddup2(&actions, replies[1], 1);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // none of the game's other files
  char* argv[] = {const_cast<char*>(program_.c_str()), nullptr};
  const int spawned = ::posix_spawn(&pid_, program_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(requests[0]);
  ::close(replies[1]);
  if (spawned != 0) {
    ::close(requests[1]);
    ::close(replies[0]);
    pid_ = -1;
    return false;
  }
  to_ = requests[1];
  from_ = replies[0];
  return true;
}

void helper_process::stop() {
  // A helper waiting for a request ends on its own when its input closes.
  if (to_ >= 0) ::close(to_);
  if (from_ >= 0) ::close(from_);
  to_ = from_ = -1;
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

helper_process::outcome helper_process::ask(std::string_view request, const std::function<bool(int fd)>& answer) {
  // A helper that ended while it waited (killed, say) takes no request: a
  // new one is started for it.
  bool sent = to_ >= 0 && helper_send(to_, request.data(), request.size());
  if (!sent) {
    stop();
    if (!start()) return outcome::not_started;
    sent = helper_send(to_, request.data(), request.size());
  }
  if (sent && answer(from_)) return outcome::answered;
  stop();
  return outcome::broke_off;
}
