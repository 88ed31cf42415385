#include "common/helper_process.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <type_traits>

extern char** environ;

static_assert(std::is_same_v<pid_t, int>, "helper_process keeps its helper's process id as an int");

namespace {

int milliseconds(helper_patience patience) {
  return patience.count() < 0 ? -1 : static_cast<int>(std::min<long long>(patience.count(), 1 << 30));
}

// Waits until `fd` is ready for `events`: false when `patience_ms` passed
// first (`timed_out` set) or the wait failed.
bool wait_for(int fd, short events, int patience_ms, bool& timed_out) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, patience_ms);
    if (r > 0) return true;
    if (r == 0) {
      timed_out = true;
      return false;
    }
    if (errno != EINTR) return false;
  }
}

// Replies can be large (a whole unpacked file): a pipe of a megabyte lets the
// helper go on unpacking while the game takes what it has sent.
constexpr int kReplyPipeSize = 1 << 20;

}  // namespace

helper_reader::helper_reader(int fd, helper_patience patience)
    : fd_(fd), patience_ms_(milliseconds(patience)), buffer_(new char[kBufferSize]) {}

bool helper_reader::wait_readable() {
  return patience_ms_ < 0 || wait_for(fd_, POLLIN, patience_ms_, timed_out_);
}

bool helper_reader::fill() {
  begin_ = end_ = 0;
  for (;;) {
    if (!wait_readable()) return false;
    const ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    end_ = static_cast<size_t>(n);
    return true;
  }
}

bool helper_reader::read(void* data, size_t size) {
  auto* out = static_cast<char*>(data);
  while (size > 0) {
    if (begin_ == end_ && size >= kBufferSize) {
      // A large block goes straight where it is wanted.
      if (!wait_readable()) return false;
      const ssize_t n = ::read(fd_, out, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      out += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (begin_ == end_ && !fill()) return false;
    const size_t n = std::min(size, end_ - begin_);
    std::memcpy(out, buffer_.get() + begin_, n);
    begin_ += n;
    out += n;
    size -= n;
  }
  return true;
}

bool helper_reader::read_text(std::string& out, size_t most) {
  out.clear();
  for (;;) {
    if (begin_ == end_ && !fill()) return false;
    const char* start = buffer_.get() + begin_;
    const size_t available = end_ - begin_;
    const auto* zero = static_cast<const char*>(std::memchr(start, '\0', available));
    const size_t n = zero ? static_cast<size_t>(zero - start) : available;
    if (out.size() + n > most) return false;
    out.append(start, n);
    begin_ += n;
    if (zero) {
      ++begin_;
      return true;
    }
  }
}

helper_writer::helper_writer(int fd, helper_patience patience)
    : fd_(fd), patience_ms_(milliseconds(patience)), buffer_(new char[kBufferSize]) {}

bool helper_writer::write(const void* data, size_t size) {
  if (!ok_) return false;
  if (used_ + size <= kBufferSize) {
    std::memcpy(buffer_.get() + used_, data, size);
    used_ += size;
    return true;
  }
  if (!flush()) return false;
  if (size >= kBufferSize) return send(static_cast<const char*>(data), size);
  std::memcpy(buffer_.get(), data, size);
  used_ = size;
  return true;
}

bool helper_writer::flush() {
  const size_t n = used_;
  used_ = 0;
  return send(buffer_.get(), n);
}

bool helper_writer::send(const char* p, size_t size) {
  if (!ok_) return false;
  // A write to a pipe whose reader has ended raises SIGPIPE, which would end
  // the program: it is held back for this thread while writing, and one the
  // write raised is taken back before it is let through again.
  sigset_t pipe_signal, before, pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigpending(&pending);
  const bool raised_before = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_for(fd_, POLLOUT, patience_ms_, timed_out_)) break;
      continue;
    }
    if (n <= 0) {
      if (n < 0 && errno == EPIPE && !raised_before) {
        const timespec at_once{};
        while (sigtimedwait(&pipe_signal, nullptr, &at_once) < 0 && errno == EINTR) {
        }
      }
      break;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ok_ = size == 0;
  return ok_;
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
  ::fcntl(replies[0], F_SETPIPE_SZ, kReplyPipeSize);  // a smaller pipe still works
  // Our end of the requests never blocks, so that a helper that takes no
  // request cannot hold the game past its patience.
  if (patience_.count() >= 0) ::fcntl(requests[1], F_SETFL, ::fcntl(requests[1], F_GETFL) | O_NONBLOCK);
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
  ++starts_;
  return true;
}

void helper_process::stop() {
  // A helper waiting for a request ends on its own when its input closes.
  if (to_ >= 0) ::close(to_);
  if (from_ >= 0) ::close(from_);
  to_ = from_ = -1;
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  last_end_signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  pid_ = -1;
}

helper_process::outcome helper_process::ask(const std::function<bool(helper_writer&)>& request,
                                            const std::function<bool(helper_reader&)>& answer) {
  // A helper that ended while it waited (killed, say) takes no request: a
  // new one is started for it, once.
  for (int attempt = 0;; ++attempt) {
    if (to_ < 0 && !start()) return outcome::not_started;
    helper_writer out(to_, patience_);
    if (request(out) && out.flush()) break;
    stop();
    if (out.timed_out()) return outcome::timed_out;
    if (attempt > 0) return outcome::broke_off;
  }
  helper_reader in(from_, patience_);
  if (answer(in)) return outcome::answered;
  stop();
  return in.timed_out() ? outcome::timed_out : outcome::broke_off;
}
