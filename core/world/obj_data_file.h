#pragma once
// The one way a world object reads its key-and-values data file: the game
// path "<folder>\<name><extension>" through the core's file reader (on disk
// or in a pack), each line split by parse_line.
//
// What a missing file means is the class's to say, one policy each. A file
// that is empty, or a name too long for a game path, counts as missing.
#include <functional>

#include "common/export.h"
#include "common/parse_line.h"

enum class obj_missing {
  quiet,  // the object keeps its defaults
  warn,   // "^3Warning! <what> <path> not found or empty." and the defaults
  fail,   // "^1Error! <what> <path> not found or empty." and obj_load_error
};

// Hands every line to `line` with the file's game path. False when the file
// is missing (after the policy's message; `fail` throws instead).
MOX_EXPORT bool obj_read_data(const char* folder, const char* name, const char* extension, const char* what,
                              obj_missing missing,
                              const std::function<void(const char* path, const parsed_line& line)>& line);
