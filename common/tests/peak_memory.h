#pragma once
// How much memory a piece of work took at its peak: the process's peak
// resident size is reset where the watch starts (Linux's clear_refs), so
// what an earlier test took does not hide what this one takes.
//
//   peak_memory watch;
//   load_something();
//   EXPECT_LT(watch.growth_mib(), 64);
#include <cstdio>
#include <cstdlib>
#include <cstring>

class peak_memory {
 public:
  peak_memory() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);
      std::fclose(f);
    }
    start_kib_ = status_kib("VmRSS:");
  }

  // MiB the peak rose above the resident size at the start.
  long long growth_mib() const { return (status_kib("VmHWM:") - start_kib_) / 1024; }

  // The field of /proc/self/status in KiB (0 when it cannot be read).
  static long long status_kib(const char* field) {
    long long kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, std::strlen(field)) == 0) kib = std::atoll(line + std::strlen(field));
      std::fclose(f);
    }
    return kib;
  }

 private:
  long long start_kib_ = 0;
};
