#pragma once
// The bounds the game must keep when it starts and loads a race on files the
// demo does not have: 1 GiB, and each file of the tree read once at most
// (the bytes read are counted, common/tests/work_watch.h). The sanitizer
// build keeps shadow memory and freed blocks aside (some half a gigabyte
// more).
// Processor time, 20 s (three times that under the sanitizers, which check
// every access), is only a guard against a hang.
#include <sys/resource.h>

#include <filesystem>
#include <system_error>

namespace load_bounds {

#ifdef __SANITIZE_ADDRESS__
constexpr double kSeconds = 60;
constexpr long long kMiB = 2048;
#else
constexpr double kSeconds = 20;
constexpr long long kMiB = 1024;
#endif

// What a start and race load read beside the files of the tree: the X
// server's answers, the driver's and the sound library's own files, /proc.
constexpr long long kReadSlack = 8 << 20;

// Bytes of the files of the game tree under the current folder that a start
// and race load may read: every regular file but the programs (the
// libraries are links to the build's).
inline long long tree_file_bytes() {
  namespace fs = std::filesystem;
  long long bytes = 0;
  std::error_code none;
  for (const auto& e : fs::recursive_directory_iterator(".", none)) {
    if (!e.is_regular_file(none) || e.is_symlink(none)) continue;
    if ((e.status(none).permissions() & fs::perms::owner_exec) != fs::perms::none) continue;
    bytes += static_cast<long long>(e.file_size(none));
  }
  return bytes;
}

// Seconds of processor time this process has taken (RUSAGE_SELF), or its
// children that have ended and been waited for (RUSAGE_CHILDREN).
inline double cpu_seconds(int who = RUSAGE_SELF) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace load_bounds
