// Any bytes as one data-file line: the record must stay well formed.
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
  return 0;
}
