// Any bytes as a DDS file: either levels that lie inside the bytes come back,
// or a refusal with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/dds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dds_layout layout;
  const char* why = nullptr;
  if (!dds_parse(data, size, layout, &why)) {
    if (!why || !*why) std::abort();
    return 0;
  }
  if (layout.levels.empty() || layout.width < 1 || layout.width > kDdsMaxSide) std::abort();
  unsigned sum = 0;
  for (const dds_level& l : layout.levels) {
    if (l.offset > size || l.size > size - l.offset) std::abort();
    for (size_t i = 0; i < l.size; ++i) sum += data[l.offset + i];  // every byte is there to read
  }
  if (sum == 0xFFFFFFFFu) std::abort();
  return 0;
}
