#pragma once
// Whole-file reads for the texture and shader loaders. Paths are game paths
// and go through the path mapping.
#include <cstddef>
#include <cstdint>

#include "common/file_read.h"

struct mox23_engine;

// The whole file as text with carriage-return and line-feed pairs turned into
// line feeds, followed by a terminating zero. Null when the file cannot be
// opened or measured, or is larger than kGameFileMaxBytes. The caller
// releases the buffer with free().
char* read_text_file(const char* path);

// The bytes of a TGA or DDS image file (told apart by content, as the
// Direct3D image reader tells them), its length in `size`. The header is read
// and checked first: a file it refuses, or one too short for the image it
// describes, is not read further, and no more is read than the image can
// take. Null when the file is missing or refused, with the reason in `why`.
// The caller releases the buffer with free().
unsigned char* read_image_file(const char* path, int32_t* size, const char** why = nullptr);

// Logs why a file that is there could not be read whole: over `max_bytes`
// ("^1Error:^7 Cannot read <path>: larger than the 1 MiB a font description
// may hold.", `kind` naming the file's kind) or unreadable. A file read, or
// missing, logs nothing: its caller says what a missing file means.
void log_unread_file(mox23_engine* engine, const char* path, file_read_status status, size_t max_bytes,
                     const char* kind);
