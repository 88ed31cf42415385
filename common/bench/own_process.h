#pragma once
// A benchmark case that runs in a process of its own: the program starts
// itself again with only that case selected, the case measures there, and
// its counters and time come back as the case's own. What earlier cases
// left in this process (memory freed but still resident, a heap grown
// larger, a game started) then counts in none of its figures: a case whose
// figure is what the resident memory grew by needs it.
//
//   void BM_Cost(benchmark::State& state) {
//     if (in_own_process(state, "BM_Cost/size:" + std::to_string(state.range(0)) + "/")) return;
//     ...  // alone in its process: measure, set state.counters
//     own_process_report(state, seconds);
//   }
//   BENCHMARK(BM_Cost)->Arg(1)->Iterations(1)->UseManualTime();
//
// The case runs through the program's own main, so its process is set up
// as every benchmark's is.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace own_process {

// Set in the process that runs the one case: the file its figures go to.
constexpr const char* kOutVariable = "MOX_BENCH_OWN_PROCESS_OUT";

inline const char* out_file() { return std::getenv(kOutVariable); }

// Runs this program again with `filter` (a pattern that selects this case
// only) and waits for it. 0 when it ran and wrote its figures into `out`.
inline int run_alone(const std::string& filter, const std::string& out) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {program, "--benchmark_filter=" + filter};
  std::vector<std::string> env = {std::string(kOutVariable) + "=" + out};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind(std::string(kOutVariable) + "=", 0) != 0) env.emplace_back(*e);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  // Its own table of results would only repeat what this one reports.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace own_process

// In the program as started: runs the case in a process of its own and
// takes its figures; true, and the caller returns. In the process that runs
// the case alone: false, and the caller measures.
inline bool in_own_process(benchmark::State& state, const std::string& filter) {
  if (own_process::out_file()) return false;
  char out[] = "/tmp/mox_bench_case_XXXXXX";
  const int fd = mkstemp(out);
  if (fd < 0) {
    state.SkipWithError("no file for the case's figures");
    return true;
  }
  close(fd);
  for (auto _ : state) {
    std::ifstream figures;
    if (own_process::run_alone(filter, out) == 0) figures.open(out);
    double seconds = -1;
    std::string name;
    for (double value; figures >> name >> value;) {
      if (name == "seconds") seconds = value;
      else state.counters[name] = value;
    }
    if (seconds < 0) {
      state.SkipWithError("the case did not run in a process of its own");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::remove(out);
  return true;
}

// In the process that runs the case alone: hands its counters, and the
// seconds its iteration took, to the program that started it.
inline void own_process_report(const benchmark::State& state, double seconds) {
  std::ofstream out(own_process::out_file());
  for (const auto& [name, counter] : state.counters) out << name << " " << counter.value << "\n";
  out << "seconds " << seconds << "\n";
}
