#pragma once
// Bounds a helper program puts on itself before it hands untrusted data to a
// library: past them the system ends the helper, and the game hears of a
// failed request instead of waiting on a flood. And a fresh start for a
// helper whose library may be left spent.
#include <chrono>
#include <cstddef>

// No core file when the helper is ended by a signal.
void helper_no_core_files();

// The most address space the helper may take; an allocation beyond it fails.
// Nothing under the sanitizers, whose shadow memory alone takes far more.
void helper_limit_memory(size_t bytes);

// The helper is ended (SIGXCPU) once it has used `budget` more processor time
// than it has so far: called before each request, it bounds that request.
void helper_limit_processor_time(std::chrono::seconds budget);

// Starts the running program again in place, from its beginning: the same
// process on the same pipes, with nothing of the library's state. Returns
// only when that failed.
void helper_start_afresh();
