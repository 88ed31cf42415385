#pragma once
// Whole-file reads for the shader and font loaders. Paths are game paths and
// go through the path mapping.
#include <cstddef>

#include "common/file_read.h"

struct mox23_engine;

// The whole file as text with every line end (CR LF, or a carriage return
// alone) turned into a line feed, followed by a terminating zero. Null when the file cannot be
// opened or measured, or is larger than kGameFileMaxBytes. The caller
// releases the buffer with free().
char* read_text_file(const char* path);

// Logs why a file that is there could not be read whole: over `max_bytes`
// ("^1Error:^7 Cannot read <path>: larger than the 1 MiB a font description
// may hold.", `kind` naming the file's kind) or unreadable. A file read, or
// missing, logs nothing: its caller says what a missing file means.
void log_unread_file(mox23_engine* engine, const char* path, file_read_status status, size_t max_bytes,
                     const char* kind);
