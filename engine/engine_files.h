#pragma once
// Whole-file reads for the texture and shader loaders. Paths are game paths
// and go through the path mapping.
#include <cstdint>

// The whole file as text with carriage-return and line-feed pairs turned into
// line feeds, followed by a terminating zero. Null when the file cannot be
// opened or measured. The caller releases the buffer with free().
char* read_text_file(const char* path);

// The whole file's bytes (no terminator), its length in `size` when asked
// for, so that the file is opened once. Null when the file cannot be opened
// or read. The caller releases the buffer with free().
unsigned char* read_binary_file(const char* path, int32_t* size = nullptr);
