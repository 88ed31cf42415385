#pragma once
// A full disk for a test: while a full_disk lives, no file this process
// writes grows past `room` bytes; a write beyond fails as it would on a full
// disk (EFBIG, "File too large"), whoever runs the test (root included).
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

class full_disk {
 public:
  explicit full_disk(size_t room) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    old_signal_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = old_limit_;
    full.rlim_cur = room;
    setrlimit(RLIMIT_FSIZE, &full);
  }
  ~full_disk() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    signal(SIGXFSZ, old_signal_);
  }
  full_disk(const full_disk&) = delete;
  full_disk& operator=(const full_disk&) = delete;

 private:
  struct rlimit old_limit_;
  void (*old_signal_)(int);
};
