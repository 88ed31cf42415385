#pragma once
// Reads a whole file into memory through the game-path mapping. Every reader
// of whole files goes through here, each with its own size limit.
#include <cstddef>
#include <cstdio>
#include <vector>

enum class file_read_status { ok, missing, too_large, failed };

// The file's bytes (an empty file gives none). A file longer than max_bytes
// is refused before anything is read. False, with `out` emptied and `why`
// (when given) set, when the file does not open, is too long or cannot be
// read whole.
bool file_read_all(const char* path, std::vector<unsigned char>& out, size_t max_bytes,
                   file_read_status* why = nullptr);

// The same for a file already open for binary reading, read from its start;
// the caller closes it.
bool file_read_stream(FILE* f, std::vector<unsigned char>& out, size_t max_bytes,
                      file_read_status* why = nullptr);

// Length in bytes of a file open for reading, or -1 when it cannot be told.
long long file_length(FILE* f);

// What went wrong, in a few words ("cannot open the file", ...).
const char* file_read_reason(file_read_status status);
