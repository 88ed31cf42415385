#pragma once
// What a piece of work cost, counted instead of timed, so that a verdict is
// the same on a busy machine as on a quiet one.
//
//   read_watch reads;               // the bytes this process reads from here on
//   load_something();
//   EXPECT_LE(reads.bytes(), file_size + kReadSlack);
//
// The count is the kernel's (/proc/self/io): every byte read() hands this
// process, by any thread and from any file or pipe (a pack helper's answers
// too), whatever the clock says. Processor time is for guards against a
// hang only, set ten times or more above what the work takes on a quiet
// machine: it does not count the time other programs hold the processor.
#include <time.h>

#include <cstdio>
#include <cstring>

// The fields of /proc/self/io: "rchar" (bytes read) and "syscr" (read calls).
// -1 when the kernel keeps no such count.
inline long long process_io_count(const char* field) {
  long long value = -1;
  if (FILE* f = std::fopen("/proc/self/io", "r")) {
    char name[32];
    long long v = 0;
    while (std::fscanf(f, "%31[^:]: %lld ", name, &v) == 2)
      if (std::strcmp(name, field) == 0) value = v;
    std::fclose(f);
  }
  return value;
}

// Bytes read (and read calls made) since the watch was made; each look at
// /proc/self/io itself reads a few hundred bytes.
class read_watch {
 public:
  // False when the kernel keeps no count of reads: a test cannot judge by it.
  bool counting() const { return bytes_ >= 0; }
  long long bytes() const { return process_io_count("rchar") - bytes_; }
  long long calls() const { return process_io_count("syscr") - calls_; }

 private:
  long long bytes_ = process_io_count("rchar");
  long long calls_ = process_io_count("syscr");
};

// Seconds of processor time this process has taken (every thread).
inline double processor_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A guard of `seconds` of processor time, set for the normal build: the
// sanitizer build checks every access and takes some five times as long for
// the same work.
constexpr double processor_guard(double seconds) {
#ifdef __SANITIZE_ADDRESS__
  return 5 * seconds;
#else
  return seconds;
#endif
}

// Processor time since it was made: a guard against a hang, never a cost.
class processor_timer {
 public:
  double seconds() const { return processor_seconds() - start_; }

 private:
  double start_ = processor_seconds();
};
