#pragma once
// Reading menu files: lines out of an open file held in memory, and the
// twelve-slot tokenizer of menu lines.
#include <cstdint>

#include "gui/gui_mox2.h"

constexpr int kMenuFieldSize = 255;
constexpr int kMenuTokens = 12;  // token 0 and at most 11 arguments

struct menu_tokens {
  char token[kMenuTokens][kMenuFieldSize];  // token[0] is the name
  int32_t argc;  // number of the last token that received a character
};

// True while the file has bytes left to read.
bool menu_file_has_data(const qbx_file* file);

// Reads the next line (up to, not including, the line feed, which is consumed)
// into `line`. A line keeps at most 254 characters; the rest is read and
// dropped. Returns false when there was nothing left to read.
bool read_line(qbx_file* file, char (&line)[kMenuFieldSize]);

// Splits a line: single spaces separate tokens outside double quotes, quotes
// toggle grouping and are dropped, carriage returns are dropped, characters of
// a twelfth or later argument are dropped.
void tokenize_line(const char* line, menu_tokens& out);
