#pragma once
// Blocks of many megabytes that are filled right after they are made (a long
// sound's samples): asked for in huge pages where the system grants them on
// request, so that filling one takes a fault every 2 MiB instead of every
// 4 KiB, which on a busy machine is most of what loading the block costs.
// Freed with std::free.
#include <cstddef>

void* large_block_malloc(size_t bytes);
// The same, zeroed.
void* large_block_calloc(size_t bytes);
