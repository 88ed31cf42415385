// The leak checker as the tests configure it (cmake/sanitizer_options.sh),
// at the exit of a program shaped like the game's: a library loaded at run
// time holds blocks in its per-thread storage, on the main thread and on a
// thread still running when the program ends. The checker must get through
// its scan ("Tracer caught signal 11" is the fault this guards against),
// count those blocks as held, and report the one block that was lost.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

void* volatile lost_block;

int main() {
  void* library = dlopen(THREAD_BLOCK_LIBRARY, RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  auto keep = reinterpret_cast<void (*)(size_t)>(dlsym(library, "keep"));
  if (!keep) return 2;
  keep(100);
  bool kept = false;
  std::thread([&] {
    keep(200);
    kept = true;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }).detach();
  while (!kept) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  lost_block = std::malloc(33);
  lost_block = nullptr;
  return 0;
}
