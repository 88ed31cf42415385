#pragma once
// What a benchmark program does before it times anything: the C library's
// thresholds for handing memory back are fixed, and the file the results go
// to is taken from the folder the program was started in.
#include <malloc.h>

#include <filesystem>
#include <string>
#include <vector>

// glibc raises its thresholds for handing freed memory back to the system the
// first time a large block is freed. Until then code that frees and makes
// large blocks (a reader, a driver's frame) faults its memory in afresh each
// time, so the figures swing with whatever ran before. Fixed at their
// highest, they hold for every benchmark alike.
inline void fix_allocator_thresholds() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

// The program's arguments with the file --benchmark_out names made absolute,
// for a program that moves into a scratch folder of its own before it runs
// the benchmarks: the results land where it was started.
class bench_arguments {
 public:
  bench_arguments(int argc, char** argv) : args_(argv, argv + argc) {
    const std::string flag = "--benchmark_out=";
    for (std::string& a : args_)
      if (a.rfind(flag, 0) == 0 && a.size() > flag.size())
        a = flag + std::filesystem::absolute(a.substr(flag.size())).string();
    for (std::string& a : args_) pointers_.push_back(a.data());
    count_ = static_cast<int>(pointers_.size());
  }
  int* argc() { return &count_; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> args_;
  std::vector<char*> pointers_;
  int count_ = 0;
};
