#pragma once
// Numbers read from data files and command lines, checked where they are read
// so that nothing out of range or not a number reaches physics, drawing or
// sound.
#include "common/output.h"

// The text read as a float, when the whole text is one number (str_to_number)
// from lo to hi. Otherwise `fallback`, and `out` (when set) prints
// "^3Warning! <source>: <key> \"<text>\" is not a number from <lo> to <hi>; <fallback> is used."
float checked_float(const char* text, float lo, float hi, float fallback, mox_output_proc out, const char* source,
                    const char* key);
