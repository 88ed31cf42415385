#include "common/process_setup.h"

#include <malloc.h>

void setup_game_process() {
  // Blocks below 32 MiB come from the heap, and up to 64 MiB may lie free at
  // its top before it is handed back: the C library's own ceilings.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
