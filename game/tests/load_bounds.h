#pragma once
// The bounds the game must keep when it starts and loads a race on files the
// demo does not have: 20 s of processor time and 1 GiB. Time is taken as
// processor time, which tests running side by side do not stretch. The
// sanitizer build checks every access (some three times slower) and keeps
// shadow memory and freed blocks aside (some half a gigabyte more).
#include <sys/resource.h>

namespace load_bounds {

#ifdef __SANITIZE_ADDRESS__
constexpr double kSeconds = 60;
constexpr long long kMiB = 2048;
constexpr double kFrameSeconds = 1.0;  // a race frame, drawn by Mesa's software renderer
#else
constexpr double kSeconds = 20;
constexpr long long kMiB = 1024;
constexpr double kFrameSeconds = 0.25;
#endif

// Seconds of processor time this process has taken (RUSAGE_SELF), or its
// children that have ended and been waited for (RUSAGE_CHILDREN).
inline double cpu_seconds(int who = RUSAGE_SELF) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace load_bounds
