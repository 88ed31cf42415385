#include "platform/win32/process_setup.h"

#include <malloc.h>

void setup_game_process() {
  // What a frame makes and frees (a driver's vertices, tens to hundreds of
  // KiB a draw) stays in the heap, and up to 8 MiB may lie free at its top
  // before it is handed back; a block of 4 MiB or more (an image's pixels, a
  // file read whole) is mapped on its own and handed back when it is freed.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
}
