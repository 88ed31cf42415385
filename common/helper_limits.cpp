/*
 * Sets a helper's own bounds through POSIX resource limits and a processor-time timer, and maps
 * the signals they and crashes raise to a stop reason. The processor budget has two layers: a
 * millisecond timer raising SIGXCPU, armed and disarmed per request, and a coarser RLIMIT_CPU
 * behind it. Peak memory, writing and restarting use only raw system calls.
 */
#include "common/helper_limits.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

extern char** environ;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under a sanitizer the address-space limit is skipped.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Lowers or raises the soft limit, never past the hard one.
void set_soft_limit(int resource, rlim_t value) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0) return;
  // An unlimited hard limit takes the value as is; otherwise a 2 GiB request under a 1 GiB hard
  // limit sets the soft limit to 1 GiB.
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? value : std::min(value, limit.rlim_max);
  ::setrlimit(resource, &limit);
}

// The signals of a crash.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// The timer on the process's processor-time clock, made at the first arming.
bool timer_made = false;
timer_t processor_timer;

}  // namespace

bool helper_stop_of_signal(int signal, helper_stop& why) {
  // Both the timer and RLIMIT_CPU raise SIGXCPU, so either counts as out of time; out_of_memory is
  // never chosen here.
  if (signal == SIGXCPU) {
    why = helper_stop::out_of_time;
    return true;
  }
  for (int crash : kCrashSignals)
    if (signal == crash) {
      why = helper_stop::crashed;
      return true;
    }
  return false;
}

void helper_no_core_files() { set_soft_limit(RLIMIT_CORE, 0); }

void helper_limit_memory(size_t bytes) {
  if (!kSanitized) set_soft_limit(RLIMIT_AS, bytes);
}

void helper_limit_processor_time(std::chrono::milliseconds budget) {
  // Created once; if creation fails, only the RLIMIT_CPU limit below bounds the request.
  if (!timer_made) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGXCPU;
    timer_made = ::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &processor_timer) == 0;
  }
  if (timer_made) {
    itimerspec when{};
    // A 2500 ms budget arms the timer for 2 s and 500000000 ns, firing once since it_interval
    // stays zero.
    when.it_value.tv_sec = static_cast<time_t>(budget.count() / 1000);
    when.it_value.tv_nsec = static_cast<long>(budget.count() % 1000) * 1000000L;
    ::timer_settime(processor_timer, 0, &when, nullptr);
  }
  // Behind the timer, the system's own limit in whole seconds: a few more
  // than the budget, counted from the seconds used so far rounded up.
  const auto spent = static_cast<rlim_t>(helper_processor_ns() / 1000000000u + 1);
  // With 3.2 s spent and a 2500 ms budget: spent is 3 + 1 = 4, seconds is 3, so the soft limit is
  // 9 s.
  const auto seconds = static_cast<rlim_t>((budget.count() + 999) / 1000);
  set_soft_limit(RLIMIT_CPU, spent + seconds + 2);
}

void helper_processor_time_done() {
  if (!timer_made) return;
  // A zero it_value disarms the timer.
  itimerspec never{};
  ::timer_settime(processor_timer, 0, &never, nullptr);
}

uint64_t helper_processor_ns() {
  timespec used{};
  if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return 0;
  return static_cast<uint64_t>(used.tv_sec) * 1000000000u + static_cast<uint64_t>(used.tv_nsec);
}

uint32_t helper_peak_kib() {
  // Read with the plain calls a handler may make: the line "VmHWM:  1234 kB".
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[4096];
  size_t have = 0;
  // Reads until end of file or until the buffer is full, keeping one byte for the terminating
  // zero.
  for (ssize_t n; have < sizeof text - 1 && (n = ::read(fd, text + have, sizeof text - 1 - have)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  text[have] = 0;
  const char key[] = "VmHWM:";
  for (size_t i = 0; i + sizeof key - 1 <= have; ++i) {
    size_t k = 0;
    while (k < sizeof key - 1 && text[i + k] == key[k]) ++k;
    if (k < sizeof key - 1) continue;
    uint32_t kib = 0;
    for (i += k; i < have && (text[i] == ' ' || text[i] == '\t'); ++i) {
    }
    for (; i < have && text[i] >= '0' && text[i] <= '9'; ++i) kib = kib * 10 + static_cast<uint32_t>(text[i] - '0');
    return kib;
  }
  return 0;
}

bool helper_write_all(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void helper_start_afresh() {
  // execve takes non-const strings, so argv[0] is a writable copy; the environment is passed on
  // unchanged.
  char name[] = "helper";
  char* argv[] = {name, nullptr};
  ::execve("/proc/self/exe", argv, environ);
}
