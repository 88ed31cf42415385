// Any bytes as one data-file line: the record must stay well formed, and the
// twelve-slot form must agree with the full one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/parse_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);  // stops at the first zero byte below
  const parsed_line line = parse_line(text.c_str());
  if (line.argc < 0 || line.argc > kParsedMaxArgs - 1) std::abort();
  if (line.name[kParsedFieldSize - 1] != '\0') std::abort();
  for (int i = 0; i < kParsedMaxArgs; ++i) {
    if (line.arg[i][kParsedFieldSize - 1] != '\0') std::abort();
    if (i >= line.argc && line.arg[i][0] != '\0') std::abort();
  }
  if (line.argc > 0 && line.arg[line.argc - 1][0] == '\0') std::abort();
  // Fewer slots (the menu files' twelve) keep the same first tokens and
  // count only those.
  constexpr int kFew = 12;
  const parsed_line few = parse_line(text.c_str(), kFew);
  int few_argc = 0;
  for (int n = 0; n < kFew; ++n) {
    if (std::strcmp(parsed_token(few, n), parsed_token(line, n)) != 0) std::abort();
    if (n > 0 && parsed_token(line, n)[0] != '\0') few_argc = n;
  }
  for (int n = kFew; n <= kParsedMaxArgs; ++n)
    if (parsed_token(few, n)[0] != '\0') std::abort();
  if (few.argc != few_argc) std::abort();
  return 0;
}
