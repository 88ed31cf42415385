// A library with a block of its own per thread, as the drivers and the sound
// library the game loads have: what `keep` allocates is held only there.
#include <cstdlib>

namespace {
thread_local void* kept = nullptr;
}

extern "C" __attribute__((visibility("default"))) void keep(size_t bytes) { kept = std::malloc(bytes); }
