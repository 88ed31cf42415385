#pragma once
// Splits one line of a key-and-values data file into its tokens. Every data
// file and the menu files are read with this one routine.
//
// Single spaces separate tokens (two spaces leave an empty token between
// them), double quotes group characters with spaces into one token and are
// dropped, carriage returns are dropped wherever they stand. Token 0 is the
// key; tokens 1 to 31 land in arg[0] to arg[30]; later tokens are ignored.
// A token keeps at most 254 characters; the rest of it is cut.
#include <cstdint>

constexpr int kParsedFieldSize = 255;
constexpr int kParsedMaxArgs = 32;

struct parsed_line {
  char name[kParsedFieldSize];
  char arg[kParsedMaxArgs][kParsedFieldSize];  // arg[31] is never filled
  // Number of the last token (1 to 31) that received a character; 0 when only
  // the key (or nothing) was found. Arguments from argc on are empty.
  int32_t argc;
};

// Every field of the result is zero-padded. A null text gives an empty record.
// `tokens` is how many tokens are kept, the key included (1 to 32): the data
// files keep all 32, the menu files 12; characters of later tokens are dropped.
parsed_line parse_line(const char* text, int tokens = kParsedMaxArgs);

// Token n of a parsed line counted from the key (token 0); empty beyond the
// last field.
inline const char* parsed_token(const parsed_line& line, int n) {
  if (n == 0) return line.name;
  return n > 0 && n <= kParsedMaxArgs ? line.arg[n - 1] : "";
}
