#pragma once
// Reads a whole file into memory through the game-path mapping.
#include <vector>

// The file's bytes (an empty file gives none). False, with `out` emptied,
// when the file does not open or cannot be read whole.
bool file_read_all(const char* path, std::vector<unsigned char>& out);
