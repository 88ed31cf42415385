/*
 * Walks the text once, copying characters into the current field and moving to the next argument
 * at each unquoted space. The zeroed record supplies every terminator.
 */
#include "common/parse_line.h"

#include <algorithm>
#include <cstring>

parsed_line parse_line(const char* text, int tokens) {
  parsed_line line;
  std::memset(&line, 0, sizeof line);
  if (!text) return line;

  // With tokens 12, last_token is 11, so the space after token 11 ends the scan.
  const int last_token = std::clamp(tokens, 1, kParsedMaxArgs) - 1;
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
      if (token == last_token) break;  // whatever follows is dropped
      field = line.arg[token++];
      used = 0;
      continue;
    }
    // Stopping at 254 keeps the last byte as the memset's terminator.
    if (used < kMaxChars) field[used++] = c;  // longer tokens are cut
    // Set only when a character lands, so "key a  " gives argc 1 despite the trailing empty
    // tokens.
    if (token > 0) line.argc = token;
  }
  return line;
}
