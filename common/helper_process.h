#pragma once
// A helper program of the game that does work on untrusted data for it: a
// library that crashes or runs wild on a damaged file takes only the helper
// down, and the game hears of it as a failed request. The helper is a program
// of its own, started once and asked again and again (a new one after one
// ended); the game's memory is neither copied nor shared.
//
// Requests and replies pass through pipes, read and written through buffers.
// The game waits for a helper only so long: a request that makes no progress
// (no byte taken or given) within the helper's patience ends the helper.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// How long a reader or writer waits for the other end to move; forever for
// the helper, which waits on the game.
using helper_patience = std::chrono::milliseconds;
constexpr helper_patience helper_waits_forever{-1};

// Bytes from a descriptor, read through a buffer. Each wait for more bytes
// lasts at most the patience; a read that waits longer fails and timed_out()
// then tells why.
class helper_reader {
 public:
  explicit helper_reader(int fd, helper_patience patience = helper_waits_forever);

  // Exactly `size` bytes. What the buffer does not hold is read straight into
  // `data`. False when the descriptor ends or stalls sooner.
  bool read(void* data, size_t size);
  // The bytes up to a zero byte, which is taken but not kept. False when
  // there are more than `most` before it, or the descriptor ends or stalls.
  bool read_text(std::string& out, size_t most);

  bool timed_out() const { return timed_out_; }

 private:
  bool wait_readable();
  bool fill();

  static constexpr size_t kBufferSize = 64 * 1024;
  int fd_;
  int patience_ms_;
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0, end_ = 0;
  bool timed_out_ = false;
};

// Bytes to a descriptor, written through a buffer that flush() empties. A
// block larger than the buffer goes out straight after what is buffered.
// After a failed write nothing more is written (a reader that has ended
// raises no signal).
class helper_writer {
 public:
  explicit helper_writer(int fd, helper_patience patience = helper_waits_forever);

  bool write(const void* data, size_t size);
  bool flush();

  bool ok() const { return ok_; }
  bool timed_out() const { return timed_out_; }

 private:
  bool send(const char* data, size_t size);

  static constexpr size_t kBufferSize = 64 * 1024;
  int fd_;
  int patience_ms_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  bool ok_ = true;
  bool timed_out_ = false;
};

class helper_process {
 public:
  helper_process(std::string program, helper_patience patience) : program_(std::move(program)), patience_(patience) {}
  ~helper_process() { stop(); }
  helper_process(const helper_process&) = delete;
  helper_process& operator=(const helper_process&) = delete;

  enum class outcome {
    answered,
    broke_off,    // the reply ended early or made no sense; the helper is stopped
    timed_out,    // the helper did not move within its patience; it is stopped
    not_started,  // the program could not be started
  };

  // `request` writes one request (flushed after it), `answer` reads the
  // reply. Starts the helper when none runs or the last one has ended. When
  // `answer` returns false, or the helper takes longer than its patience to
  // take the request or give the next bytes of the reply, the helper is
  // stopped and the next request starts a new one.
  outcome ask(const std::function<bool(helper_writer&)>& request, const std::function<bool(helper_reader&)>& answer);

  // Starts the helper ahead of its first request, when none runs: it gets
  // ready while the game does other work.
  void start_ahead() {
    if (to_ < 0) start();
  }

  const std::string& program() const { return program_; }
  helper_patience patience() const { return patience_; }
  // How many helper processes have been started: a new one counts its use of
  // the machine from nothing again.
  unsigned starts() const { return starts_; }
  // The signal that ended the last helper stopped after a request, 0 when it
  // ended otherwise: a helper that broke off because it crashed was ended by
  // its crash before the game stopped it.
  int last_end_signal() const { return last_end_signal_; }

 private:
  bool start();
  void stop();

  std::string program_;
  helper_patience patience_;
  int pid_ = -1;  // the helper's process id (a pid_t, kept out of this header)
  int to_ = -1;    // the pipe that is the helper's standard input
  int from_ = -1;  // the pipe that is its standard output
  unsigned starts_ = 0;
  int last_end_signal_ = 0;
};

// The folder that holds the shared library or program containing `address`
// (a function of the caller's), "" when it cannot be told.
std::string helper_folder_of(const void* address);
