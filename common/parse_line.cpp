#include "common/parse_line.h"

#include <cstring>

parsed_line parse_line(const char* text) {
  parsed_line line;
  std::memset(&line, 0, sizeof line);
  if (!text) return line;

  constexpr int kMaxToken = kParsedMaxArgs - 1;  // tokens 0..31: the key and 31 arguments
  constexpr int kMaxChars = kParsedFieldSize - 1;
  int token = 0;
  int used = 0;  // characters in the current token
  bool quoted = false;
  char* field = line.name;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == '\r') continue;
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == ' ' && !quoted) {
      ++token;
      used = 0;
      field = token <= kMaxToken ? line.arg[token - 1] : nullptr;
      continue;
    }
    if (!field) continue;  // past the last token: dropped
    if (used < kMaxChars) field[used++] = c;  // longer tokens are cut
    if (token > 0) line.argc = token;
  }
  return line;
}
