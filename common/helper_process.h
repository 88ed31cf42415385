#pragma once
// A helper program of the game that does work on untrusted data for it: a
// library that crashes or runs wild on a damaged file takes only the helper
// down, and the game hears of it as a failed request. The helper is a program
// of its own, started once and asked again and again (a new one after one
// ended); the game's memory is neither copied nor shared.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class helper_process {
 public:
  explicit helper_process(std::string program) : program_(std::move(program)) {}
  ~helper_process() { stop(); }
  helper_process(const helper_process&) = delete;
  helper_process& operator=(const helper_process&) = delete;

  enum class outcome { answered, broke_off, not_started };

  // Sends `request` to the helper's standard input and lets `answer` read
  // the reply from its standard output (the descriptor given). Starts the
  // helper when none runs or the last one has ended. When `answer` returns false (a reply that broke
  // off or made no sense) the helper is stopped, and the next request starts
  // a new one.
  outcome ask(std::string_view request, const std::function<bool(int fd)>& answer);

  const std::string& program() const { return program_; }

 private:
  bool start();
  void stop();

  std::string program_;
  pid_t pid_ = -1;
  int to_ = -1;    // the pipe that is the helper's standard input
  int from_ = -1;  // the pipe that is its standard output
};

// Reads exactly `size` bytes; false when the descriptor ends sooner.
bool helper_receive(int fd, void* data, size_t size);

// Writes all the bytes; false when it could not (a reader that has ended
// raises no signal).
bool helper_send(int fd, const void* data, size_t size);

// The folder that holds the shared library or program containing `address`
// (a function of the caller's), "" when it cannot be told.
std::string helper_folder_of(const void* address);
