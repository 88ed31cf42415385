#include "common/helper_limits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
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
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? value : std::min(value, limit.rlim_max);
  ::setrlimit(resource, &limit);
}

}  // namespace

void helper_no_core_files() { set_soft_limit(RLIMIT_CORE, 0); }

void helper_limit_memory(size_t bytes) {
  if (!kSanitized) set_soft_limit(RLIMIT_AS, bytes);
}

void helper_limit_processor_time(std::chrono::seconds budget) {
  rusage used{};
  if (::getrusage(RUSAGE_SELF, &used) != 0) return;
  // Whole seconds used so far, rounded up: the limit counts seconds.
  const auto spent = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1);
  set_soft_limit(RLIMIT_CPU, spent + static_cast<rlim_t>(budget.count()));
}

void helper_start_afresh() {
  char name[] = "helper";
  char* argv[] = {name, nullptr};
  ::execv("/proc/self/exe", argv);
}
