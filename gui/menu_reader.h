#pragma once
// Reading menu files: lines out of an open file held in memory, and their
// tokens in the twelve-slot form of the data-line tokenizer.
#include "common/parse_line.h"
#include "gui/gui_mox2.h"

constexpr int kMenuFieldSize = kParsedFieldSize;
constexpr int kMenuTokens = 12;  // token 0 and at most 11 arguments

// True while the file has bytes left to read.
bool menu_file_has_data(const qbx_file* file);

// Reads the next line (up to, not including, its end: CR, LF or CR LF, which
// is consumed) into `line`. A line keeps at most 254 characters; the rest is read and
// dropped. Returns false when there was nothing left to read.
bool read_line(qbx_file* file, char (&line)[kMenuFieldSize]);

// Splits a line as parse_line does, keeping token 0 and 11 arguments:
// characters of a twelfth or later argument are dropped. parsed_token(t, n)
// reads token n.
inline parsed_line tokenize_line(const char* line) { return parse_line(line, kMenuTokens); }
