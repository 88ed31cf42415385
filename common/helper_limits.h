#pragma once
// Bounds a helper program puts on itself before it hands untrusted data to a
// library, what it does when the library goes past them, and a fresh start
// for a helper whose library may be left spent.
//
// A helper that stops on a request (its library crashed, ran out of memory
// or out of processor time) hears of it in a handler of its own, tells the
// game why through the reply it owed, and starts itself again in place: the
// same process on the same pipes, so the game's next request finds it ready.
#include <chrono>
#include <cstddef>
#include <cstdint>

// No core file when the helper is ended by a signal.
void helper_no_core_files();

// The most address space the helper may take; an allocation beyond it fails.
// Nothing under the sanitizers, whose shadow memory alone takes far more.
void helper_limit_memory(size_t bytes);

// What ended a request the helper could not finish.
enum class helper_stop : uint8_t {
  crashed,        // a bad access, an abort, an illegal instruction
  out_of_memory,  // a crash right after an allocation failed
  out_of_time,    // past the processor time of helper_limit_processor_time
};

// Why a helper stopped, told by the signal that ended it: a crash, or the
// system's processor-time limit. False for any other signal.
bool helper_stop_of_signal(int signal, helper_stop& why);

// Installs `stopped` as what runs when the helper stops on a request. It runs
// in the signal handler, on a stack of its own (a stack overflow is one of
// the crashes), and may use only calls that are safe there: helper_write_all,
// helper_processor_ns, helper_peak_kib, helper_start_afresh. It must not
// return; when it does, the helper ends.
void helper_on_stop(void (*stopped)(helper_stop));

// Arms the limit for one request: `budget` more processor time than the
// helper has used so far, counted to the millisecond. Past it the helper
// stops (helper_stop::out_of_time); a second, coarser limit a few seconds
// later ends it whatever it does.
void helper_limit_processor_time(std::chrono::milliseconds budget);
// Disarms it once the request is done.
void helper_processor_time_done();

// Processor time the helper has used since it started, across its fresh
// starts (the process stays the same), in nanoseconds. Safe in a handler.
uint64_t helper_processor_ns();

// The most resident memory the running program has held (since its last
// fresh start), in KiB; 0 when it cannot be told. Safe in a handler.
uint32_t helper_peak_kib();

// Writes every byte to the descriptor, straight, without a buffer. Safe in a
// handler. False when the descriptor fails first.
bool helper_write_all(int fd, const void* data, size_t size);

// Starts the running program again in place, from its beginning: the same
// process on the same pipes, with nothing of the library's state. Safe in a
// handler. Returns only when that failed.
void helper_start_afresh();
