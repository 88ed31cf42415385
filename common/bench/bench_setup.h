#pragma once
// What a benchmark program does around what it times: its process is set up
// as the game's is (platform/win32/process_setup.h), the file the results go to
// is taken from the folder the program was started in, and the files the
// benchmarks read live in a scratch folder of the program's own.
//   int main(int argc, char** argv) {
//     bench_arguments args(argc, argv);         // before any folder change
//     if (!args) return 1;
//     scratch_folder scratch("mox_x_bench");   // entered; removed at the end
//     if (!scratch || !write_fixtures()) return 1;
//     return run_benchmarks(args);
//   }
// A program without files of its own: MOX_BENCHMARK_MAIN().
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/win32/process_setup.h"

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
  // False (with a line saying why) when the file --benchmark_out names
  // cannot be written: checked before the program makes anything, since the
  // benchmark library ends the program on it later.
  explicit operator bool() const {
    const std::string out = out_file();
    if (out.empty()) return true;
    if (FILE* f = std::fopen(out.c_str(), "ab")) return std::fclose(f) == 0;
    std::fprintf(stderr, "the results cannot be written to %s\n", out.c_str());
    return false;
  }
  int* argc() { return &count_; }
  char** argv() { return pointers_.data(); }
  // The file --benchmark_out names, made absolute; "" when none.
  std::string out_file() const {
    const std::string flag = "--benchmark_out=";
    for (const std::string& a : args_)
      if (a.rfind(flag, 0) == 0) return a.substr(flag.size());
    return "";
  }

 private:
  std::vector<std::string> args_;
  std::vector<char*> pointers_;
  int count_ = 0;
};

// A folder of its own under the system's temporary folder, made and entered
// as the working directory (the libraries take game paths, relative to it);
// left and removed, with what it holds, when it goes.
class scratch_folder {
 public:
  explicit scratch_folder(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    std::error_code entered;
    std::filesystem::current_path(path_, entered);
    if (entered) remove();
  }
  ~scratch_folder() { remove(); }
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  explicit operator bool() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  void remove() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(path_.parent_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
  }
  std::filesystem::path path_;
};

// Runs the benchmarks the arguments select in a process set up as the
// game's: 0 when they ran and their results, if a file was named for them,
// are in it; 1 (with a line saying why) otherwise.
inline int run_benchmarks(bench_arguments& args) {
  setup_game_process();
  benchmark::Initialize(args.argc(), args.argv());
  if (benchmark::ReportUnrecognizedArguments(*args.argc(), args.argv())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::string out = args.out_file();
  std::error_code missing;
  if (!out.empty() && !std::filesystem::is_regular_file(out, missing)) {
    std::fprintf(stderr, "the results were not written to %s\n", out.c_str());
    return 1;
  }
  return 0;
}

#define MOX_BENCHMARK_MAIN()                  \
  int main(int argc, char** argv) {           \
    bench_arguments mox_bench_args(argc, argv); \
    if (!mox_bench_args) return 1;            \
    return run_benchmarks(mox_bench_args);    \
  }
